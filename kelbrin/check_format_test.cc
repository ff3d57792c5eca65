/*
 * Types keys into the program and compares the screen, the print jobs and the bytes of HELP.DAT.
 * The fixture first stores a known format, so expected columns and offsets can be worked out from
 * it. The leading 8 in the keys opens the editor from the main menu, and each \r ends an answer.
 * Cases run with RunCopy look at the files and screen of the fake it returns and compare them with
 * Help().
 */
#include "kelbrin/check_format.h"

#include <gtest/gtest.h>

#include "kelbrin/kelbrin_testing.h"

namespace checkbook::kelbrin {
namespace {

// A line of the sample check: `text` and blanks to 79 columns.
std::string Line79(const std::string& text) { return text + std::string(79 - text.size(), ' '); }
std::string Blanks(size_t n) { return std::string(n, ' '); }

class CheckFormatTest : public KelbrinTest {
 protected:
  CheckFormatTest() {
    CheckFormatRecord r(Record(kCheckFormatRecord));
    r.set_item(1, {2, 60, 1});
    r.set_item(2, {2, 45, 2});
    r.set_item(3, {5, 8, 3});
    r.set_item(4, {5, 62, 4});
    r.set_item(5, {9, 8, 0});
    r.set_item(6, {9, 30, 0});
    r.set_item(7, {12, 8, 0});
    r.set_item(8, {7, 8, 0});
    r.set_check_length(10);
    std::string bytes = r.bytes();
    // Fills bytes 26 to 63 with recognizable text, so a save that disturbs the reserved part fails
    // the comparisons of the whole file.
    bytes.replace(26, 38, "RESERVED BYTES OF THE CHECK FORMAT....");
    SetRecord(kCheckFormatRecord, bytes);
  }
  std::string FormatBytes(const std::string& help) {
    return help.substr(HelpOffset(kCheckFormatRecord, 0), kHelpRecordLength);
  }
};

TEST_F(CheckFormatTest, FormatTable) {
  EXPECT_TRUE(MatchesGolden(ScreenAfter("8"), "check_format.txt"));
}

TEST_F(CheckFormatTest, SampleCheckOnThePrinter) {
  // Prints, leaves with END, which saves, then opens the editor again and prints once more. The
  // second job therefore comes from the record as written back.
  EXPECT_EQ(RunWith("8P\rEND\r8P\r"), 0);
  const std::string amount = kSampleTypedAmount;
  std::string want;
  for (const std::string& line :
       {Line79(""), Line79(Blanks(44) + "07/04/83       307"), Line79(""), Line79(""),
        Line79(Blanks(7) + "UNCLE SAM" + Blanks(45) + "125.10"), Line79(""),
        Line79(Blanks(7) + amount), Line79(""), Line79(""), Line79("")}) {
    want += line + "\r\n";
  }
  ASSERT_EQ(fake_.printer.jobs().size(), 2u);
  EXPECT_EQ(fake_.printer.jobs()[0], want);
  EXPECT_EQ(fake_.printer.jobs()[1], want) << "the same after choosing 8 again";
  EXPECT_TRUE(MatchesGolden(Screen(), "check_format.txt")) << "the table again";
}

TEST_F(CheckFormatTest, NothingToPrint) {
  // Lengths of 0 and -1 print nothing and say nothing, while 256 is above the limit and must be
  // explained.
  struct Case {
    int length;
    bool notice;
  } cases[] = {{0, false}, {-1, false}, {256, true}};
  for (const auto& c : cases) {
    CheckFormatRecord r(Record(kCheckFormatRecord));
    r.set_check_length(c.length);
    SetRecord(kCheckFormatRecord, r.bytes());
    auto fake = RunCopy("8P\r");
    EXPECT_TRUE(fake->printer.jobs().empty()) << c.length;
    EXPECT_EQ(fake->console.ScreenText().find("Nothing was printed") != std::string::npos, c.notice)
        << c.length;
  }
}

TEST_F(CheckFormatTest, EndAtOnceWritesTheRecordBackUnchanged) {
  // The last two leave at the question for a line number instead of at the main choice; both ways
  // out must save the same bytes.
  for (const char* keys : {"8END\r", "8end\r", "8L\rEND\r", "8C\rend\r"}) {
    auto fake = RunCopy(keys);
    EXPECT_TRUE(SameHelp(Help(), fake->files.Contents("HELP.DAT"))) << keys;
    EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "main_menu.txt")) << keys;
  }
}

TEST_F(CheckFormatTest, EditsWriteTheirBytes) {
  // Item k starts at byte 3 * (k - 1) with its line, column and code, so the column of item 8 is
  // byte 21 + 1 = 22. The check length follows at 24. The answer 12.7 is stored as 12, and x
  // counts as 0.
  struct Case {
    const char* keys;
    size_t offset;  // in record 13
    std::string bytes;
  } cases[] = {
      {"L\r1\r9\r", 0, "\x09"},      {"C\r8\r70\r", 22, "\x46"},
      {"W\r3\r6\r", 8, "\x06"},      {"W\r8\r7\r", 23, "\x07"},
      {"L\r1\r255\r", 0, "\xff"},    {"L\r7\r0\r", 18, std::string(1, '\0')},
      {"C\r2\r12.7\r", 4, "\x0c"},   {"N\r66\r", 24, Int16Bytes(66)},
      {"N\r0\r", 24, Int16Bytes(0)}, {"W\r1\rx\r", 2, std::string(1, '\0')},
  };
  const std::string before = Help();
  for (const auto& c : cases) {
    auto fake = RunCopy(std::string("8") + c.keys + "END\r");
    std::string want = before;
    // Only the named bytes are patched into the expected file, so a change to any other byte fails
    // as well.
    PatchHelp(&want, kCheckFormatRecord, c.offset, c.bytes);
    EXPECT_TRUE(SameHelp(want, fake->files.Contents("HELP.DAT"))) << c.keys;
    EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "main_menu.txt")) << c.keys;
  }
}

TEST_F(CheckFormatTest, NumbersOutOfRangeAreRefused) {
  const std::string before = Help();
  for (const char* keys :
       {"L\r1\r256\r", "C\r1\r-1\r", "W\r1\r8\r", "W\r1\r-2\r", "N\r256\r", "N\r-1\r"}) {
    // The first run stops before END to catch the notice while it is on the screen; the second
    // leaves the editor to see what was written.
    auto fake = RunCopy(std::string("8") + keys);
    EXPECT_NE(fake->console.ScreenText().find("; nothing was changed."), std::string::npos) << keys;
    fake = RunCopy(std::string("8") + keys + "END\r");
    EXPECT_TRUE(SameHelp(before, fake->files.Contents("HELP.DAT"))) << keys;
  }
  EXPECT_TRUE(MatchesGolden(ScreenAfter("8L\r1\r300\r"), "check_format_refused.txt"));
}

TEST_F(CheckFormatTest, AnswersThatChooseNothingShowTheTableAgain) {
  // None of these leaves a notice, so the screen must equal the plain table. "LN" fails because
  // those letters are not adjacent in the choices, and 9 and 0 lie outside items 1 to 8.
  for (const char* keys : {"l\r", "x\r", "\r", "LN\r", "L\r9\r", "L\r0\r", "W\rx\r"}) {
    EXPECT_TRUE(MatchesGolden(ScreenAfter(std::string("8") + keys), "check_format.txt")) << keys;
  }
}

TEST_F(CheckFormatTest, WhatToPrintListsTheCodes) {
  auto fake = RunCopy("8W\r1\r");
  // The raw output is searched because it holds the control bytes sent ahead of the list.
  EXPECT_NE(fake->console.output().find(
                "? 1\r\n\x1b\x1b\x1f"
                "Check number = 1      Date = 2      Payee = 3      Amount = 4      "
                "Ledger Account = 5      Description = 6      Account = 7      Enter the NUMBER? "),
            std::string::npos);
}

TEST_F(CheckFormatTest, NumberOfLinesScreen) {
  EXPECT_TRUE(MatchesGolden(ScreenAfter("8N\r"), "check_length.txt"));
}

TEST_F(CheckFormatTest, InputEndingInTheEditorSavesNothing) {
  // The new line number is accepted in memory, but input ends before END, so the file must stay as
  // it was.
  auto fake = RunCopy("8L\r1\r9\r");
  EXPECT_TRUE(SameHelp(Help(), fake->files.Contents("HELP.DAT")));
}

TEST_F(CheckFormatTest, FailingPrinterIsSaidUnderTheTable) {
  fake_.printer.set_fail(true);
  // A failed print is no failure of the program: the exit code stays 0 and the message stands
  // under the table.
  EXPECT_EQ(RunWith("8P\r"), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "check_format_printer_failure.txt"));
}

}  // namespace
}  // namespace checkbook::kelbrin
