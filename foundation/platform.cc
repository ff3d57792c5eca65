/*
 * Fallbacks for files that lack an operation, and single-record access that checks its arguments
 * before using the range calls.
 */
#include "foundation/platform.h"

namespace checkbook {

Status Files::WriteOutside(const std::string& path, std::string_view) {
  return Status::IOError(path + ": no file is written outside the book here");
}

Status Files::Stamp(std::string_view, std::string* stamp) {
  stamp->clear();
  return Status::Ok();
}

Status RecordFile::Truncate(int64_t) {
  return Status::IOError(name() + " CANNOT BE CUT SHORT HERE.");
}

Status RecordFile::Read(int n, std::string* record) {
  record->clear();
  if (n < 1)
    return Status::InvalidArgument(name() + ": record " + std::to_string(n) + " does not exist");
  CHECKBOOK_RETURN_IF_ERROR(ReadRange(n, 1, record));
  // ReadRange is ok with no bytes past the end, so emptiness is the only sign: with two and a half
  // records, reading record 3 ends here.
  if (record->empty()) {
    return Status::EndOfFile(name() + ": record " + std::to_string(n) +
                             " is past the end of the file");
  }
  return Status::Ok();
}

Status Files::CreateLike(std::string_view name, std::string_view) {
  bool exists = false;
  // Open with kCreate accepts a file that is already there, so this check must come first.
  CHECKBOOK_RETURN_IF_ERROR(Exists(name, &exists));
  if (exists) return Status::InvalidArgument(std::string(name) + " already exists");
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(Open(name, 1, OpenMode::kCreate, &file));
  return file->Close();
}

Status RecordFile::Write(int n, std::string_view record) {
  if (n < 1)
    return Status::InvalidArgument(name() + ": record " + std::to_string(n) + " does not exist");
  // WriteRange takes any multiple of the length: at length 128, 256 bytes would also overwrite
  // record n + 1.
  if (static_cast<int>(record.size()) != record_length()) {
    return Status::InvalidArgument(name() + ": a record of " + std::to_string(record.size()) +
                                   " bytes does not fit records of " +
                                   std::to_string(record_length()));
  }
  return WriteRange(n, record);
}

}  // namespace checkbook
