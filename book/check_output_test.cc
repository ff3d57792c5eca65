// The settings of check printing and where a run goes: the printer's lines,
// a PDF in the data directory or outside it, and every setting refused.
#include "book/check_output.h"

#include <gtest/gtest.h>

#include "foundation/fake_platform.h"
#include "foundation/golden_testing.h"

namespace checkbook {
namespace {

// The same CheckSettings is read into twice, so the second half also shows that a new reading
// replaces the defaults left by the first.
TEST(CheckOutputTest, TheSettingsAndTheirDefaults) {
  MapSettings none;
  CheckSettings c;
  ASSERT_TRUE(ReadCheckSettings(none, &c).ok());
  EXPECT_FALSE(c.fill);
  EXPECT_EQ(c.pdf, "");
  EXPECT_EQ(c.page.size, PageSize::kLetter);
  EXPECT_EQ(c.page.offset_x, 0);

  MapSettings set;
  // The blanks and capitals are trimmed and lowered before the comparison with "yes".
  set.Set("CHECKBOOK_CHECK_FILL", " YES ");
  set.Set("CHECKBOOK_CHECK_PAGE", "A4");
  set.Set("CHECKBOOK_CHECK_OFFSET_X", "-4.5");
  // 144 is the bound itself and is still taken; the case below with 144.5 is past it.
  set.Set("CHECKBOOK_CHECK_OFFSET_Y", "144");
  set.Set("CHECKBOOK_CHECK_PDF", "b:checks.pdf");
  ASSERT_TRUE(ReadCheckSettings(set, &c).ok());
  EXPECT_TRUE(c.fill);
  EXPECT_EQ(c.page.size, PageSize::kA4);
  EXPECT_EQ(c.page.offset_x, -4.5);
  EXPECT_EQ(c.page.offset_y, 144);
  // The name is kept as typed, drive letter and small letters included; it is put in capitals only
  // when a run is sent.
  EXPECT_EQ(c.pdf, "b:checks.pdf");
}

// Each row breaks one rule. "1e2" would be 100 and "0x10" 16, both within range, so only the rule
// of plain digits refuses them; "12pt" has letters after a good number; ".pdf" has the right
// ending but nothing before it.
TEST(CheckOutputTest, ASettingItDoesNotTakeIsRefusedByName) {
  struct Case {
    const char* key;
    const char* value;
    const char* takes;
  } cases[] = {
      {"CHECKBOOK_CHECK_FILL", "1", "YES OR NO"},
      {"CHECKBOOK_CHECK_PAGE", "legal", "LETTER OR A4"},
      {"CHECKBOOK_CHECK_OFFSET_X", "144.5", "POINTS FROM -144 TO 144"},
      {"CHECKBOOK_CHECK_OFFSET_Y", "1e2", "POINTS FROM -144 TO 144"},
      {"CHECKBOOK_CHECK_OFFSET_Y", "0x10", "POINTS FROM -144 TO 144"},
      {"CHECKBOOK_CHECK_OFFSET_X", "12pt", "POINTS FROM -144 TO 144"},
      // Nothing but a PDF of the book's own folder: never one of its files.
      {"CHECKBOOK_CHECK_PDF", "CHOME.TXT", "A FILE NAME OF THE DATA DIRECTORY ENDING .PDF"},
      {"CHECKBOOK_CHECK_PDF", "../checks.pdf", "A FILE NAME OF THE DATA DIRECTORY ENDING .PDF"},
      {"CHECKBOOK_CHECK_PDF", "/elsewhere/checks.pdf",
       "A FILE NAME OF THE DATA DIRECTORY ENDING .PDF"},
      {"CHECKBOOK_CHECK_PDF", ".pdf", "A FILE NAME OF THE DATA DIRECTORY ENDING .PDF"},
  };
  for (const Case& c : cases) {
    MapSettings settings;
    settings.Set(c.key, c.value);
    CheckSettings checks;
    // The message quotes the value after trimming, and for FILL and PAGE after lowering, so the
    // rows use small letters there to match it exactly.
    EXPECT_EQ(ReadCheckSettings(settings, &checks).message(),
              std::string("THE SETTING ") + c.key + "=" + c.value + " IS REFUSED: IT TAKES " +
                  c.takes + ".")
        << c.key << "=" << c.value;
  }
}

// One check of two lines, the smallest run here that shows how lines are joined.
CheckRun TwoLines() {
  CheckRun run;
  run.check_length = 2;
  run.lines = {"FIRST LINE", "SECOND"};
  return run;
}

TEST(CheckOutputTest, TheRunGoesWhereItIsSent) {
  FakePlatform fake;
  CheckSettings printer;
  std::string where;
  ASSERT_TRUE(SendRun(fake.platform, printer, "", TwoLines(), &where).ok());
  EXPECT_EQ(where, "ON THE PRINTER");
  ASSERT_EQ(fake.printer.jobs().size(), 1u);
  // Every line ends in CR LF, the last one too.
  EXPECT_EQ(fake.printer.jobs()[0], "FIRST LINE\r\nSECOND\r\n");

  CheckSettings book_pdf;
  book_pdf.pdf = "checks.pdf";
  ASSERT_TRUE(SendRun(fake.platform, book_pdf, "", TwoLines(), &where).ok());
  // The setting's small letters become capitals in the file's name and in what the user is told.
  EXPECT_EQ(where, "INTO CHECKS.PDF");
  EXPECT_EQ(fake.files.Contents("/data/CHECKS.PDF").substr(0, 5), "%PDF-");
  EXPECT_FALSE(fake.files.Has("/data/CHECKS.PDW")) << "the work file is renamed";

  // A path the user gave comes before the setting.
  ASSERT_TRUE(SendRun(fake.platform, book_pdf, "paid/june.pdf", TwoLines(), &where).ok());
  // An outside path keeps its letters as typed, unlike the name from the settings.
  EXPECT_EQ(where, "INTO paid/june.pdf");
  EXPECT_EQ(fake.files.Outside("paid/june.pdf").substr(0, 5), "%PDF-");
  // Still the one job from the first send: neither PDF run reached the printer.
  EXPECT_EQ(fake.printer.jobs().size(), 1u);
}

TEST(CheckOutputTest, AFailureIsSaid) {
  FakePlatform fake;
  std::string where;
  fake.printer.set_fail(true);
  // Twenty characters are just the prefix that Send adds; the printer's own words after it are
  // left open.
  EXPECT_EQ(SendRun(fake.platform, CheckSettings(), "", TwoLines(), &where).message().substr(0, 20),
            "THE PRINTER FAILED: ");
  fake.files.SetOutsideFails("full/checks.pdf");
  // The full stop at the end is part of what is tested: SendRun adds one when a failure's message
  // lacks it.
  EXPECT_EQ(
      SendRun(fake.platform, CheckSettings(), "full/checks.pdf", TwoLines(), &where).message(),
      "full/checks.pdf: No space left on device.");
  // One line more than Letter holds, 792 / 12 = 66. The lines are resized to match, so that the
  // run is one whole check.
  CheckRun tall = TwoLines();
  tall.check_length = 67;
  tall.lines.resize(67);
  EXPECT_EQ(SendRun(fake.platform, CheckSettings(), "tall.pdf", tall, &where).message(),
            "A CHECK OF 67 LINES IS LONGER THAN A LETTER PAGE OF 66 LINES.");
  // CheckPdf refuses the run before WriteOutside is reached.
  EXPECT_EQ(fake.files.Outside("tall.pdf"), "");
}

}  // namespace
}  // namespace checkbook
