/*
 * Checks both percentage editors through main menu keys 4 and 5, by their screens and by the bytes
 * of HELP.DAT. The fixture gives the two tables different values and marks bytes outside them, so
 * a write that strays shows up when the whole file is compared. Runs work on copies, so each case
 * starts from the fixture's book.
 */
#include "kelbrin/percentages.h"

#include <gtest/gtest.h>

#include "kelbrin/kelbrin_testing.h"

namespace checkbook::kelbrin {
namespace {

class PercentagesTest : public KelbrinTest {
 protected:
  PercentagesTest() {
    PercentRecord r5(Record(kPercentRecord));
    // An empty value and one of letters are included because the editor shows the text without
    // interpreting it.
    const char* credit[] = {"10", "7.5", "", "ABCD"};
    const char* depreciation[] = {".25", "20", "33.3", "1"};
    for (int k = 1; k <= 4; ++k) {
      r5.set_credit(k, credit[k - 1]);
      r5.set_depreciation(k, depreciation[k - 1]);
    }
    std::string bytes = r5.bytes();
    // The tables take up bytes 27 to 58 of the record, so both marks lie outside them and must
    // survive each edit.
    bytes.replace(0, 5, "KEEP!");
    bytes.replace(60, 4, "ME!!");
    SetRecord(kPercentRecord, bytes);
  }
};

TEST_F(PercentagesTest, Screens) {
  EXPECT_TRUE(MatchesGolden(ScreenAfter("4"), "depreciation.txt"));
  EXPECT_TRUE(MatchesGolden(ScreenAfter("5"), "investment_credit.txt"));
}

// The value number is read as a number, so 3 with a blank after it and 2.0 are taken as 3 and 2.
TEST_F(PercentagesTest, ValueIsStoredAsTypedInItsFourBytes) {
  struct Case {
    const char* choice;  // main menu key
    const char* k;
    const char* value;
    // Depreciation value k starts at 43 + 4 * (k - 1), so value 2 is at 47; credit starts at 27,
    // so value 4 is at 39.
    size_t offset;  // in record 5
    const char* stored;
  } cases[] = {
      {"4", "2", ".25", 47, ".25 "}, {"4", "1", "12345", 43, "1234"}, {"4", "4", "", 55, "    "},
      {"4", "3 ", "7", 51, "7   "},  {"5", "1", "7.5", 27, "7.5 "},   {"5", "4", "x y", 39, "x y "},
      {"5", "2.0", "0", 31, "0   "},
  };
  const std::string before = Help();
  for (const auto& c : cases) {
    auto fake = RunCopy(std::string(c.choice) + c.k + "\r" + c.value + "\r");
    std::string want = before;
    PatchHelp(&want, kPercentRecord, c.offset, c.stored);
    EXPECT_TRUE(SameHelp(want, fake->files.Contents("HELP.DAT"))) << c.choice << " " << c.k;
    const std::string& out = fake->console.output();
    // The line end, the 33 characters of the question and the question mark with its blank make 37
    // bytes.
    EXPECT_EQ(out.substr(out.size() - 37), "\r\nWHICH VALUE DO YOU WANT TO CHANGE? ")
        << "the table again";
  }
}

TEST_F(PercentagesTest, AnswersOutsideOneToFourShowTheTableAgain) {
  const std::string before = Help();
  for (const char* answer : {"0\r", "5\r", "x\r", "\r", "1.5\r"}) {
    auto fake = RunCopy(std::string("4") + answer);
    EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "depreciation.txt")) << answer;
    EXPECT_TRUE(SameHelp(before, fake->files.Contents("HELP.DAT"))) << answer;
  }
}

TEST_F(PercentagesTest, ChangesAreShownAndEndLeaves) {
  auto fake = RunCopy("42\r9\r1\r8\rEND\r");
  std::string want = Help();
  // Values 1 and 2 lie side by side, so one patch of eight bytes from 43 covers both changes.
  PatchHelp(&want, kPercentRecord, 43, "8   9   ");
  EXPECT_TRUE(SameHelp(want, fake->files.Contents("HELP.DAT")));
  EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "main_menu.txt"));
  EXPECT_TRUE(MatchesGolden(ScreenAfter("42\r9\r1\r8\r"), "depreciation_changed.txt"));
}

}  // namespace
}  // namespace checkbook::kelbrin
