/*
 * Reads, classifies and writes the record files a split works on. StartWholeFile and
 * StartAppending open a file, pass a writer to the caller's send function, and close the file with
 * its flush only started; FlushWholeFile reopens a file and returns the result of a full Flush. A
 * whole file is written only where no records are found, so existing ones are not overwritten.
 */
#include "split/split_files.h"

#include <memory>
#include <string_view>
#include <unordered_set>

namespace checkbook::split {

std::string RecordCount(int64_t n) { return std::to_string(n) + (n == 1 ? " RECORD" : " RECORDS"); }

Status ReadRegister(Files& files, const FileSpec& check, int eof_pointer, std::string* records,
                    int64_t* physical) {
  return ReadRecords(files, check, 1, eof_pointer, IfMissing::kNotFound, records, physical);
}

// The old file is a leftover when each of its records also occurs, byte for byte, in the register;
// one record not found there makes it earlier. With A, B and C in the register, A and B are a
// leftover, but A and D are earlier.
Status InspectOldChecks(Files& files, const FileSpec& old_checks, std::string_view register_records,
                        OldChecks* found) {
  *found = OldChecks();
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(
      ReadRecords(files, old_checks, 1, kRecordLimit, IfMissing::kEmpty, &bytes, &found->records));
  if (found->records == 0) return Status::Ok();
  // The records past what a pointer can name are never copied by a split.
  if (found->records > kRecordLimit) {
    found->state = OldChecks::State::kEarlier;
    return Status::Ok();
  }
  const auto length = static_cast<size_t>(old_checks.record_length);
  // The set holds views, not copies, so the register's bytes must stay in place while it is used.
  std::unordered_set<std::string_view> in_register;
  // A short piece at the end of the register is no whole record and is left out.
  for (size_t at = 0; at + length <= register_records.size(); at += length) {
    in_register.insert(register_records.substr(at, length));
  }
  found->state = OldChecks::State::kLeftover;
  for (size_t at = 0; at < bytes.size(); at += length) {
    if (!in_register.count(std::string_view(bytes).substr(at, length))) {
      found->state = OldChecks::State::kEarlier;
      break;
    }
  }
  return Status::Ok();
}

namespace {

// Sends the records into `file` from record `next` on, started towards the
// disk; `out` is open.
Status SendRecords(RecordFile& out, const FileSpec& file, int next,
                   const std::function<Status(const RecordWriter&)>& send);

}  // namespace

// The touched flag is set once the file has been opened for creation and is not cleared here, so
// it needs a value beforehand.
Status StartWholeFile(Files& files, const FileSpec& file,
                      const std::function<Status(const RecordWriter&)>& send, bool* touched) {
  int64_t count = 0;
  CHECKBOOK_RETURN_IF_ERROR(CountRecords(files, file, IfMissing::kEmpty, &count));
  if (count > 0) return Status::InvalidArgument(file.name + " is not empty; it was left as it is");
  std::unique_ptr<RecordFile> out;
  CHECKBOOK_RETURN_IF_ERROR(
      files.Open(file.name, file.record_length, Files::OpenMode::kCreate, &out));
  *touched = true;
  return SendRecords(*out, file, 1, send);
}

Status StartAppending(Files& files, const FileSpec& file,
                      const std::function<Status(const RecordWriter&)>& send) {
  std::unique_ptr<RecordFile> out;
  CHECKBOOK_RETURN_IF_ERROR(
      files.Open(file.name, file.record_length, Files::OpenMode::kExisting, &out));
  int64_t count = 0;
  Status s = out->CountRecords(&count);
  if (!s.ok()) return CloseAfter(*out, s);
  // Records are numbered from 1, so a file of 3 records goes on at 4.
  return SendRecords(*out, file, static_cast<int>(count) + 1, send);
}

namespace {

Status SendRecords(RecordFile& out, const FileSpec& file, int next,
                   const std::function<Status(const RecordWriter&)>& send) {
  const auto length = static_cast<size_t>(file.record_length);
  Status s = send([&](std::string_view records) {
    if (records.empty()) return Status::Ok();
    CHECKBOOK_RETURN_IF_ERROR(out.WriteRange(next, records));
    // Each piece must hold whole records, since the division drops a remainder: two records
    // written at 4 make the next piece start at 6.
    next += static_cast<int>(records.size() / length);
    return Status::Ok();
  });
  if (s.ok()) out.StartFlush();
  // The file is closed whether or not the sending worked.
  return CloseAfter(out, s);
}

}  // namespace

Status FlushWholeFile(Files& files, const FileSpec& file) {
  std::unique_ptr<RecordFile> out;
  CHECKBOOK_RETURN_IF_ERROR(
      files.Open(file.name, file.record_length, Files::OpenMode::kExisting, &out));
  return CloseAfter(*out, out->Flush());
}

Status WriteWholeFile(Files& files, const FileSpec& file, std::string_view records,
                      const std::function<void(int)>& on_record, bool* touched) {
  int64_t count = 0;
  CHECKBOOK_RETURN_IF_ERROR(CountRecords(files, file, IfMissing::kEmpty, &count));
  if (count > 0) return Status::InvalidArgument(file.name + " is not empty; it was left as it is");
  return WriteRecords(files, file, 1, records, on_record, touched);
}

}  // namespace checkbook::split
