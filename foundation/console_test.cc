/*
 * Runs Screen and its line writer against a scripted console and compares what reaches the
 * terminal. A test queues characters, navigation keys and empty polls, calls a step, then checks
 * the raw bytes, the text as a terminal would show it, or the tracked column. Once the script is
 * used up the console reports the end of input, which is how the nullopt paths are reached. Raw
 * bytes are compared where attributes or order matter, and rendered text where only the final
 * picture does.
 */
#include "foundation/console.h"

#include <gtest/gtest.h>

#include "foundation/fake_platform.h"
#include "foundation/golden_testing.h"
#include "foundation/progress_line.h"

namespace checkbook {
namespace {

class ConsoleTest : public testing::Test {
 protected:
  // screen_ keeps a reference to console_, so console_ has to stay declared first. The titles are
  // 28 characters each, the width the animation sweeps.
  ConsoleTest()
      : screen_(console_, {"\x1b[2J",
                           8,
                           {" CHECKBOOK & LEDGER SUITE   ", " FOR THE TERMINAL           ",
                            " YOUR ACCOUNTS, YOUR FILES  "}}) {}
  ScriptedConsole console_;
  Screen screen_;
};

TEST_F(ConsoleTest, ClearWithoutCodeOnlyEndsTheLine) {
  // Both screens write to the same console, but each counts its own column. The second Clear still
  // sends a line end although nothing stands on its line: the line end does not depend on the
  // column.
  Screen plain(console_, {"", 8, {}});
  plain.out().Text("abc");
  plain.Clear();
  EXPECT_EQ(console_.output(), "abc\r\n");
  screen_.Clear();
  EXPECT_EQ(console_.output(), "abc\r\n\r\n\x1b[2J");
}

TEST_F(ConsoleTest, HeadingDrawsTheTitlesInReverseFromColumn18) {
  screen_.out().Text("old text");
  screen_.Heading();
  EXPECT_TRUE(MatchesGolden(console_.ScreenText(), "heading.txt"));
  // The golden file holds the visible text, so the attributes are checked on raw bytes: reverse
  // starts after the 17 blanks and ends before the line end, leaving the margin plain.
  EXPECT_NE(console_.output().find(std::string(17, ' ') + kReverse +
                                   " CHECKBOOK & LEDGER SUITE   " + kNormal + "\r\n"),
            std::string::npos);
}

TEST_F(ConsoleTest, OutputLineModel) {
  // A number takes a sign place in front and a blank behind. Tab fills up to its column, does
  // nothing when already there, and moves to the next line when past it: 37 dashes leave column
  // 38, so Tab(35) wraps. Zones are 14 wide, starting at 1, 15, 29 and so on, and from column 72
  // the next one is on a new line. ScreenText drops trailing blanks, so that row's first line
  // looks empty.
  struct Case {
    const char* what;
    std::function<void(LineOutput&)> write;
    const char* screen;
  } cases[] = {
      {"number", [](LineOutput& o) { o.Number(8).Text("."); }, " 8 .\n"},
      {"negative number", [](LineOutput& o) { o.Number(-3).Text("|"); }, "-3 |\n"},
      {"tab ahead", [](LineOutput& o) { o.Text("ab").Tab(6).Text("x"); }, "ab   x\n"},
      {"tab behind", [](LineOutput& o) { o.Text(std::string(37, '-')).Tab(35).Text("x"); },
       "-------------------------------------\n                                  x\n"},
      {"tab here", [](LineOutput& o) { o.Text("abcd").Tab(5).Text("x"); }, "abcdx\n"},
      {"zone from 1", [](LineOutput& o) { o.NextZone().Text("x"); }, "              x\n"},
      {"zone at 15", [](LineOutput& o) { o.Tab(15).NextZone().Text("x"); },
       "                            x\n"},
      {"zone past 71", [](LineOutput& o) { o.Tab(72).NextZone().Text("x"); }, "\nx\n"},
      {"pattern then tab", [](LineOutput& o) { o.Pattern("$$####.##", {12.5}).Tab(12).Text("|"); },
       "   $12.50  |\n"},
      {"control moves nothing",
       [](LineOutput& o) { o.Control(kReverse).Text("a").Tab(3).Text("b"); }, "a b\n"},
  };
  for (const auto& c : cases) {
    ScriptedConsole console;
    // A fresh writer per case starts at column 1, and it is built without the blanking of control
    // bytes that Screen asks for.
    LineOutput out([&](std::string_view b) { console.Write(b); });
    c.write(out);
    EXPECT_EQ(console.ScreenText(), c.screen) << c.what;
  }
}

// Text read from a book (titles, names, payees) may hold any byte. On the
// screen a control byte is a blank, so no file can move the cursor, retitle
// the window or clear the screen; the column still counts it. The printer
// gets the bytes as they are.
TEST_F(ConsoleTest, ControlBytesInTextAreBlanksOnTheScreenOnly) {
  // The length of 20 is given because the text holds a zero byte that would otherwise cut it
  // short.
  const std::string hostile = std::string("A\x1b]0;T\aB\x1b[2J\r\nC\b\x7f\0D\xcd", 20);
  Screen screen(console_, {"\x1b[2J", 8, {hostile.substr(0, 28), " T2", " T3"}});
  screen.out().Text(hostile).Text("|");
  EXPECT_EQ(console_.output(), std::string("A ]0;T B [2J  C   D\xcd|"));
  // Twenty bytes and the bar make 21 columns, so the next is 22: a blanked byte counts like any
  // other. 0xCD is not a control byte and passes unchanged.
  EXPECT_EQ(screen.out().column(), 22);

  std::string printed;
  LineOutput printer([&](std::string_view b) { printed.append(b); });
  printer.Text(hostile);
  EXPECT_EQ(printed, hostile);

  ScriptedConsole heading_console;
  Screen heading(heading_console, {"\x1b[2J", 8, {hostile, hostile, hostile}});
  heading.Heading();
  heading_console.Type("x");
  ASSERT_EQ(heading.TitleAnimation(), 'x');
  // One round of the animation is 168 characters, 84 in normal and 84 in reverse, so 200 empty
  // polls take the title text through both passes.
  heading_console.Idle(200);
  heading_console.Type("y");
  ASSERT_EQ(heading.TitleAnimation(), 'y');
  std::string out = heading_console.output();
  // The screen's own sequences are removed first, then the cursor positions; a control byte still
  // left must have come from a title. The order matters, because the attribute sequences also
  // begin with ESC [ but do not end in 'f' and would fail the position check.
  for (const std::string& own :
       {std::string("\x1b[2J"), std::string(kReverse), std::string(kNormal), std::string("\r\n"),
        std::string(kSaveCursor), std::string(kRestoreCursor)}) {
    for (size_t at; (at = out.find(own)) != std::string::npos;) out.erase(at, own.size());
  }
  for (size_t at; (at = out.find("\x1b[")) != std::string::npos;) {
    size_t f = out.find('f', at);
    ASSERT_NE(f, std::string::npos);
    EXPECT_EQ(out.find_first_not_of("0123456789;", at + 2), f) << "a cursor position only";
    out.erase(at, f + 1 - at);
  }
  for (char c : out)
    EXPECT_GE(static_cast<unsigned char>(c), 32) << "a control byte reached the screen";
}

TEST_F(ConsoleTest, ProgressLineOverwritesItselfInPlace) {
  screen_.out().Text("WORKING ON CHECK # ==> ");
  {
    FixedClock clock;
    ProgressLine progress(screen_.out(), 8, 4, clock);
    for (int r : {3, 4, 12345, 17}) progress.Show("####", r);
  }
  // The first value backs over "==> "; a value too wide for the field runs on
  // to the right, and the next one backs up only the width from there.
  EXPECT_EQ(console_.ScreenText(), "WORKING ON CHECK # %1  17\n");
  EXPECT_EQ(screen_.out().column(), 26);
}

TEST_F(ConsoleTest, LineEntryEchoesAndTakesBackspaces) {
  // The script covers each case that adds nothing: the left-arrow sequence and \x01 are ignored,
  // \b takes back the X, and \x7f takes back the blank after C. The last blank stays in the
  // answer, though ScreenText trims it from the picture.
  console_.Type("  A\x1b[DBX\bC \x7f\x01 \r");
  std::optional<std::string> answer = screen_.LineEntry("ENTER NAME");
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, "  ABC ");
  EXPECT_EQ(console_.ScreenText(), "ENTER NAME?   ABC\n");
  EXPECT_EQ(screen_.out().column(), 1);
}

TEST_F(ConsoleTest, EmptyPromptAndEmptyAnswer) {
  console_.Type("\r");
  // Enter alone gives an empty string, which is not the same as nullopt for ended input.
  EXPECT_EQ(screen_.LineEntry(""), std::string());
  EXPECT_EQ(console_.output(), "? \r\n");
}

TEST_F(ConsoleTest, BlinkingCursorEchoesAfterTheMarkOrTheBlank) {
  // The expected text includes the mark that the caller is taken to have written; substr(1) drops
  // it, since this screen never sent it. One idle phase swaps the mark for a blank and a second
  // brings it back, and the echo lands behind whichever is showing.
  struct Case {
    int idle;
    const char* output;
  } cases[] = {
      {0, "_A"},
      {kBlinkPolls, "_\b A"},
      {2 * kBlinkPolls, "_\b \b_A"},
  };
  for (const auto& c : cases) {
    ScriptedConsole console;
    Screen screen(console, {"", 8, {}});
    console.Idle(c.idle);
    console.Type("A");
    EXPECT_EQ(screen.BlinkWait(Screen::BlinkStyle::kMarkWritten), 'A');
    EXPECT_EQ(console.output(), std::string(c.output).substr(1)) << c.idle;
    // The mark was not written through this screen, so its count starts at 1 and only the echoed A
    // moves it; the blink phases add nothing.
    EXPECT_EQ(screen.out().column(), 2);
  }
  ScriptedConsole console;
  Screen kelbrin(console, {"", 8, {}});
  console.Type("x");
  EXPECT_EQ(kelbrin.BlinkWait(Screen::BlinkStyle::kWritesMark), 'x');
  EXPECT_EQ(console.output(), "_x\r\n");
}

TEST_F(ConsoleTest, KeyAtTheFirstCharacterEndsTheAnimationAtOnce) {
  console_.Type("3");
  EXPECT_EQ(screen_.ChoicePrompt(), '3');
  // The keyboard is polled before each character is drawn, so a waiting key ends the animation
  // with no title character between save and restore.
  EXPECT_EQ(console_.output(), std::string(19, ' ') + kBlinkReverse + "ENTER YOUR CHOICE:" +
                                   kNormal + kSaveCursor + kNormal + kRestoreCursor);
}

// What follows the choice (a fatal message) is written behind the prompt, not
// over the title where the animation stopped.
TEST_F(ConsoleTest, AnimationPutsTheCursorBackBehindThePrompt) {
  screen_.out().Line("MENU").Line("");
  // Thirty characters take the animation into the second title row, well away from the prompt, so
  // a missing restore would show.
  console_.Idle(kAnimationPolls * 30);
  console_.Type("1");
  EXPECT_EQ(screen_.ChoicePrompt(), '1');
  EXPECT_EQ(console_.screen().row(), 3);
  // 19 blanks and the 18 characters of the prompt end at column 37. The terminal's column and the
  // writer's count must both say 38, or the next Tab would go wrong.
  EXPECT_EQ(console_.screen().column(), 38);
  EXPECT_EQ(screen_.out().column(), 38);
  EXPECT_TRUE(console_.screen().normal_attributes());
  screen_.out().Line("NEXT");
  EXPECT_NE(console_.ScreenText().find("\n" + std::string(19, ' ') + "ENTER YOUR CHOICE:NEXT\n"),
            std::string::npos)
      << console_.ScreenText();
}

TEST_F(ConsoleTest, AnimationWipesInNormalThenReverse) {
  // One character more than the 84 of the normal pass, so that the turn into reverse is reached.
  console_.Idle(kAnimationPolls * (28 * 3 + 1));
  console_.Type("E");
  EXPECT_EQ(screen_.TitleAnimation(), 'E');
  const std::string& out = console_.output();
  EXPECT_EQ(out.find(std::string(kSaveCursor) + kNormal + CursorPosition(1, 18) + " "), 0u);
  // The reverse pass starts in the cell where the normal one stopped, title column 28 at screen
  // column 45, so that cell is drawn twice in a row with the attribute change between.
  std::string last_normal = CursorPosition(3, 45) + " ";
  std::string first_reverse = std::string(kReverse) + CursorPosition(3, 45) + " ";
  EXPECT_NE(out.find(last_normal + first_reverse), std::string::npos);
  // A key after 85 characters: the 85th was the first one in reverse video.
  std::string end = CursorPosition(3, 45) + " " + kRestoreCursor;
  EXPECT_EQ(out.rfind(end), out.size() - end.size());
}

TEST_F(ConsoleTest, LingerKeepsTheKeyForTheNextWait) {
  // The pause must not use up the key, and WaitKey then has to find it although the script is
  // empty.
  console_.Type("x");
  screen_.Linger(1000);
  EXPECT_EQ(screen_.WaitKey(), 'x');
  screen_.Linger(1000);  // input has ended: kept too, and said by the next wait
  EXPECT_EQ(screen_.WaitKey(), std::nullopt);
}

TEST_F(ConsoleTest, EscapeSequenceIsOneKey) {
  // The literal is split before the 3 because a hex escape takes as many hex digits as follow, and
  // "\x1b3" would be one character.
  console_.Type(
      "\x1b[A1\x1bOP2\x1b"
      "3");
  EXPECT_EQ(screen_.WaitKey(), kEscape);
  EXPECT_EQ(screen_.WaitKey(), '1');
  EXPECT_EQ(screen_.WaitKey(), kEscape);
  EXPECT_EQ(screen_.WaitKey(), '2');
  EXPECT_EQ(screen_.WaitKey(), kEscape);  // a lone ESC, and the key after it kept
  EXPECT_EQ(screen_.WaitKey(), '3');
  EXPECT_EQ(screen_.WaitKey(), std::nullopt);
}

TEST_F(ConsoleTest, ReadKeyTellsNavigationKeysApart) {
  console_.Press(NavKey::kUp);
  console_.Type("1\x1bOP\x1b[5~\x1b[200~2\x1b");
  // ESC ESC [ B must give a lone ESC and then Down, so the held ESC has to be able to open a
  // sequence. In ESC [ [ A the second '[' must not be taken as the final byte, or the A would be
  // read as typed.
  console_.Type("3\x1b\x1b[B\x1b[[A");
  console_.Press(NavKey::kDelete);
  EXPECT_TRUE(screen_.ReadKey(0).is(NavKey::kUp));
  EXPECT_TRUE(screen_.ReadKey(0).is('1'));
  EXPECT_TRUE(screen_.ReadKey(0).is(NavKey::kF1));
  EXPECT_TRUE(screen_.ReadKey(0).is(NavKey::kPageUp));
  EXPECT_TRUE(screen_.ReadKey(0).is(kEscape)) << "a sequence of no key: one ESC";
  EXPECT_TRUE(screen_.ReadKey(0).is('2'));
  EXPECT_TRUE(screen_.ReadKey(0).is(kEscape)) << "a lone ESC";
  EXPECT_TRUE(screen_.ReadKey(0).is('3'));
  EXPECT_TRUE(screen_.ReadKey(0).is(kEscape)) << "a lone ESC before a sequence";
  EXPECT_TRUE(screen_.ReadKey(0).is(NavKey::kDown));
  EXPECT_TRUE(screen_.ReadKey(0).is(NavKey::kF1)) << "the Linux console's F1";
  EXPECT_TRUE(screen_.ReadKey(0).is(NavKey::kDelete));
  EXPECT_TRUE(screen_.ReadKey(0).is_end());
}

TEST_F(ConsoleTest, EveryOtherStepReadsANavigationKeyAsEscape) {
  // The loop relies on the navigation keys from kUp to kF12 having consecutive values. The x after
  // each key shows that no byte of its sequence is left over as typed text.
  for (int k = static_cast<int>(NavKey::kUp); k <= static_cast<int>(NavKey::kF12); ++k) {
    console_.Press(static_cast<NavKey>(k));
    console_.Type("x");
  }
  for (int k = static_cast<int>(NavKey::kUp); k <= static_cast<int>(NavKey::kF12); ++k) {
    EXPECT_EQ(screen_.WaitKey(), kEscape) << k;
    EXPECT_EQ(screen_.WaitKey(), 'x') << k;
  }
  console_.Press(NavKey::kLeft);
  console_.Type("ab");
  console_.Press(NavKey::kDelete);
  console_.Type("\r");
  // Neither key edits the line: cursor left does not move within it, and Delete removes nothing.
  EXPECT_EQ(screen_.LineEntry("WHAT"), "ab");
}

TEST_F(ConsoleTest, LingerKeepsANavigationKey) {
  console_.Press(NavKey::kPageDown);
  console_.Press(NavKey::kHome);
  // The pause ends at the first key and leaves Home in the script for the second one. The kept key
  // is stored as a navigation key, so it depends on the reader whether it shows as itself or as
  // ESC.
  screen_.Linger(1000);
  EXPECT_TRUE(screen_.ReadKey(0).is(NavKey::kPageDown));
  screen_.Linger(1000);
  EXPECT_EQ(screen_.WaitKey(), kEscape) << "to WaitKey a kept key is ESC as ever";
  console_.Type("z");
  auto key = screen_.WaitAnyKey();
  ASSERT_TRUE(key);
  EXPECT_TRUE(key->is('z'));
  EXPECT_EQ(screen_.WaitAnyKey(), std::nullopt);
}

TEST_F(ConsoleTest, MenuFrame) {
  screen_.MenuFrame(62, 10, {"1. FIRST LINE", "E. EXIT"});
  EXPECT_TRUE(MatchesGolden(console_.ScreenText(), "menu_frame.txt"));
}

TEST_F(ConsoleTest, ScreenOrPrinterAsksUntilOneOrTwo) {
  // Five answers, of which only the last is accepted: 3 and 0 are out of range, and the empty line
  // and the word do not have the value 1 or 2.
  console_.Type("3\r0\r\rPRINTER\r2\r");
  EXPECT_EQ(screen_.ScreenOrPrinter(false), 2);
  std::string asked = "OUTPUT TO 1) SCREEN OR 2) PRINTER? ";
  // The empty answer leaves the prompt's final blank at the end of its row, where ScreenText trims
  // it, hence the shortened copy.
  EXPECT_EQ(console_.ScreenText(), asked + "3\n" + asked + "0\n" +
                                       asked.substr(0, asked.size() - 1) + "\n" + asked +
                                       "PRINTER\n" + asked + "2\n");
  ScriptedConsole console;
  Screen reports(console, {"\x1b[2J", 8, {}});
  console.Type("1\r");
  EXPECT_EQ(reports.ScreenOrPrinter(true), 1);
  // With clear_each the line end and clear code come before the first asking too, not just before
  // repeats.
  EXPECT_EQ(console.output().find("\r\n\x1b[2JOUTPUT TO"), 0u);
}

TEST_F(ConsoleTest, ReturnToChecks) {
  RecordingStarter starter;
  screen_.out().Text("x");
  EXPECT_EQ(screen_.ReturnToChecks(starter, true), 0);
  EXPECT_EQ(console_.ScreenText(),
            std::string(8, '\n') + std::string(19, ' ') + "LOADING MAIN MENU\n");
  // Two line ends follow the x: one from normal_first and one from Clear. The clear then wipes the
  // x, so the rendered text begins with the eight empty lines.
  EXPECT_EQ(console_.output().find(std::string("x") + kNormal + "\r\n\r\n\x1b[2J"), 0u);
  EXPECT_EQ(starter.started(), std::vector<std::string>{"CHECKS"});
}

TEST_F(ConsoleTest, EndOfInputEndsEveryWait) {
  EXPECT_EQ(screen_.WaitKey(), std::nullopt);
  EXPECT_EQ(screen_.LineEntry("X"), std::nullopt);
  EXPECT_EQ(screen_.BlinkWait(Screen::BlinkStyle::kWritesMark), std::nullopt);
  EXPECT_EQ(screen_.ChoicePrompt(), std::nullopt);
  EXPECT_EQ(screen_.ScreenOrPrinter(true), std::nullopt);
  console_.Type("AB");
  // A half-typed line is discarded when input ends; the caller gets nullopt, not "AB".
  EXPECT_EQ(screen_.LineEntry("X"), std::nullopt);  // no Enter came
}

}  // namespace
}  // namespace checkbook
