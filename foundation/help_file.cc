/*
 * Opens HELP.DAT and moves its records by number, turning low-level faults into messages a user
 * can act on. Both ways of opening go through OpenHelp, which explains a missing file, and Read
 * names the record that a short file lacks. The other calls pass the file's own status straight
 * back.
 */
#include "foundation/help_file.h"

namespace checkbook {

std::string DescribeHelpRecord(int n) {
  std::string s = "record " + std::to_string(n);
  switch (n) {
    case 1:
    case 2:
    case 4:
      return s + " (title line " + std::to_string(n) + ")";
    case kAccountRecord:
      return s + " (title line 3 and current account)";
    case kPercentRecord:
      return s + " (percentages)";
    case kDriveRecord:
      return s + " (drives and current date)";
    case kCodesRecord:
      return s + " (clear-screen and backspace codes)";
    case kAccountListRecord:
      return s + " (account list)";
    case kRangesRecord:
      return s + " (catalogue ranges)";
    case kCheckFormatRecord:
      return s + " (check printing format)";
    // Any other record, such as a catalogue entry, is known by its number alone: "record 30".
    default:
      return s;
  }
}

std::string MissingHelpMessage(Files& files) {
  return "The data directory " + files.DriveDirectory(0) +
         " has no HELP.DAT; create a book there with \"checkbook new\" (or start \"checkbook\").";
}

namespace {

Status OpenHelp(Files& files, Files::OpenMode mode, std::unique_ptr<RecordFile>* file) {
  Status s = files.Open(kHelpFileName, kHelpRecordLength, mode, file);
  // Only NotFound gets the friendlier text; other faults, such as a refused open, keep their own
  // status and message.
  if (s.IsNotFound()) return Status::NotFound(MissingHelpMessage(files));
  return s;
}

}  // namespace

// *out is set only on success; after a failure it still holds what it held before.
Status HelpFile::Open(Files& files, std::unique_ptr<HelpFile>* out) {
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(OpenHelp(files, Files::OpenMode::kExisting, &file));
  out->reset(new HelpFile(std::move(file)));
  return Status::Ok();
}

Status HelpFile::OpenForReading(Files& files, std::unique_ptr<HelpFile>* out) {
  std::unique_ptr<RecordFile> file;
  // Differs from Open in the mode alone; the object is of the same type, so Write can still be
  // called on it and its status must be checked.
  CHECKBOOK_RETURN_IF_ERROR(OpenHelp(files, Files::OpenMode::kReadOnly, &file));
  out->reset(new HelpFile(std::move(file)));
  return Status::Ok();
}

// A record past the end means a damaged book, so both statuses that can tell of it become
// Corruption. Other errors, such as a failed read, pass unchanged.
Status HelpFile::Read(int n, std::string* record) {
  Status s = file_->Read(n, record);
  if (s.IsEndOfFile() || s.IsInvalidArgument()) {
    // What was or was not changed is the caller's to say.
    return Status::Corruption("HELP.DAT is too short: it has no " + DescribeHelpRecord(n));
  }
  return s;
}

Status HelpFile::Write(int n, std::string_view record) { return file_->Write(n, record); }

Status HelpFile::Flush() { return file_->Flush(); }

Status HelpFile::Close() { return file_->Close(); }

}  // namespace checkbook
