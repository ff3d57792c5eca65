#include "foundation/platform.h"

namespace checkbook {

Status RecordFile::Read(int n, std::string* record) {
  record->clear();
  if (n < 1)
    return Status::InvalidArgument(name() + ": record " + std::to_string(n) + " does not exist");
  CHECKBOOK_RETURN_IF_ERROR(ReadRange(n, 1, record));
  if (record->empty()) {
    return Status::EndOfFile(name() + ": record " + std::to_string(n) +
                             " is past the end of the file");
  }
  return Status::Ok();
}

Status RecordFile::Write(int n, std::string_view record) {
  if (n < 1)
    return Status::InvalidArgument(name() + ": record " + std::to_string(n) + " does not exist");
  if (static_cast<int>(record.size()) != record_length()) {
    return Status::InvalidArgument(name() + ": a record of " + std::to_string(record.size()) +
                                   " bytes does not fit records of " +
                                   std::to_string(record_length()));
  }
  return WriteRange(n, record);
}

}  // namespace checkbook
