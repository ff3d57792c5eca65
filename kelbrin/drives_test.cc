/*
 * Drives the drive screen through main menu 3 and checks bytes 1 to 3 of record 6 in the file each
 * run leaves, with the rest of HELP.DAT expected unchanged.
 */
#include "kelbrin/drives.h"

#include <gtest/gtest.h>

#include "kelbrin/kelbrin_testing.h"

namespace checkbook::kelbrin {
namespace {

class DrivesTest : public KelbrinTest {
 protected:
  // Three different letters, so a swapped or lost one shows.
  DrivesTest() {
    DriveRecord r6(Record(kDriveRecord));
    r6.set_drive(DriveRecord::kCheckbook, 'B');
    r6.set_drive(DriveRecord::kIndex, 'C');
    r6.set_drive(DriveRecord::kOldChecks, 'D');
    SetRecord(kDriveRecord, r6.bytes());
  }
};

TEST_F(DrivesTest, Screen) { EXPECT_TRUE(MatchesGolden(ScreenAfter("3a:\r\rz\r"), "drives.txt")); }

TEST_F(DrivesTest, FirstCharacterOfEachAnswerAsTyped) {
  struct Case {
    const char* a1;
    const char* a2;
    const char* a3;
    const char* errors;
    const char* stored;  // record 6 offsets 1-3
  } cases[] = {
      {"B:", "", "", "", "BCD"},    {"a", "b", "c", "N", "abc"},   {"", "", "", "", "BCD"},
      {"9", " ", "%x", "y", "9 %"}, {"E", "F", "G", "YES", "EFG"},
  };
  const std::string before = Help();
  for (const auto& c : cases) {
    auto fake =
        RunCopy(std::string("3") + c.a1 + "\r" + c.a2 + "\r" + c.a3 + "\r" + c.errors + "\r");
    std::string want = before;
    PatchHelp(&want, kDriveRecord, 1, c.stored);
    EXPECT_TRUE(SameHelp(want, fake->files.Contents("HELP.DAT"))) << c.a1 << c.a2 << c.a3;
    EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "main_menu.txt"));
  }
}

TEST_F(DrivesTest, CapitalYAsksAgainAndDropsTheAnswers) {
  EXPECT_TRUE(MatchesGolden(ScreenAfter("3x\rx\rx\rY\r"), "drives_again.txt"));
  // The x answers are dropped and the second round changes only the first drive, so BCD becomes
  // qCD.
  auto fake = RunCopy("3x\rx\rx\rY\rq\r\r\r\r");
  std::string want = Help();
  PatchHelp(&want, kDriveRecord, 1, "q");
  EXPECT_TRUE(SameHelp(want, fake->files.Contents("HELP.DAT")));
}

}  // namespace
}  // namespace checkbook::kelbrin
