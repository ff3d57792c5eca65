#include "split/split_files.h"

#include <memory>

#include "foundation/catalogue.h"
#include "foundation/check_file.h"

namespace checkbook::split {

SplitFileNames NamesFor(const StartupSettings& settings) {
  std::string first(1, settings.drives[DriveRecord::kCheckbook]);
  std::string third(1, settings.drives[DriveRecord::kOldChecks]);
  return {CheckFileName(first, settings.account), OldChecksFileName(third, settings.account),
          SplitWorkFileName(first, settings.account), "C" + settings.account};
}

namespace {

Status CloseAfter(RecordFile& file, Status s) {
  Status c = file.Close();
  return s.ok() ? c : s;
}

}  // namespace

std::string RecordCount(int64_t n) { return std::to_string(n) + (n == 1 ? " RECORD" : " RECORDS"); }

Status ReadRegister(Files& files, const std::string& name, int eof_pointer,
                    std::vector<std::string>* records, int64_t* physical) {
  records->clear();
  *physical = 0;
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(
      files.Open(name, kCheckRecordLength, Files::OpenMode::kExisting, &file));
  Status s = file->CountRecords(physical);
  std::string bytes;
  int last = s.ok() ? ScanEnd(eof_pointer, *physical) : 0;
  if (s.ok() && last > 0) s = file->ReadRange(1, last, &bytes);
  for (size_t at = 0; s.ok() && at < bytes.size(); at += kCheckRecordLength) {
    records->push_back(bytes.substr(at, kCheckRecordLength));
  }
  return CloseAfter(*file, s);
}

Status CheckOldChecksFree(Files& files, const std::string& name) {
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(files.Exists(name, &exists));
  if (!exists) return Status::Ok();
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(
      files.Open(name, kCheckRecordLength, Files::OpenMode::kExisting, &file));
  int64_t count = 0;
  CHECKBOOK_RETURN_IF_ERROR(CloseAfter(*file, file->CountRecords(&count)));
  if (count == 0) return Status::Ok();
  return Status::InvalidArgument(name + " ALREADY HOLDS " + RecordCount(count) +
                                 " OF AN EARLIER SPLIT.");
}

Status WriteWholeFile(Files& files, const std::string& name,
                      const std::vector<std::string>& records,
                      const std::function<void(int)>& on_record, bool* touched) {
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.Open(name, kCheckRecordLength, Files::OpenMode::kCreate, &file));
  int64_t count = 0;
  Status s = file->CountRecords(&count);
  if (s.ok() && count > 0) {
    return CloseAfter(*file, Status::InvalidArgument(name + " is not empty; it was left as it is"));
  }
  *touched = true;
  for (size_t i = 0; s.ok() && i < records.size(); ++i) {
    int r = static_cast<int>(i + 1);
    s = file->Write(r, records[i]);
    if (s.ok() && on_record) on_record(r);
  }
  if (s.ok()) s = file->Flush();
  return CloseAfter(*file, s);
}

Status RemoveIfPresent(Files& files, const std::string& name) {
  Status s = files.Delete(name);
  return s.IsNotFound() ? Status::Ok() : s;
}

}  // namespace checkbook::split
