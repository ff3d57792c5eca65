/*
 * Asks for all three drive letters in one round and writes them in one update, so nothing is
 * stored until the question about errors is answered. The answers live only for one pass, and a
 * repeat reads the record again and starts with none.
 */
#include "kelbrin/drives.h"

#include <array>
#include <optional>
#include <string>

namespace checkbook::kelbrin {

namespace {

constexpr int kDrives = 3;
constexpr const char* kCurrent[kDrives] = {
    "CURRENT FIRST (CHECKBOOK) DRIVESPEC",
    "CURRENT SECOND (INDEX) DRIVESPEC",
    "CURRENT THIRD (OLD CHECKS) DRIVESPEC",
};
constexpr const char* kEnter[kDrives] = {
    "ENTER FIRST (CHECKBOOK) DRIVESPEC",
    "ENTER SECOND (INDEX) DRIVESPEC",
    "ENTER THIRD (OLD CHECKS) DRIVESPEC",
};

// The loop index becomes the enum value, so the enumerators must run from 0 in the same order as
// the two prompt tables.
DriveRecord::Drive DriveAt(int i) { return static_cast<DriveRecord::Drive>(i); }

}  // namespace

Outcome EditDrives(Session& s) {
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s.files(), &help));
  for (;;) {
    std::string bytes;
    CHECKBOOK_RETURN_IF_ERROR(help->Read(kDriveRecord, &bytes));
    DriveRecord r6(bytes);
    s.screen.Clear();
    std::array<std::string, kDrives> answers;
    for (int i = 0; i < kDrives; ++i) {
      s.out().Text(kCurrent[i]).NextZone().Text(std::string(1, r6.drive(DriveAt(i)))).EndLine();
      std::optional<std::string> answer = s.screen.LineEntry(kEnter[i]);
      if (!answer) return Flow::kInputEnded;
      answers[i] = *answer;
    }
    s.out().EndLine();
    std::optional<std::string> errors = s.screen.LineEntry("ANY ERRORS");
    if (!errors) return Flow::kInputEnded;
    if (*errors == "Y") continue;
    CHECKBOOK_RETURN_IF_ERROR(Save(s, "DRIVES SAVED", [&] {
      return help->Update<DriveRecord>(kDriveRecord, [&](DriveRecord* r) {
        for (int i = 0; i < kDrives; ++i) {
          // The test for empty must come before the first character is taken, and it leaves that
          // drive's letter as stored. An answer of "B:" stores B.
          if (!answers[i].empty()) r->set_drive(DriveAt(i), answers[i][0]);
        }
      });
    }));
    return CloseHelp(&help);
  }
}

}  // namespace checkbook::kelbrin
