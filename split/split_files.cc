#include "split/split_files.h"

namespace checkbook::split {

std::string RecordCount(int64_t n) { return std::to_string(n) + (n == 1 ? " RECORD" : " RECORDS"); }

Status ReadRegister(Files& files, const FileSpec& check, int eof_pointer, std::string* records,
                    int64_t* physical) {
  return ReadRecords(files, check, 1, eof_pointer, IfMissing::kNotFound, records, physical);
}

Status CheckOldChecksFree(Files& files, const FileSpec& old_checks) {
  int64_t count = 0;
  CHECKBOOK_RETURN_IF_ERROR(CountRecords(files, old_checks, IfMissing::kEmpty, &count));
  if (count == 0) return Status::Ok();
  return Status::InvalidArgument(old_checks.name + " ALREADY HOLDS " + RecordCount(count) +
                                 " OF AN EARLIER SPLIT.");
}

Status WriteWholeFile(Files& files, const FileSpec& file, std::string_view records,
                      const std::function<void(int)>& on_record, bool* touched) {
  int64_t count = 0;
  CHECKBOOK_RETURN_IF_ERROR(CountRecords(files, file, IfMissing::kEmpty, &count));
  if (count > 0) return Status::InvalidArgument(file.name + " is not empty; it was left as it is");
  return WriteRecords(files, file, 1, records, on_record, touched);
}

}  // namespace checkbook::split
