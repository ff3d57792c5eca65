/*
 * Each test types keys into a run of the whole program and compares the HELP.DAT it leaves, the
 * screen or the raw console output with an expected result. The first key picks the screen from
 * the main menu: 7 for the current account, 2 for the toggle. Expected files are made by patching
 * a few bytes into the starting image, so a stray write anywhere else in the file fails the test
 * too.
 */
#include "kelbrin/current_account.h"

#include <gtest/gtest.h>

#include "kelbrin/kelbrin_testing.h"

namespace checkbook::kelbrin {
namespace {

class CurrentAccountTest : public KelbrinTest {
 protected:
  // Slots 2 and 3 both begin with HO but carry different flags, so the tests can tell which of
  // them was matched and whether its flag came along.
  CurrentAccountTest() {
    SetSlot(1, "WORK", '1');
    SetSlot(2, "HOUSE", '1');
    SetSlot(3, "HOME", '0');
    AccountRecord r3(Record(kAccountRecord));
    r3.set_current_account("WORK");
    r3.set_toggle('1');
    SetRecord(kAccountRecord, r3.bytes());
  }
};

TEST_F(CurrentAccountTest, Screen) {
  EXPECT_TRUE(MatchesGolden(ScreenAfter("7"), "current_account.txt"));
}

// Slot order decides between several matches: "ho" takes HOUSE from slot 2, and only the M of
// "HOM" reaches HOME in slot 3.
TEST_F(CurrentAccountTest, FirstSlotBeginningWithTheAnswerBecomesCurrent) {
  struct Case {
    const char* answer;
    // Seven characters of name, padded with blanks, then the flag at offset 63.
    const char* current;  // record 3 offsets 56-63
  } cases[] = {
      {"ho", "HOUSE  1"}, {"HOM", "HOME   0"}, {"home   ", "HOME   0"},
      {"w", "WORK   1"},  {"h", "HOUSE  1"},
  };
  const std::string before = Help();
  for (const auto& c : cases) {
    auto fake = RunCopy(std::string("7") + c.answer + "\r");
    std::string want = before;
    PatchHelp(&want, kAccountRecord, 56, c.current);
    EXPECT_TRUE(SameHelp(want, fake->files.Contents("HELP.DAT"))) << c.answer;
    const std::string& out = fake->console.output();
    // The search starts at the last clear-screen sequence, so the name must stand on the redrawn
    // screen and not just on an earlier one.
    EXPECT_NE(
        out.find(std::string("ACCOUNT CURRENTLY IN USE ==>  ") + std::string(c.current, 7) + "\r\n",
                 out.rfind("\x1b[2J")),
        std::string::npos)
        << c.answer << ": shown at once";
  }
}

TEST_F(CurrentAccountTest, AnswerThatNamesNoAccount) {
  const std::string before = Help();
  // "HOMES" and "HOUSE123" run on past a stored name, and "HOME   0" would match only if the flag
  // were compared as part of the name.
  for (const char* answer : {"XYZ", "HOMES", "HOME   0", "HOUSE123"}) {
    auto fake = RunCopy(std::string("7") + answer + "\r");
    const std::string& out = fake->console.output();
    // Compares everything from the echoed answer to the end of the output, so nothing may follow
    // the prompt.
    EXPECT_EQ(out.substr(out.rfind(answer)),
              std::string(answer) +
                  "\r\n\r\nThat account has not been set up yet.\r\n"
                  "You must ADD the account before making it CURRENT.\r\n<ENTER> to continue? ");
    EXPECT_TRUE(SameHelp(before, fake->files.Contents("HELP.DAT"))) << answer;
  }
  EXPECT_TRUE(MatchesGolden(ScreenAfter("7XYZ\r"), "current_not_set_up.txt"));
  // Text typed at the pause is swallowed, not taken as an account name.
  EXPECT_TRUE(MatchesGolden(ScreenAfter("7XYZ\ranything\r"), "current_account.txt"));
}

TEST_F(CurrentAccountTest, EmptyAnswerShowsTheScreenAgainAndEndLeaves) {
  // Blanks alone are an empty answer too, not the start of an empty slot.
  for (const char* empty : {"\r", " \r", "       \r"}) {
    auto fake = RunCopy(std::string("7") + empty);
    EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "current_account.txt")) << empty;
    EXPECT_TRUE(SameHelp(Help(), fake->files.Contents("HELP.DAT"))) << empty;
  }
  for (const char* end : {"END\r", "end\r"}) {
    auto fake = RunCopy(std::string("7") + end);
    EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "main_menu.txt")) << end;
    EXPECT_TRUE(SameHelp(Help(), fake->files.Contents("HELP.DAT")));
  }
}

class ToggleTest : public KelbrinTest {
 protected:
  // Slot 1 holds flag 0, so an answer of 1 that also reached the account list would show in the
  // file comparison.
  ToggleTest() { SetSlot(1, "HOME", '0'); }
};

TEST_F(ToggleTest, Screens) {
  EXPECT_TRUE(MatchesGolden(ScreenAfter("2"), "toggle.txt"));
  EXPECT_TRUE(MatchesGolden(ScreenAfter("21\rY\r2"), "toggle_set.txt"));
}

TEST_F(ToggleTest, AnswersStoredInRecord3Only) {
  struct Case {
    const char* answer;
    const char* okay;
    char stored;
  } cases[] = {
      {"1", "Y", '1'}, {"0", "y", '0'}, {"X", "Y", 'X'}, {"", "Y", ' '}, {"10", "Y", '1'},
  };
  const std::string before = Help();
  for (const auto& c : cases) {
    auto fake = RunCopy(std::string("2") + c.answer + "\r" + c.okay + "\r");
    std::string want = before;
    // Offset 63 is the toggle; an answer of "10" puts only its 1 there.
    PatchHelp(&want, kAccountRecord, 63, std::string(1, c.stored));
    EXPECT_TRUE(SameHelp(want, fake->files.Contents("HELP.DAT"))) << c.answer;
    EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "main_menu.txt")) << c.answer;
  }
}

TEST_F(ToggleTest, StoredValueOtherThan1IsShownAsNotInitialized) {
  EXPECT_NE(ScreenAfter("2X\rY\r2").find("CURRENT STATE OF THE TOGGLE IS: NOT INITIALIZED"),
            std::string::npos);
}

TEST_F(ToggleTest, NotOkayAsksAgainAndEndLeavesUnchanged) {
  const std::string before = Help();
  // N, an empty reply and YES all fail to confirm, as only a lone Y or y does; the input then ends
  // with nothing stored.
  for (const char* keys : {"21\rN\r", "21\r\r", "21\rYES\r", "2END\r", "2end\r"}) {
    auto fake = RunCopy(keys);
    EXPECT_TRUE(SameHelp(before, fake->files.Contents("HELP.DAT"))) << keys;
  }
  EXPECT_TRUE(MatchesGolden(ScreenAfter("21\rN\r"), "toggle.txt"));
  EXPECT_TRUE(MatchesGolden(ScreenAfter("2END\r"), "main_menu.txt"));
}

}  // namespace
}  // namespace checkbook::kelbrin
