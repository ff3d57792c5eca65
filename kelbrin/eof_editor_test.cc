/*
 * Walks the EOF editor and the catalogue reset from the main menu and compares the HELP.DAT they
 * leave with a patched copy of the starting file. Most editor tests work on record 22, the first
 * one shown, and use record 23 to see that the walk went on. Input that simply runs out is a
 * normal way to stop on a screen: the run still returns 0, and the screen it stopped on can be
 * compared.
 */
#include "kelbrin/eof_editor.h"

#include <gtest/gtest.h>

#include "kelbrin/kelbrin_testing.h"

namespace checkbook::kelbrin {
namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Main menu 1, then choice 1 of the end-of-file file menu.
constexpr char kEditor[] = "11\r";

class EofEditorTest : public KelbrinTest {
 protected:
  // The names CHOME and LHOME tell on screen which of the two records is being shown. Record 22
  // also gets marked bytes that an edit of another line must leave alone.
  EofEditorTest() {
    SetEof(22, "CHOME", 1, true, "122226");
    SetEof(23, "LHOME", 0, true, "000000");
    std::string r22 = Record(22);
    r22[EofRecord::kBufferOffset] = '1';
    r22[EofRecord::kAvailOffset] = 0x0B;  // in use, and bits 1 and 3 of other meaning
    r22[EofRecord::kReservedOffset] = 'R';
    r22.replace(40, 5, "KEEP!");  // reserved bytes of the record
    SetRecord(22, r22);
  }
};

TEST_F(EofEditorTest, EntryScreen) {
  EXPECT_EQ(RunWith(kEditor), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "entry_screen.txt"));
}

TEST_F(EofEditorTest, EndForEveryRecordChangesNothing) {
  const std::string before = Help();
  for (const char* end : {"END\r", "end\r"}) {
    FakePlatform fake;
    fake.files.SetContents("HELP.DAT", before);
    // 26 answers: 21 for records 22 to 42 and 5 for records 58 to 62.
    fake.console.Type(kEditor + Repeat(end, 26));
    EXPECT_EQ(kelbrin::Run(fake.platform), 0);
    EXPECT_TRUE(MatchesGolden(fake.console.ScreenText(), "eof_menu.txt")) << end;
    EXPECT_TRUE(SameHelp(before, fake.files.Contents("HELP.DAT"))) << end;
  }
}

TEST_F(EofEditorTest, EachLineWritesItsOwnBytes) {
  struct Case {
    const char* line;
    std::string text;
    size_t offset;  // in record 22
    std::string bytes;
  } cases[] = {
      {"1", "cwork", 0, "cwork   "},
      {"1", "CHOMEWORK", 0, "CHOMEWOR"},
      {"2", "", 8, " "},
      {"2", "XY", 8, "X"},
      {"3", "250", 9, Int16Bytes(250)},
      {"3", "abc", 9, Int16Bytes(0)},
      {"3", "-5", 9, Int16Bytes(-5)},
      {"3", "12.9", 9, Int16Bytes(12)},
      {"3", "32767", 9, Int16Bytes(32767)},
      {"3", "-32768", 9, Int16Bytes(-32768)},
      {"4", "7", 11, Int16Bytes(7)},
      {"5", "0", 13, "\x0a"},
      {"5", "1", 13, "\x0b"},
      {"5", "2", 13, "\x0b"},  // marks the record changed, and writes it as it was
      {"6", "Q", 14, "Q"},
      {"6", "", 14, " "},
      {"7", "46", 15, Int16Bytes(46)},
      {"8", "0101875", 17, "010187"},
      {"8", "1", 17, "1     "},
      {"8 ", "", 17, "      "},
  };
  const std::string before = Help();
  for (const auto& c : cases) {
    FakePlatform fake;
    fake.files.SetContents("HELP.DAT", before);
    // One END writes record 22; the input then ends on record 23, which must stay as it was.
    fake.console.Type(kEditor + std::string(c.line) + "\r" + c.text + "\r" + "END\r");
    EXPECT_EQ(kelbrin::Run(fake.platform), 0);
    std::string want = before;
    // Only the edited field is patched, so the comparison also covers the KEEP! bytes and every
    // other record.
    PatchHelp(&want, 22, c.offset, c.bytes);
    EXPECT_TRUE(SameHelp(want, fake.files.Contents("HELP.DAT"))) << c.line << " " << c.text;
    EXPECT_NE(fake.console.ScreenText().find("1. FILE NAME: LHOME"), std::string::npos)
        << "record 23 is shown next";
  }
}

TEST_F(EofEditorTest, EditedLinesAreShownBeforeTheyAreWritten) {
  // No END follows the three edits, so what the screen shows comes from the copy in memory.
  EXPECT_EQ(RunWith(std::string(kEditor) + "1\rXNEW\r3\r-7\r5\r0\r"), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "entry_edited.txt"));
}

TEST_F(EofEditorTest, BracketDropsTheRecordOnScreenAndEnds) {
  const std::string before = Help();
  // Record 22 gets 99 and is written by END. Record 23 then has two lines changed before "[", and
  // neither may reach the file.
  EXPECT_EQ(RunWith(std::string(kEditor) + "3\r99\rEND\r" + "3\r77\r7\r1\r[\r"), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "eof_menu.txt"));
  std::string want = before;
  PatchHelp(&want, 22, 9, Int16Bytes(99));
  EXPECT_TRUE(SameHelp(want, Help())) << "record 22 kept, record 23 dropped";
}

TEST_F(EofEditorTest, PointerThatDoesNotFitIsRefused) {
  const std::string before = Help();
  // 70000 lies above 32767; the input ends there so that the notice is still on the screen.
  EXPECT_EQ(RunWith(std::string(kEditor) + "3\r70000\r"), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "entry_refused.txt"));
  EXPECT_TRUE(SameHelp(before, Help()));
  FakePlatform fake;
  fake.files.SetContents("HELP.DAT", before);
  // -32769 is one below the lowest value. END follows here, so the record is written after the
  // refusal and must come out with its old bytes.
  fake.console.Type(std::string(kEditor) + "7\r-32769\rEND\r");
  EXPECT_EQ(kelbrin::Run(fake.platform), 0);
  EXPECT_TRUE(SameHelp(before, fake.files.Contents("HELP.DAT")));
}

TEST_F(EofEditorTest, InputEndingOnAnEntryScreenWritesNothingOfIt) {
  const std::string before = Help();
  // The edit was accepted on screen, but without END or end it must not be stored.
  EXPECT_EQ(RunWith(std::string(kEditor) + "3\r99\r"), 0);
  EXPECT_TRUE(SameHelp(before, Help()));
}

TEST_F(EofEditorTest, RecordsWalked) {
  struct Case {
    int first_first, first_last, second_first, second_last;
    // Counts both ends of each range: 22-42 and 58-62 give 21 + 5 = 26, and 60-62 with 60-61 give
    // 3 + 2 = 5.
    int records;  // entry screens before the editor ends by itself
  } cases[] = {
      {22, 42, 58, 62, 26},   {22, 42, 0, 62, 21},  // an empty second range
      {22, 21, 58, 60, 3},                          // an empty first range
      {60, 62, 60, 61, 5},                          // a record in both ranges is shown in each
      {22, 42, 0, 32767, 21},                       // a second range not set is not looked at
  };
  const std::string book = Help();
  for (const auto& c : cases) {
    // Starts each case from the same file, so the ranges of the case before are gone.
    SetHelp(book);
    SetRanges(c.first_first, c.first_last, c.second_first, c.second_last);
    const std::string before = Help();
    std::string what = std::to_string(c.first_first) + "-" + std::to_string(c.first_last);
    // The count is pinned from both sides: one END fewer still stands on an entry screen, and the
    // full number reaches the menu.
    std::string last = ScreenAfter(kEditor + Repeat("END\r", c.records - 1));
    // 23 is the length of the expected ending, both line breaks included.
    EXPECT_EQ(last.substr(last.size() - 23), "\nENTER LINE # TO EDIT?\n")
        << what << ": the last entry screen";
    auto fake = RunCopy(kEditor + Repeat("END\r", c.records));
    EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "eof_menu.txt")) << what;
    EXPECT_TRUE(SameHelp(before, fake->files.Contents("HELP.DAT"))) << what;
  }
}

// HELP.DAT ends at record 62: a range beyond it is said before any record is
// shown, so that no edit is made on part of the catalogue.
TEST_F(EofEditorTest, RangePastTheEndOfHelpIsSaidAndNothingShown) {
  // A bad second range must stop the editor even when the first is good. 60 to 32767 begins inside
  // the file, and 63 is the first record past its end.
  struct Case {
    int first_first, first_last, second_first, second_last;
    const char* line;
  } cases[] = {
      {22, 100, 0, 0, "Catalogue records 22 to 100 run past the end of HELP.DAT; nothing done."},
      {22, 42, 60, 32767,
       "Catalogue records 60 to 32767 run past the end of HELP.DAT; nothing done."},
      {22, 42, 63, 63, "Catalogue records 63 to 63 run past the end of HELP.DAT; nothing done."},
  };
  const std::string book = Help();
  for (const auto& c : cases) {
    SetHelp(book);
    SetRanges(c.first_first, c.first_last, c.second_first, c.second_last);
    const std::string before = Help();
    // The extra return answers the pause after the message.
    auto fake = RunCopy(std::string(kEditor) + "\r");
    const std::string& out = fake->console.output();
    // The message must follow the menu answer directly, with no cleared screen in between.
    EXPECT_NE(out.find(std::string("ENTER CHOICE? 1\r\n") + c.line + "\r\n\r\n<ENTER> TO CONTINUE"),
              std::string::npos)
        << c.line << "\n"
        << fake->console.ScreenText();
    EXPECT_EQ(out.find("ENTER LINE # TO EDIT"), std::string::npos) << c.line;
    EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "eof_menu.txt")) << c.line;
    EXPECT_TRUE(SameHelp(before, fake->files.Contents("HELP.DAT"))) << c.line;
  }
}

TEST_F(EofEditorTest, SecondRangeFollowsTheFirst) {
  SetEof(58, "L2ND", 4, false, "010287");
  // 21 answers use up records 22 to 42, so the next screen must be record 58.
  EXPECT_EQ(RunWith(kEditor + Repeat("END\r", 21)), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "entry_second_range.txt"));
}

class ResetTest : public KelbrinTest {};

TEST_F(ResetTest, PutsTheRangesInPlaceAndNothingElse) {
  std::string help = Help();
  // Record 12 holds one range at offsets 0-3 and the other at 8-11. ABCD between them and Z behind
  // them are markers that must survive.
  PatchHelp(&help, kRangesRecord, 0,
            Int16Bytes(1) + Int16Bytes(2) + "ABCD" + Int16Bytes(0) + Int16Bytes(-9) + "Z");
  // The copy in record 6 is split: first record at 58, last at 62, with "xy" between them to be
  // kept.
  PatchHelp(&help, kDriveRecord, 58, Int16Bytes(7) + "xy" + Int16Bytes(8));
  PatchHelp(&help, 23, 0, "LHOME   ");
  // Four bytes where the reset writes three, so "xyz!" must become "R22!".
  PatchHelp(&help, 23, 23, "xyz!");
  SetHelp(help);
  EXPECT_EQ(RunWith("13\r"), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "eof_menu.txt"));
  std::string want = help;
  PatchHelp(&want, 23, 23, "R22");
  PatchHelp(&want, kRangesRecord, 0, Int16Bytes(22) + Int16Bytes(42));
  PatchHelp(&want, kRangesRecord, 8, Int16Bytes(58) + Int16Bytes(62));
  PatchHelp(&want, kDriveRecord, 58, Int16Bytes(58));
  PatchHelp(&want, kDriveRecord, 62, Int16Bytes(62));
  EXPECT_TRUE(SameHelp(want, Help()));
}

TEST_F(ResetTest, ShortHelpFileIsSaidAndLeftAsItWas) {
  // Cut exactly where record 23 begins. Records 6 and 12 are still there, so the test shows that a
  // failed reset leaves them alone.
  std::string short_help = Help().substr(0, HelpOffset(23, 0));
  SetHelp(short_help);
  EXPECT_EQ(RunWith("13\r"), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "reset_failure.txt"));
  EXPECT_TRUE(SameHelp(short_help, Help()));
}

}  // namespace
}  // namespace checkbook::kelbrin
