#include "split/split_files.h"

#include <string_view>
#include <unordered_set>

namespace checkbook::split {

std::string RecordCount(int64_t n) { return std::to_string(n) + (n == 1 ? " RECORD" : " RECORDS"); }

Status ReadRegister(Files& files, const FileSpec& check, int eof_pointer,
                    std::vector<std::string>* records, int64_t* physical) {
  records->clear();
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(
      ReadRecords(files, check, 1, eof_pointer, IfMissing::kNotFound, &bytes, physical));
  for (size_t at = 0; at < bytes.size(); at += static_cast<size_t>(check.record_length)) {
    records->push_back(bytes.substr(at, static_cast<size_t>(check.record_length)));
  }
  return Status::Ok();
}

Status InspectOldChecks(Files& files, const FileSpec& old_checks,
                        const std::vector<std::string>& register_records, OldChecks* found) {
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
  const std::unordered_set<std::string_view> in_register(register_records.begin(),
                                                         register_records.end());
  const auto length = static_cast<size_t>(old_checks.record_length);
  found->state = OldChecks::State::kLeftover;
  for (size_t at = 0; at < bytes.size(); at += length) {
    if (!in_register.count(std::string_view(bytes).substr(at, length))) {
      found->state = OldChecks::State::kEarlier;
      break;
    }
  }
  return Status::Ok();
}

Status WriteWholeFile(Files& files, const FileSpec& file, const std::vector<std::string>& records,
                      const std::function<void(int)>& on_record, bool* touched) {
  int64_t count = 0;
  CHECKBOOK_RETURN_IF_ERROR(CountRecords(files, file, IfMissing::kEmpty, &count));
  if (count > 0) return Status::InvalidArgument(file.name + " is not empty; it was left as it is");
  std::string bytes;
  for (const std::string& r : records) bytes += r;
  return WriteRecords(files, file, 1, bytes, on_record, touched);
}

}  // namespace checkbook::split
