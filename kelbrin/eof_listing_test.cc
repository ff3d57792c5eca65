/*
 * Runs the whole program on a fake platform and checks the listing reached through main menu key 1
 * and second menu answer 2, as screen pictures and as the exact bytes of the printer job. The
 * fixture puts three recognizable records into a fresh book, and PrinterLine and FreshLine build
 * the expected bytes that the printer tests join together. Tests that need another book change
 * HELP.DAT in the fake files before they run. Input ends after the typed keys, so a screen check
 * sees the wait at which the keys ran out.
 */
#include "kelbrin/eof_listing.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "kelbrin/kelbrin_testing.h"

namespace checkbook::kelbrin {
namespace {

// Key 1 is taken by the main menu without Enter, 2 and Enter choose the listing, and the last
// answer picks the screen (1) or the printer (2).
constexpr char kToScreen[] = "12\r1\r";
constexpr char kToPrinter[] = "12\r2\r";

// A printer line as the layout reads: the record number in columns 4-7, the
// name, the buffer number, the three numbers four columns each, and the date
// from column 35 of the next line.
std::string PrinterLine(int r, const std::string& name, char buffer, int eof, int free, int lrl,
                        const std::string& date) {
  // With a name of up to 8 characters the text is 37 characters long, so it fits; snprintf would
  // cut a longer one instead of overrunning the buffer.
  char head[80];
  std::snprintf(head, sizeof head, "   %4d   %-8s %c %4d %4d %4d  ", r, name.c_str(), buffer, eof,
                free, lrl);
  return std::string(head) + "\r\n" + std::string(34, ' ') + date + "\r\n";
}

// A record of a fresh book: no name, nothing in use.
std::string FreshLine(int r) { return PrinterLine(r, "", ' ', 0, 0, 0, "00/00/00"); }

// The heading stands once, at the start of the job; a page that follows an eject does not repeat
// it.
const std::string kPrinterHead = std::string("\r\n\r\n\r\n") + kListingHeading + "\r\n\r\n";

// Records 22 and 58 are the first of the two ranges, so each range begins with a line that can be
// told from the fresh records around it.
class EofListingTest : public KelbrinTest {
 protected:
  EofListingTest() {
    SetEof(22, "CHOME", 1, true, "122226");
    SetEof(23, "LHOME", 0, true, "000000");
    SetEof(58, "XFILE", 300, false, "010287");
    std::string r58 = Record(58);
    // SetEof sets the availability through set_in_use, so these raw bytes must be patched after it
    // or the second one would be lost.
    r58[EofRecord::kBufferOffset] = '2';
    r58[EofRecord::kAvailOffset] = 0x40;  // free, with another bit set
    SetRecord(58, r58);
  }
};

// The 21 + 5 = 26 records of the fresh ranges make two pages of 13. Three runs, each with one more
// Enter, stop at the first pause, at the last pause and back at the menu.
TEST_F(EofListingTest, ScreenPages) {
  const std::string keys = kToScreen;
  EXPECT_TRUE(MatchesGolden(ScreenAfter(keys), "listing_page1.txt")) << "13 records, a pause";
  EXPECT_TRUE(MatchesGolden(ScreenAfter(keys + "\r"), "listing_page2.txt")) << "13, a last pause";
  auto fake = RunCopy(keys + "\r\r");
  EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "eof_menu.txt"));
  EXPECT_TRUE(SameHelp(Help(), fake->files.Contents("HELP.DAT")));
  const std::string& out = fake->console.output();
  EXPECT_NE(out.find(std::string("\r\n\x1b[2J") + kListingHeading + "\r\n\r\n\x1b[2J"),
            std::string::npos)
      << "the last pause ends like a page end: cleared, with the heading";
}

// The first page holds records 22 to 34, so the one more line after the bracket is record 35, and
// record 36 must be missing.
TEST_F(EofListingTest, BracketAtAPauseEndsAfterOneMoreLine) {
  EXPECT_EQ(RunWith(std::string(kToScreen) + "["), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "eof_menu.txt"));
  // The cursor mark followed by the echoed bracket finds the pause at which it was typed; what
  // comes before is left out of the checks.
  std::string after = Output().substr(Output().find("TO CONTINUE _["));
  EXPECT_NE(after.find("     35   "), std::string::npos);
  EXPECT_EQ(after.find("     36   "), std::string::npos);
  // The first and the last find agree only if the text occurs once, which is the pause just
  // answered.
  EXPECT_EQ(after.find("TO CONTINUE"), after.rfind("TO CONTINUE")) << "no last pause";
}

TEST_F(EofListingTest, PrinterBytes) {
  EXPECT_EQ(RunWith(kToPrinter), 0);
  // A date is stored as six digits and printed with slashes, 122226 as 12/22/26. SetEof gives its
  // records an LRL of 85, while fresh ones show 0.
  std::string want = kPrinterHead + PrinterLine(22, "CHOME", ' ', 1, 0, 85, "12/22/26") +
                     PrinterLine(23, "LHOME", ' ', 0, 0, 85, "00/00/00");
  for (int r = 24; r <= 42; ++r) want += FreshLine(r);
  want += PrinterLine(58, "XFILE", '2', 300, 0, 85, "01/02/87");
  for (int r = 59; r <= 62; ++r) want += FreshLine(r);
  // Hex 8c is the eject byte 140; it is the last byte of the job, with no line end after it.
  want += "\x8c";
  // Asserted rather than expected, because the next line indexes the first job.
  ASSERT_EQ(fake_.printer.jobs().size(), 1u);
  EXPECT_EQ(fake_.printer.jobs()[0], want);
  EXPECT_FALSE(fake_.printer.in_job());
  EXPECT_TRUE(MatchesGolden(Screen(), "eof_menu.txt")) << "no pause after printing";
}

TEST_F(EofListingTest, PrinterEjectsAfterSixtyOneEntries) {
  // 21 + 41 = 62 entries: records 58 to 98 in the second range.
  std::string help = Help();
  // The fresh HELP.DAT ends at record 62, so 63 to 98 are filled with copies of a fresh record;
  // without them the range would be refused as running past the end.
  std::string fresh = Record(59);
  for (int r = 63; r <= 98; ++r) PatchHelp(&help, r, 0, fresh);
  SetHelp(help);
  // SetHelp replaces the whole file, so the ranges must be set after it.
  SetRanges(22, 42, 58, 98);
  EXPECT_EQ(RunWith(kToPrinter), 0);
  std::string want = kPrinterHead + PrinterLine(22, "CHOME", ' ', 1, 0, 85, "12/22/26") +
                     PrinterLine(23, "LHOME", ' ', 0, 0, 85, "00/00/00");
  for (int r = 24; r <= 42; ++r) want += FreshLine(r);
  want += PrinterLine(58, "XFILE", '2', 300, 0, 85, "01/02/87");
  // The 21 entries of the first range and the 40 from 58 to 97 fill the page of 61; record 98
  // comes after the eject and is followed by the closing one.
  for (int r = 59; r <= 97; ++r) want += FreshLine(r);
  want += "\x8c" + FreshLine(98) + "\x8c";
  ASSERT_EQ(fake_.printer.jobs().size(), 1u);
  EXPECT_EQ(fake_.printer.jobs()[0], want);
}

// A first range ending at 21 keeps the second range from being listed too, though records 58 to 62
// are there.
TEST_F(EofListingTest, FirstRangeEndingBelow22ListsNothing) {
  SetRanges(22, 21, 58, 62);
  EXPECT_EQ(RunWith(kToScreen), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "eof_menu.txt"));
  // Searching from the last question on leaves out everything shown before the answer.
  std::string listed = Output().substr(Output().rfind("PRINTER? 1"));
  EXPECT_NE(listed.find(std::string(kListingHeading) + "\r\n\r\n\x1b[2J"), std::string::npos)
      << "the heading, then the menu at once";

  FakePlatform fake;
  fake.files.SetContents("HELP.DAT", Help());
  fake.console.Type(kToPrinter);
  EXPECT_EQ(kelbrin::Run(fake.platform), 0);
  ASSERT_EQ(fake.printer.jobs().size(), 1u);
  EXPECT_EQ(fake.printer.jobs()[0], kPrinterHead) << "no entries and no eject";
}

// HELP.DAT ends at record 62: a listing of part of the catalogue would read
// as the whole of it, so nothing is listed, on the screen or the printer.
TEST_F(EofListingTest, RangePastTheEndOfHelpIsSaidAndNothingListed) {
  SetRanges(22, 42, 58, 70);
  const std::string line =
      "Catalogue records 58 to 70 run past the end of HELP.DAT; nothing done.\r\n\r\n"
      "<ENTER> TO CONTINUE _";
  // The first run stops at the pause and the second answers it, so the listing must still be
  // missing after the return to the menu.
  for (const char* keys : {"12\r", "12\r\r"}) {
    auto fake = RunCopy(keys);
    const std::string& out = fake->console.output();
    EXPECT_NE(out.find("ENTER CHOICE? 2\r\n" + line), std::string::npos) << out;
    EXPECT_EQ(out.find("OUTPUT TO"), std::string::npos) << "not even the question";
    EXPECT_EQ(out.find(kListingHeading), std::string::npos);
    EXPECT_TRUE(fake->printer.jobs().empty());
  }
  EXPECT_TRUE(MatchesGolden(ScreenAfter("12\r\r"), "eof_menu.txt"));
}

// A start of 0 leaves out the second range even though its end is 62, so the job stops after
// record 42 and the eject.
TEST_F(EofListingTest, SecondRangeStartingAt0IsNotListed) {
  SetRanges(22, 42, 0, 62);
  EXPECT_EQ(RunWith(kToPrinter), 0);
  ASSERT_EQ(fake_.printer.jobs().size(), 1u);
  const std::string& job = fake_.printer.jobs()[0];
  // The tail compared is one fresh line and the single eject byte.
  EXPECT_EQ(job.substr(job.size() - FreshLine(42).size() - 1), FreshLine(42) + "\x8c");
}

TEST_F(EofListingTest, ScreenOrPrinterIsAskedAgainOnTheNextLine) {
  EXPECT_EQ(RunWith("12\r3\rPRINTER\r"), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "listing_choice.txt"));
  EXPECT_TRUE(fake_.printer.jobs().empty());
}

TEST_F(EofListingTest, FailingPrinterIsSaidAndWaitedOn) {
  fake_.printer.set_fail(true);
  EXPECT_EQ(RunWith(kToPrinter), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "listing_printer_failure.txt"));
  EXPECT_TRUE(MatchesGolden(ScreenAfter(std::string(kToPrinter) + "\r"), "eof_menu.txt"));
}

}  // namespace
}  // namespace checkbook::kelbrin
