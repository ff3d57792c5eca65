/*
 * Feeds byte strings to a ScreenGrid and checks the cursor, the attributes and the text that
 * result. The repaint test goes round in full: it draws one grid's Repaint() output over a second
 * grid with other content and expects the two to match.
 */
#include "foundation/screen_grid.h"

#include <gtest/gtest.h>

#include <string>

namespace checkbook {
namespace {

// "\0337" and "\0338" are ESC 7 and ESC 8, save and restore the cursor.

TEST(ScreenGridTest, CursorAndAttributes) {
  struct Case {
    const char* what;
    std::string bytes;
    // Counted from 1, as row() and column() report them; column 81 therefore means that the 80th
    // cell is filled and the wrap is still waiting.
    int row, column;
    bool normal;
  } cases[] = {
      {"text moves the cursor", "ab\r\ncd", 2, 3, true},
      {"reverse stays on", "\x1b[0;7mX", 1, 2, false},
      {"normal ends it", "\x1b[5;7mX\x1b[0m", 1, 2, true},
      {"an empty SGR is normal", "\x1b[7m\x1b[m", 1, 1, true},
      {"27 ends reverse alone", "\x1b[7m\x1b[27m", 1, 1, true},
      {"25 leaves reverse on", "\x1b[5;7m\x1b[25m", 1, 1, false},
      {"position", "\x1b[5;10fX", 5, 11, true},
      {"save and restore", "\x1b[3;4f\0337\x1b[7m\x1b[1;1fABC\0338", 3, 4, true},
      {"restore brings the saved attributes", "\x1b[7m\0337\x1b[0m\0338", 1, 1, false},
      {"clear homes and keeps the attributes", "xy\x1b[7m\x1b[2J", 1, 1, false},
      {"the last column waits to wrap", std::string(80, '-'), 1, 81, true},
      {"and wraps on the next character", std::string(81, '-'), 2, 2, true},
      {"forward", "ab\x1b[5C", 1, 8, true},
      {"forward one when not told", "ab\x1b[C", 1, 4, true},
      {"forward stops at the last column", "ab\x1b[99C", 1, 80, true},
  };
  for (const Case& c : cases) {
    ScreenGrid grid;
    grid.Feed(c.bytes);
    EXPECT_EQ(grid.row(), c.row) << c.what;
    EXPECT_EQ(grid.column(), c.column) << c.what;
    EXPECT_EQ(grid.normal_attributes(), c.normal) << c.what;
  }
}

TEST(ScreenGridTest, ASmallerScreenWrapsAndScrollsAtItsSize) {
  ScreenGrid grid(3, 10);
  grid.Feed("0123456789abc\r\nline 2\r\nline 3");
  EXPECT_EQ(grid.Text(), "abc\nline 2\nline 3\n");
  EXPECT_EQ(grid.History(), "0123456789\nabc\nline 2\nline 3\n");
  grid.set_keep_history(false);
  // This scrolls "abc" off unrecorded, while the digits kept earlier remain.
  grid.Feed("\r\nline 4");
  EXPECT_EQ(grid.History(), "0123456789\nline 2\nline 3\nline 4\n") << "nothing more kept";
}

// A repaint fed to a screen showing anything else gives back the same screen:
// cells, attributes, cursor, saved cursor and the pending wrap.
TEST(ScreenGridTest, RepaintDrawsTheSameScreenOverAnything) {
  // Among these are a saved cursor away from the current one, a full last row with its wrap
  // waiting, blanks visible only through reverse, and attributes still on at the end.
  const std::string screens[] = {
      "",
      "\x1b[2J\x1b[0;7m TITLE \x1b[0m\r\n\xC9\xCD\xBB menu\r\n\x1b[5;7mCHOICE:\x1b[0m",
      "\x1b[3;5f\0337\x1b[1;1f\x1b[0;7mwiped\x1b[10;20f",
      "\x1b[25;1f" + std::string(80, '#'),
      "\x1b[0;7m" + std::string(30, ' ') + "\x1b[0m",
      "\x1b[4;7m\x1b[24;70freverse on at the end",
  };
  for (const std::string& bytes : screens) {
    ScreenGrid shown;
    shown.Feed(bytes);
    ScreenGrid other;
    // Leaves blink and reverse on, a different saved cursor and a waiting wrap in the bottom
    // corner, all of which the repaint must override.
    other.Feed("\x1b[5;7mgarbage\x1b[12;40fmore\0337\x1b[25;80fX");
    other.Feed(shown.Repaint());
    EXPECT_EQ(other.Text(), shown.Text()) << bytes;
    // Text() shows no attributes, so comparing the repaint bytes is what checks them, along with
    // the saved cursor.
    EXPECT_EQ(other.Repaint(), shown.Repaint()) << bytes;
    EXPECT_EQ(other.row(), shown.row()) << bytes;
    EXPECT_EQ(other.column(), shown.column()) << bytes;
    // The next character lands on both in the same place.
    shown.Feed("\0338Z!");
    other.Feed("\0338Z!");
    EXPECT_EQ(other.Text(), shown.Text()) << bytes;
  }
}

}  // namespace
}  // namespace checkbook
