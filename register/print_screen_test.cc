// REGISTER's print screen (K) with scripted keys: golden screens of the list
// of checks and of the preview, the printer's lines of a run, the test check
// and the alignment page, and the printed-checks file after each answer.
#include "register/print_screen.h"

#include <gtest/gtest.h>

#include "book/store_testing.h"
#include "foundation/golden_testing.h"
#include "foundation/help_image_testing.h"
#include "foundation/key_sequence.h"
#include "register/register.h"

namespace checkbook::check_register {
namespace {

constexpr char kPrinted[] = "/data/CHOME.PCK";
const std::string kDown = KeySequence(NavKey::kDown), kUp = KeySequence(NavKey::kUp),
                  kPageDown = KeySequence(NavKey::kPageDown), kEnd = KeySequence(NavKey::kEnd);

using Item = CheckFormatRecord::Item;

// Six lines a check: number and date at the right, the payee and the amount
// on line 3, the amount in words on line 4, the memo and ledger code on 5.
void SetFormat(FakeFiles& files, int length = 6) {
  HelpImage help = HelpImage::Of(files);
  help.Edit<CheckFormatRecord>(kCheckFormatRecord, [&](CheckFormatRecord* f) {
    f->set_item(1, Item{1, 66, 1});
    f->set_item(2, Item{2, 66, 2});
    f->set_item(3, Item{3, 8, 3});
    f->set_item(4, Item{3, 66, 4});
    f->set_item(5, Item{5, 8, 6});
    f->set_item(6, Item{5, 60, 5});
    f->set_item(8, Item{4, 3, 0});
    f->set_check_length(length);
  });
  help.WriteTo(files);
}

class PrintScreenTest : public testing::Test {
 protected:
  PrintScreenTest() {
    fake_.clock.set_today(kBookToday);
    WriteTestBook(fake_.platform);
    SetFormat(fake_.files);
  }
  // REGISTER over `keys`; the screen as they left it.
  std::string Run(const std::string& keys) {
    fake_.console.Type(keys);
    status_ = check_register::Run(fake_.platform);
    return fake_.console.ScreenText();
  }
  std::string Row(const std::string& screen, int row) const {
    size_t at = 0;
    for (int r = 1; r < row && at != std::string::npos; ++r) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
  }
  // What the printer got, every job in turn.
  std::string Printed() const {
    std::string all;
    for (const std::string& job : fake_.printer.jobs()) all += PrinterText(job) + "-----\n";
    return all;
  }
  // How many checks the printed-checks file records.
  size_t Recorded() const {
    return fake_.files.Has(kPrinted) ? fake_.files.Contents(kPrinted).size() / 64 : 0;
  }

  FakePlatform fake_;
  int status_ = -1;
};

TEST_F(PrintScreenTest, ListsTheChecksWithTheUnprintedTicked) {
  EXPECT_TRUE(MatchesGolden(Run("K"), "print_checks.txt"));
  EXPECT_TRUE(fake_.printer.jobs().empty());
  EXPECT_EQ(Recorded(), 0u);
}

TEST_F(PrintScreenTest, PrintsTheTickedInNumberOrderAndRecordsThemOnAYes) {
  // Only 107 and 105 ticked, in that order.
  const std::string screen = Run("KN" + kUp + kUp + " " + kUp + kUp + " PY");
  EXPECT_TRUE(MatchesGolden(Printed(), "print_checks_printed.txt"));
  EXPECT_EQ(Recorded(), 2u);
  EXPECT_EQ(Row(screen, 22),
            " CHECKS 105 AND 107 WERE PRINTED ON THE PRINTER AND RECORDED AS PRINTED.");
  EXPECT_TRUE(MatchesGolden(screen, "print_checks_after.txt"));
}

// The register marks a printed check after its kind; the others stay plain.
TEST_F(PrintScreenTest, ThePrintedChecksAreMarkedInTheRegister) {
  Run("KN" + kUp + kUp + " " + kUp + kUp + " PY");
  const std::string screen = Run("");
  // Checks 105 (record 11) and 107 (record 16); 106 and 108 not.
  for (const auto& [record, marked] : std::vector<std::pair<std::string, bool>>{
           {"11", true}, {"13", false}, {"16", true}, {"17", false}}) {
    const size_t at = screen.find("    " + record + " C");
    ASSERT_NE(at, std::string::npos) << record << "\n" << screen;
    const std::string mark = marked ? "\u25a0" : " ";
    EXPECT_EQ(screen.substr(at + 4 + record.size() + 2, mark.size()), mark) << record;
  }
}

TEST_F(PrintScreenTest, AnyKeyButYLeavesThemUnprinted) {
  const std::string screen = Run("KPN");
  EXPECT_EQ(fake_.printer.jobs().size(), 1u);
  EXPECT_EQ(Recorded(), 0u);
  EXPECT_EQ(Row(screen, 22),
            " 9 CHECKS, 101 TO 110 WERE PRINTED ON THE PRINTER, AND ARE LEFT UNPRINTED.");
  // Still ticked for the next try.
  EXPECT_EQ(Row(screen, 3).substr(48), "9 OF 9 CHECKS TICKED");
}

TEST_F(PrintScreenTest, AReprintIsAskedFirst) {
  Run("KPY");
  ASSERT_EQ(Recorded(), 9u);
  struct Case {
    const char* keys;
    size_t jobs, recorded;
    const char* message;  // row 22
  } cases[] = {
      {"K PN", 1, 9, " NOTHING WAS PRINTED."},
      {"K PYY", 2, 10, " CHECK 110 WAS PRINTED ON THE PRINTER AND RECORDED AS PRINTED."},
  };
  for (const Case& c : cases) {
    const size_t jobs = fake_.printer.jobs().size(), recorded = Recorded();
    const std::string screen = Run(c.keys);
    EXPECT_EQ(fake_.printer.jobs().size(), jobs + c.jobs - 1) << c.keys;
    EXPECT_EQ(Recorded(), recorded + c.recorded - 9) << c.keys;
    EXPECT_EQ(Row(screen, 22), c.message) << c.keys;
  }
}

TEST_F(PrintScreenTest, PreviewsTheLinesAsTheyWillPrint) {
  EXPECT_TRUE(MatchesGolden(Run("KV" + kPageDown + kDown), "print_checks_preview.txt"));
  EXPECT_TRUE(fake_.printer.jobs().empty());
}

TEST_F(PrintScreenTest, TheTestCheckAndTheAlignmentPagePrintAlone) {
  const std::string screen = Run("KTA");
  ASSERT_EQ(fake_.printer.jobs().size(), 2u);
  EXPECT_TRUE(MatchesGolden(Printed(), "print_checks_test_align.txt"));
  EXPECT_EQ(Row(screen, 22), " THE ALIGNMENT PAGE WAS PRINTED ON THE PRINTER: LAY IT OVER A FORM.");
  EXPECT_EQ(Recorded(), 0u);
}

TEST_F(PrintScreenTest, WithoutACheckLengthNothingOpens) {
  SetFormat(fake_.files, 0);
  const std::string screen = Run("K");
  EXPECT_EQ(Row(screen, 1).substr(48), "=> CHECK REGISTER <=");
  EXPECT_EQ(Row(screen, 22).substr(0, 60),
            " THE CHECK FORMAT'S CHECK LENGTH IS 0 LINES, WHICH PRINTS NO");
}

TEST_F(PrintScreenTest, ASettingRefusedIsSaid) {
  fake_.settings.Set("CHECKBOOK_CHECK_PAGE", "legal");
  const std::string screen = Run("K");
  EXPECT_EQ(Row(screen, 22),
            " THE SETTING CHECKBOOK_CHECK_PAGE=legal IS REFUSED: IT TAKES LETTER OR A4.");
}

TEST_F(PrintScreenTest, ANewCheckIsOfferedForPrintingAtOnce) {
  const std::string keys = "C\r\rHARDWARE STORE\r12.34\r2000\r\r\r";
  std::string screen = Run(keys + "YY");
  EXPECT_EQ(Row(screen, 22), " CHECK 111 WAS PRINTED ON THE PRINTER AND RECORDED AS PRINTED.");
  EXPECT_EQ(Recorded(), 1u);
  ASSERT_EQ(fake_.printer.jobs().size(), 1u);
  EXPECT_NE(fake_.printer.jobs()[0].find("TWELVE AND 34/100"), std::string::npos);
  // N saves the check and prints nothing.
  screen = Run(keys + "N");
  EXPECT_EQ(fake_.printer.jobs().size(), 1u);
  EXPECT_EQ(Row(screen, 22).substr(0, 16), " RECORD 21 SAVED");
}

TEST_F(PrintScreenTest, AVoidedCheckKeepsItsPrintingAndIsNotTicked) {
  Run("KPY");
  // Void 110, the newest, on the register: it stays printed.
  const std::string screen = Run("VYK");
  EXPECT_NE(Row(screen, 15).find("$0.00  VOID 07/04/87"), std::string::npos) << screen;
  EXPECT_EQ(Row(screen, 3).substr(48), "0 OF 9 CHECKS TICKED");
}

}  // namespace
}  // namespace checkbook::check_register
