/*
 * Drives the codes editor with typed keys, where the leading 9 opens it from the main menu. The
 * tests compare the screen, the raw console output or the bytes of HELP.DAT with what is expected.
 * Most edits run without a closing E, so finding them in the file also proves that they are
 * written at once.
 */
#include "kelbrin/codes.h"

#include <gtest/gtest.h>

#include "kelbrin/kelbrin_testing.h"

namespace checkbook::kelbrin {
namespace {

// Marks bytes 6 to 15, just behind the two codes, so that an edit reaching past byte 5 shows in
// the file comparisons.
class CodesTest : public KelbrinTest {
 protected:
  CodesTest() {
    std::string r7 = Record(kCodesRecord);
    r7.replace(6, 10, "KEEP THESE");
    SetRecord(kCodesRecord, r7);
  }
  // Byte 0 is the length of the clear code, bytes 1 to 4 hold the code and byte 5 is the
  // backspace.
  void SetCodes(const std::string& first6) {
    std::string r7 = Record(kCodesRecord);
    r7.replace(0, first6.size(), first6);
    SetRecord(kCodesRecord, r7);
  }
};

TEST_F(CodesTest, Screen) { EXPECT_TRUE(MatchesGolden(ScreenAfter("9"), "codes.txt")); }

TEST_F(CodesTest, LengthAbove4IsShownAs0AndClearsWithALineEndOnly) {
  // A length of 7 would run past the four code bytes into the backspace and the marked bytes.
  SetCodes(std::string("\x07\x1b[2J\x08", 6));
  auto fake = RunCopy("9");
  const std::string& out = fake->console.output();
  // Skips the echoed 9 and its line end, three characters, to keep only what was written after the
  // choice.
  std::string shown = out.substr(out.rfind("9\r\n") + 3);
  // The main menu clears with the code's four bytes (never the bytes behind
  // them); this screen with a line end only.
  EXPECT_EQ(shown,
            "\r\n\x1b[2J"
            "\r\n"
            "Length of Clear Screen is 0 \r\n"
            "   Clear Screen Codes are: \r\n"
            "The Backspace Character Code is:  8 \r\n"
            "\r\n"
            "Edit <C>lear Screen, <B>ackspace or <E>xit _");
}

// A shorter code leaves the old bytes behind it: 27 and 42 replace the first two, and 2J stays.
// The literals are split because a hex escape would take the following 2 as another digit, and the
// count of 6 keeps zero bytes inside the string.
TEST_F(CodesTest, ClearScreenCodeWritesItsBytesOnly) {
  struct Case {
    const char* keys;
    std::string first6;  // record 7 bytes 0-5 afterwards
  } cases[] = {
      {"C2\r27\r42\r", std::string("\x02\x1b\x2a"
                                   "2J\x08",
                                   6)},
      {"c1\r12\r", std::string("\x01\x0c[2J\x08", 6)},
      {"C4\r1\r2\r3\r4\r", std::string("\x04\x01\x02\x03\x04\x08", 6)},
      {"C0\r5\rx\r2\r0\r255\r", std::string("\x02\x00\xff"
                                            "2J\x08",
                                            6)},                  // 0 and 5 asked again
      {"C1\r256\r-1\r7.9\r", std::string("\x01\x07[2J\x08", 6)},  // so are 256 and -1
  };
  const std::string before = Help();
  for (const auto& c : cases) {
    auto fake = RunCopy(std::string("9") + c.keys);
    std::string want = before;
    PatchHelp(&want, kCodesRecord, 0, c.first6);
    EXPECT_TRUE(SameHelp(want, fake->files.Contents("HELP.DAT"))) << c.keys;
  }
}

TEST_F(CodesTest, LengthAskedAgainScreen) {
  EXPECT_TRUE(MatchesGolden(ScreenAfter("9C0\r5\r2\r27\r"), "codes_entry.txt"));
}

// An empty answer keeps the stored 8, whereas x counts as the number 0 and is stored. 300 is out
// of range, so the question comes again and takes 9.
TEST_F(CodesTest, BackspaceCode) {
  struct Case {
    const char* keys;
    char stored;
  } cases[] = {
      {"B8\r", 8}, {"b127\r", 127}, {"B\r", 8}, {"B0\r", 0}, {"Bx\r", 0}, {"B300\r9\r", 9},
  };
  const std::string before = Help();
  for (const auto& c : cases) {
    auto fake = RunCopy(std::string("9") + c.keys);
    std::string want = before;
    PatchHelp(&want, kCodesRecord, 5, std::string(1, c.stored));
    EXPECT_TRUE(SameHelp(want, fake->files.Contents("HELP.DAT"))) << c.keys;
  }
}

TEST_F(CodesTest, ChangesAreShownAtOnce) {
  EXPECT_TRUE(MatchesGolden(ScreenAfter("9C1\r12\rB127\r"), "codes_changed.txt"));
}

// Keys that choose nothing must leave both the screen and the file as they were.
TEST_F(CodesTest, OtherKeysShowTheScreenAgainAndELeaves) {
  const std::string before = Help();
  for (const char* key : {"x", "\r", "1", "D"}) {
    auto fake = RunCopy(std::string("9") + key);
    EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "codes.txt")) << key;
    EXPECT_TRUE(SameHelp(before, fake->files.Contents("HELP.DAT"))) << key;
  }
  for (const char* key : {"E", "e"}) {
    auto fake = RunCopy(std::string("9") + key);
    EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "main_menu.txt")) << key;
    EXPECT_TRUE(SameHelp(before, fake->files.Contents("HELP.DAT"))) << key;
  }
}

TEST_F(CodesTest, OtherProgramsReadTheNewCodes) {
  // Types 27 and 99, which are 0x1b and 0x63, then 127 for the backspace.
  auto fake = RunCopy("9C2\r27\r99\rB127\rE");
  StartupSettings s;
  // Reads the saved file through the startup code with another program's id, so the test covers
  // the stored layout and not just this editor's view of it.
  ASSERT_TRUE(ReadStartupSettings(fake->files, ProgramId::kReports, &s).ok());
  EXPECT_EQ(s.clear_code, "\x1b\x63");
  EXPECT_EQ(s.backspace, 127);
}

}  // namespace
}  // namespace checkbook::kelbrin
