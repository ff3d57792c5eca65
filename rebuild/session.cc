/*
 * Builds the names of one account's files, hands unit registration to the catalogue, and moves
 * whole runs of records between disk and memory. The session itself holds no open file: the free
 * functions that read, count or write records open one, use it and close it within a single call.
 * Errors travel up as Status, and a failed Register also sets a flag that nothing here clears, so
 * a run that has ended stays ended.
 */
#include "rebuild/session.h"

#include "foundation/check_file.h"
#include "foundation/ledger_file.h"

namespace checkbook::rebuild {

Session::Session(Platform& platform, Screen& screen, Catalogue& catalogue,
                 const StartupSettings& settings)
    : platform_(platform), screen_(screen), catalogue_(catalogue), settings_(settings) {}

// The settings must already hold both drive letters: this takes the first, LedgerFile and
// IndexFile the second.
std::string Session::CheckFile() const {
  return CheckFileName(std::string(1, settings_.drives[0]), settings_.account);
}

std::string Session::LedgerFile() const {
  return LedgerFileName(std::string(1, settings_.drives[1]), settings_.account);
}

std::string Session::IndexFile(IndexKind kind) const {
  return IndexFileName(kind, std::string(1, settings_.drives[1]), settings_.account);
}

Status Session::Register(int unit, std::string_view name) {
  Status s = catalogue_.Register(unit, name);
  if (s.ok()) return s;
  ended_ = true;
  // The catalogue's own fatal paths have shown their messages; a HELP.DAT
  // that cannot be read is said here.
  if (!s.IsInvalidArgument()) out().Line(s.message());
  return s;
}

Status Session::Release(int unit) { return catalogue_.Release(unit); }

void Session::ReportFailure(const Status& s, const std::vector<std::string>& what) {
  // Column 1 means the line is still empty; otherwise the half-written line is ended so that the
  // message does not run on from it.
  if (out().column() != 1) out().EndLine();
  out().Line(s.message());
  for (const std::string& line : what) out().Line(line);
}

namespace {

// Opens an existing file; a missing one gives `*file` null and ok.
Status OpenIfThere(Files& files, std::string_view name, int record_length,
                   std::unique_ptr<RecordFile>* file) {
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(files.Exists(name, &exists));
  if (!exists) {
    file->reset();
    return Status::Ok();
  }
  // Only read: a book on read-only media can still be measured.
  return files.Open(name, record_length, Files::OpenMode::kReadOnly, file);
}

// Closes in either case and lets the earlier error win: after a failed read the read's status is
// returned even if Close fails too, while a failed Close alone turns success into failure.
Status Closed(RecordFile& file, Status s) {
  Status c = file.Close();
  return s.ok() ? c : s;
}

}  // namespace

Status ReadRecords(Files& files, std::string_view name, int record_length, int first, int last,
                   std::string* bytes, int* count) {
  bytes->clear();
  *count = 0;
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(OpenIfThere(files, name, record_length, &file));
  if (!file) return Status::Ok();
  int64_t physical = 0;
  Status s = file->CountRecords(&physical);
  // Records 3 to 10 of a file of 5 give an end of 5, so 3 records are read; an end before `first`
  // reads nothing and leaves the count 0.
  int end = s.ok() ? ScanEnd(last, physical) : 0;
  if (s.ok() && end >= first) s = file->ReadRange(first, end - first + 1, bytes);
  if (s.ok()) *count = static_cast<int>(bytes->size() / static_cast<size_t>(record_length));
  return Closed(*file, s);
}

Status CountFileRecords(Files& files, std::string_view name, int record_length, int64_t* count) {
  *count = 0;
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(OpenIfThere(files, name, record_length, &file));
  if (!file) return Status::Ok();
  // The argument is evaluated before Closed runs, so the counting is done while the file is still
  // open.
  return Closed(*file, file->CountRecords(count));
}

Status WriteRecords(Files& files, std::string_view name, int record_length, int first,
                    std::string_view bytes) {
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.Open(name, record_length, Files::OpenMode::kCreate, &file));
  Status s = bytes.empty() ? Status::Ok() : file->WriteRange(first, bytes);
  if (s.ok()) s = file->Flush();
  return Closed(*file, s);
}

Status DeleteIfThere(Files& files, std::string_view name) {
  Status s = files.Delete(name);
  return s.IsNotFound() ? Status::Ok() : s;
}

}  // namespace checkbook::rebuild
