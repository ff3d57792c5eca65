/*
 * Checks the two menus from outside: which keys and answers they take, what is shown afterwards,
 * what the run returns, and that codes changed on the codes screen take effect in the same run.
 * MenuBytes records the output of a run without keys, and the key tests build their expected bytes
 * from it, so they do not depend on the menu's wording. Where several inputs are tried in a loop,
 * each has its own FakePlatform, so no output carries over.
 */
#include "kelbrin/kelbrin.h"

#include <gtest/gtest.h>

#include "foundation/fake_faults.h"
#include "kelbrin/kelbrin_testing.h"

namespace checkbook::kelbrin {
namespace {

constexpr char kClear[] = "\r\n\x1b[2J";  // a fresh book's clear-screen code after a line end

class MenuTest : public KelbrinTest {
 protected:
  // The bytes of the main menu up to its blinking cursor.
  std::string MenuBytes() {
    // With no keys typed the run ends at the first wait, which cuts the output off at the cursor.
    // A separate platform keeps these bytes out of the fixture's console.
    FakePlatform fake;
    fake.files.SetContents("HELP.DAT", Help());
    EXPECT_EQ(kelbrin::Run(fake.platform), 0);
    return fake.console.output();
  }
};

TEST_F(MenuTest, MainMenu) {
  EXPECT_EQ(RunWith(""), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "main_menu.txt"));
  EXPECT_TRUE(fake_.starter.started().empty());
}

TEST_F(MenuTest, KeysThatChooseNothingShowTheMainMenuAgain) {
  const std::string menu = MenuBytes();
  struct Case {
    const char* key;
    const char* echo;  // Enter is not echoed
  } cases[] = {{"0", "0"}, {"A", "A"}, {"\r", ""}, {" ", " "}, {"-", "-"}};
  for (const auto& c : cases) {
    FakePlatform fake;
    fake.files.SetContents("HELP.DAT", Help());
    fake.console.Type(c.key);
    EXPECT_EQ(kelbrin::Run(fake.platform), 0) << c.echo;
    // For key 0 this is the menu, the echoed 0, a line end, a second line end with the
    // clear-screen code, and the menu again.
    EXPECT_EQ(fake.console.output(), menu + c.echo + "\r\n" + kClear + menu) << "key " << c.echo;
    EXPECT_EQ(fake.files.Contents("HELP.DAT"), Help()) << c.echo;
  }
}

TEST_F(MenuTest, EAndeLeaveToTheOperatingSystem) {
  const std::string menu = MenuBytes();
  for (const char* key : {"E", "e"}) {
    FakePlatform fake;
    fake.files.SetContents("HELP.DAT", Help());
    fake.console.Type(std::string(key) + "1");  // nothing after E is read
    EXPECT_EQ(kelbrin::Run(fake.platform), 0) << key;
    EXPECT_EQ(fake.console.output(), menu + key + "\r\n" + kClear) << key;
    EXPECT_EQ(fake.console.ScreenText(), "") << key;
    EXPECT_TRUE(fake.starter.started().empty()) << key;
    // The 1 typed after E is still waiting in the script, which shows that reading stopped at E.
    EXPECT_FALSE(fake.console.script_done()) << key;
  }
}

TEST_F(MenuTest, NoHelpFile) {
  // The fixture has already written a HELP.DAT, so it has to go before the run.
  ASSERT_TRUE(fake_.files.Delete("HELP.DAT").ok());
  EXPECT_EQ(RunWith("E"), 1);
  EXPECT_EQ(Output(), MissingHelpMessage(fake_.files) + "\r\n");
  EXPECT_TRUE(fake_.files.Paths().empty()) << "no HELP.DAT is made";
}

TEST_F(MenuTest, EndOfFileFileMenu) {
  EXPECT_EQ(RunWith("1"), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "eof_menu.txt"));
}

// 1.5 is not a whole number and End is neither END nor end, so both show the second menu again.
TEST_F(MenuTest, EndOfFileFileMenuAnswers) {
  struct Case {
    const char* answer;
    const char* golden;  // the screen waiting after the answer
  } cases[] = {
      {"4\r", "eof_menu.txt"},    {"0\r", "eof_menu.txt"},    {"X\r", "eof_menu.txt"},
      {"\r", "eof_menu.txt"},     {"1.5\r", "eof_menu.txt"},  {"End\r", "eof_menu.txt"},
      {"END\r", "main_menu.txt"}, {"end\r", "main_menu.txt"}, {"E\r", "main_menu.txt"},
      {"e\r", "main_menu.txt"},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    fake.files.SetContents("HELP.DAT", Help());
    // The leading 1 opens the second menu and needs no Enter; the answer after it does.
    fake.console.Type(std::string("1") + c.answer);
    EXPECT_EQ(kelbrin::Run(fake.platform), 0);
    EXPECT_TRUE(MatchesGolden(fake.console.ScreenText(), c.golden)) << c.answer;
    EXPECT_EQ(fake.files.Contents("HELP.DAT"), Help()) << c.answer;
  }
}

TEST_F(MenuTest, NewClearScreenCodeIsUsedAtOnce) {
  // Choice 9: a clear-screen code of the single byte 12, then back to the menu.
  EXPECT_EQ(RunWith("9C1\r12\rE"), 0);
  EXPECT_NE(Output().find("E\r\n\r\n\x0c                 \x1b[0;7m"), std::string::npos)
      << "the main menu clears with the new code";
  // The record holds the count first and then the byte: 1, 12.
  EXPECT_EQ(Record(kCodesRecord).substr(0, 2), "\x01\x0c");
}

TEST_F(MenuTest, NewBackspaceCodeIsUsedAtOnce) {
  fake_.console.Type("9B127\r");
  // The idle time must come before the E that RunWith types, so that the cursor blinks while the
  // new code is already in force.
  fake_.console.Idle(1);  // one blink phase passes at the codes screen
  EXPECT_EQ(RunWith("E"), 0);
  // The last drawing of the codes screen is the one made after the change, so only its bytes are
  // searched.
  std::string after = Output().substr(Output().rfind("Edit <C>lear Screen"));
  EXPECT_NE(after.find("_\x7f "), std::string::npos) << "the cursor mark is taken back with 127";
}

TEST_F(MenuTest, FailedWriteIsShownAndTheMenuGoesOn) {
  FaultyFiles faulty(fake_.files);
  faulty.FailWriteOfRecord("HELP.DAT", 1);
  Platform p = fake_.WithFiles(faulty);
  const std::string before = Help();
  // Choice 4, value 1, new value .25: the write fails, and input ends at the pause below the
  // message.
  fake_.console.Type("41\r.25\r");
  EXPECT_EQ(kelbrin::Run(p), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "write_failure.txt"));
  EXPECT_TRUE(SameHelp(before, Help()));

  // The fault is still in place, so the write fails again; the extra Enter answers the pause.
  fake_.console.Type("41\r.25\r\r");
  EXPECT_EQ(kelbrin::Run(p), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "main_menu.txt")) << "a key after the failure: the main menu";
}

}  // namespace
}  // namespace checkbook::kelbrin
