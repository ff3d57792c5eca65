// HELP.DAT, the suite's control file: 64-byte records numbered from 1. This
// file holds its name, its record map and the catalogue ranges, and the one
// way programs open it; the record types are in help_records.h.
#ifndef CHECKBOOK_FOUNDATION_HELP_FILE_H_
#define CHECKBOOK_FOUNDATION_HELP_FILE_H_

#include <memory>
#include <string>
#include <string_view>

#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

constexpr char kHelpFileName[] = "HELP.DAT";
constexpr int kHelpRecordLength = 64;

// Record numbers of the record map.
constexpr int kTitleRecord1 = 1;
constexpr int kTitleRecord4 = 4;
constexpr int kAccountRecord = 3;
constexpr int kPercentRecord = 5;
constexpr int kDriveRecord = 6;
constexpr int kCodesRecord = 7;
constexpr int kAccountListRecord = 11;
constexpr int kRangesRecord = 12;
constexpr int kCheckFormatRecord = 13;
// Records 1 to 13 hold the suite's settings; the catalogue never grows into them.
constexpr int kSettingsRecords = 13;

// A catalogue range: records `first` to `last` of HELP.DAT hold EOF records.
struct RecordRange {
  int first, last;
};
// The ranges of a fresh book and of a catalogue reset; the fresh book ends
// with the second.
constexpr RecordRange kFirstRange = {22, 42};
constexpr RecordRange kSecondRange = {58, 62};
// The record that a reset marks with "R22".
constexpr int kResetMarkRecord = 23;

// What a record is called in messages ("record 12 (catalogue ranges)").
std::string DescribeHelpRecord(int n);

// The line a program shows when the data directory has no HELP.DAT.
std::string MissingHelpMessage(Files& files);

// One opening of HELP.DAT on the default drive, for one look-up or update.
class HelpFile {
 public:
  // NotFound (with MissingHelpMessage) when there is no HELP.DAT; never creates it.
  static Status Open(Files& files, std::unique_ptr<HelpFile>* out);
  // The same for a look-up that writes nothing, so that a book on read-only
  // media can still be read.
  static Status OpenForReading(Files& files, std::unique_ptr<HelpFile>* out);

  // Corruption naming the record when HELP.DAT is too short to hold it.
  Status Read(int n, std::string* record);
  Status Write(int n, std::string_view record);
  // Pushes what was written to the disk itself.
  Status Flush();
  // Record `n` as a `Record`, altered by `change(Record*)` and written back
  // when that changed it.
  template <typename Record, typename Change>
  Status Update(int n, Change change) {
    std::string bytes;
    CHECKBOOK_RETURN_IF_ERROR(Read(n, &bytes));
    Record r(bytes);
    change(&r);
    // Today's date stamped again at every start is mostly the date there.
    if (r.bytes() == bytes) return Status::Ok();
    return Write(n, r.bytes());
  }
  Status Close();

 private:
  explicit HelpFile(std::unique_ptr<RecordFile> file) : file_(std::move(file)) {}
  std::unique_ptr<RecordFile> file_;
};

// Opens HELP.DAT, reads record `n` as a `Record` (help_records.h), lets
// `change(Record*)` alter it, writes it back whole when it changed, and
// closes; the first error is kept. A record HELP.DAT does not hold is
// Corruption naming it, and nothing is written.
template <typename Record, typename Change>
Status UpdateHelpRecord(Files& files, int n, Change change) {
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(files, &help));
  Status s = help->Update<Record>(n, change);
  Status c = help->Close();
  return s.ok() ? c : s;
}

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_HELP_FILE_H_
