#include "foundation/progress_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "foundation/console.h"
#include "foundation/edit_pattern.h"
#include "foundation/fake_platform.h"
#include "foundation/screen_grid.h"

namespace checkbook {
namespace {

// Every value drawn, as a progress line always did before it was paced.
void DrawEvery(LineOutput& out, char backspace, int width, std::string_view value) {
  out.Control(std::string(static_cast<size_t>(width), backspace));
  out.set_column(std::max(1, out.column() - width));
  out.Text(value);
}

// What a screen shows after `bytes`, the lines scrolled off included.
std::string Rendered(const std::string& bytes) {
  ScreenGrid grid;
  grid.Feed(bytes);
  return grid.History() + "cursor " + std::to_string(grid.row()) + "," +
         std::to_string(grid.column()) + "\n";
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Output {
  std::string bytes;
  LineOutput out{[this](std::string_view b) { bytes.append(b); }};
  FixedClock clock;
};

TEST(ProgressLineTest, TimeStandingStillShowsTheFirstValueAndTheLast) {
  Output paced, every;
  paced.out.Text("RECORD ==> ");
  every.out.Text("RECORD ==> ");
  {
    ProgressLine progress(paced.out, 8, 4, paced.clock);
    for (int j = 1; j <= 9999; ++j) {
      progress.Show("####", j);
      DrawEvery(every.out, 8, 4, FormatEditPatternIntegers("####", {j}));
    }
    EXPECT_EQ(paced.bytes, "RECORD ==> \b\b\b\b   1");
  }
  EXPECT_EQ(paced.bytes, "RECORD ==> \b\b\b\b   1\b\b\b\b9999");
  EXPECT_EQ(Rendered(paced.bytes), Rendered(every.bytes));
  EXPECT_EQ(paced.out.column(), every.out.column());
}

TEST(ProgressLineTest, AValueShowsOnceThePaceHasPassed) {
  Output run;
  run.out.Text("CHECKS        ");
  ProgressLine progress(run.out, 8, 4, run.clock);
  progress.Show("####", 1);
  run.clock.Advance(ProgressLine::kPaceMs - 1);
  progress.Show("####", 2);
  EXPECT_EQ(run.bytes, "CHECKS        \b\b\b\b   1");
  run.clock.Advance(1);
  progress.Show("####", 3);
  EXPECT_EQ(run.bytes, "CHECKS        \b\b\b\b   1\b\b\b\b   3");
}

TEST(ProgressLineTest, AboutThirtyRedrawsASecond) {
  Output run;
  run.clock.set_step_ms(1);  // a value every millisecond
  {
    ProgressLine progress(run.out, 8, 5, run.clock);
    run.out.Text("     ");
    for (int r = 1; r <= 3000; ++r) progress.Show("#####", r);
  }
  // Three seconds: the first value, one each 33 ms, and the last.
  const size_t drawn = Count(run.bytes, "\b\b\b\b\b");
  EXPECT_GE(drawn, 3000 / ProgressLine::kPaceMs);
  EXPECT_LE(drawn, 3000 / ProgressLine::kPaceMs + 2);
  EXPECT_EQ(run.bytes.substr(run.bytes.size() - 10), "\b\b\b\b\b 3000");
}

// The value waiting lands before whatever comes next: any item, a cursor
// move, another progress line, a wait for a key; the progress line's end is
// shown above.
TEST(ProgressLineTest, TheLastValueLandsBeforeAnythingElse) {
  struct Case {
    const char* what;
    std::function<void(Screen&, FixedClock&)> next;
    const char* after;  // what follows the last value
    const char* then;   // and the next value, drawn at once
  } cases[] = {
      // At the first column the backspaces would go nowhere.
      {"a line end", [](Screen& s, FixedClock&) { s.out().EndLine(); }, "\r\n", "16"},
      {"a text", [](Screen& s, FixedClock&) { s.out().Text("DONE"); }, "DONE", "\b\b16"},
      {"a control sequence", [](Screen& s, FixedClock&) { s.out().Control(kNormal); }, kNormal,
       "\b\b16"},
      {"a tab", [](Screen& s, FixedClock&) { s.out().Tab(20).Text("|"); }, "        |", "\b\b16"},
      {"a cursor move", [](Screen& s, FixedClock&) { s.out().set_column(12); }, "", "\b\b16"},
      {"a wait for a key", [](Screen& s, FixedClock&) { (void)s.Poll(0); }, "", "\b\b16"},
      {"another progress line",
       [](Screen& s, FixedClock& clock) { ProgressLine(s.out(), 8, 2, clock).Show("##", 7); },
       "\b\b 7", "\b\b16"},
  };
  for (const Case& c : cases) {
    ScriptedConsole console;
    Screen screen(console, {});
    FixedClock clock;
    screen.out().Text("PASS ==>   ");
    ProgressLine progress(screen.out(), 8, 2, clock);
    for (int pass = 1; pass <= 15; ++pass) progress.Show("##", pass);
    c.next(screen, clock);
    EXPECT_EQ(console.output(), std::string("PASS ==>   \b\b 1\b\b15") + c.after) << c.what;
    progress.Show("##", 16);
    EXPECT_EQ(console.output(), std::string("PASS ==>   \b\b 1\b\b15") + c.after + c.then)
        << c.what;
  }
}

// Where the cursor cannot be followed every value is drawn at once, as it
// always was: values with control bytes, another backspace code, and a line
// that has already wrapped.
TEST(ProgressLineTest, ValuesWhoseCursorCannotBeFollowedAreDrawnEveryOne) {
  struct Case {
    const char* what;
    std::string before;
    char backspace;
    std::vector<std::string> values;
  } cases[] = {
      {"control bytes", "CREATING LINKS       ", 8, {"A\rB\n", "\x1b[2J", "\aXY\t"}},
      {"after a wrapped line", std::string(85, '.'), 8, {"0001", "0002", "0003"}},
      {"another backspace code", "CHECKS        ", 0x1d, {"   1", "   2", "   3"}},
      {"the delete code", "CHECKS        ", 127, {"   1", "   2", "   3"}},
  };
  for (const Case& c : cases) {
    Output paced;
    paced.out.Text(c.before);
    std::string expected = c.before;
    {
      ProgressLine progress(paced.out, c.backspace, 4, paced.clock);
      for (const std::string& v : c.values) {
        progress.Show(v);
        expected += std::string(4, c.backspace) + v;
      }
      EXPECT_EQ(paced.bytes, expected) << c.what;
    }
    EXPECT_EQ(paced.bytes, expected) << c.what;
  }
}

// Values that do not overwrite the last cell for cell wait too: counters
// wider than their field, narrower texts, a counter at the last column. The
// first goes out at once; the screen ends as if each had been drawn.
TEST(ProgressLineTest, ValuesNotInPlaceWaitAndEndAsDrawn) {
  struct Case {
    const char* what;
    std::string before;
    std::vector<std::string> values;
  } cases[] = {
      {"overflowing counters", "WORKING ", {"%10000", "%10001", "%10002"}},
      {"narrower texts", "CREATING LINKS       ", {"AB", "C", "D"}},
      {"at the last column", std::string(80, '.'), {"0001", "0002", "0003"}},
      {"from the first column", "", {"0001", "0002", "0003"}},
  };
  for (const Case& c : cases) {
    Output paced, every;
    paced.out.Text(c.before);
    every.out.Text(c.before);
    std::string first;
    {
      ProgressLine progress(paced.out, 8, 4, paced.clock);
      for (const std::string& v : c.values) {
        progress.Show(v);
        DrawEvery(every.out, 8, 4, v);
        if (first.empty()) first = paced.bytes;
      }
    }
    EXPECT_EQ(Rendered(first), Rendered(c.before + "\b\b\b\b" + c.values[0])) << c.what;
    EXPECT_EQ(Rendered(paced.bytes), Rendered(every.bytes)) << c.what;
    EXPECT_EQ(paced.out.column(), every.out.column()) << c.what;
  }
}

// What a counter wider than its field sends: REBUILD's scan (a record number
// and four counts, the first of which outgrows its field) and a record number
// past 9,999, from the first column and from further in, each value two
// columns right of the last, so that the line creeps on, wraps and scrolls.
// The terminal gets a fourth of the bytes or less, and the screen, the lines
// scrolled off included, ends as if every value had been drawn: on the
// 80-column screen, and also on a wider terminal, where the paced output still
// breaks its lines at 80 columns as the drawing on the 80-column screen does.
TEST(ProgressLineTest, ACreepingCounterEndsAsDrawnFromAFewBytes) {
  struct Case {
    const char* what;
    std::string before, pattern;
    int first, last;
    int step_ms;
  } cases[] = {
      {"the scan", "", "#####  #### #### #### ####", 9000, 32767, 0},
      {"the scan, a value a millisecond", "", "#####  #### #### #### ####", 9000, 32767, 1},
      {"a record number", std::string(9, ' '), "####", 2, 32767, 0},
      {"a record number after a text", "WORKING ON CHECK # ==> ", "####", 3, 32767, 1},
      {"an odd start", std::string(26, ' '), "####", 9000, 32767, 0},
      // Each value's first cells stay alike for a run of values; then the
      // step grows, or the cells change within it.
      {"a counter gaining a digit", std::string(7, ' '), "####", 98000, 101500, 0},
      {"a negative counter", std::string(12, ' '), "#####", -205000, -185000, 0},
  };
  for (const Case& c : cases) {
    Output paced, every;
    paced.clock.set_step_ms(c.step_ms);
    paced.out.Text(c.before);
    every.out.Text(c.before);
    const int width = static_cast<int>(std::string_view(c.pattern).size());
    {
      ProgressLine progress(paced.out, 8, width, paced.clock);
      for (int r = c.first; r <= c.last; ++r) {
        const int count = r / 2 + 4000;
        if (width > 4) {
          progress.Show(c.pattern, {r, count, 2, 3, 4});
          DrawEvery(every.out, 8, width, FormatEditPatternIntegers(c.pattern, {r, count, 2, 3, 4}));
        } else {
          progress.Show(c.pattern, r);
          DrawEvery(every.out, 8, width, FormatEditPatternIntegers(c.pattern, {r}));
        }
      }
    }
    paced.out.Text("END");
    every.out.Text("END");
    EXPECT_EQ(Rendered(paced.bytes), Rendered(every.bytes)) << c.what;
    EXPECT_EQ(paced.out.column(), every.out.column()) << c.what;
    // Each line scrolled off still goes out once.
    EXPECT_LT(paced.bytes.size() * 4, every.bytes.size()) << c.what;
    ScreenGrid wide(25, 132);
    wide.Feed(paced.bytes);
    ScreenGrid narrow;
    narrow.Feed(every.bytes);
    EXPECT_EQ(wide.History(), narrow.History()) << c.what;
  }
}

// Whatever a progress line is given, among whatever else is written, the
// screen ends as if every value had been drawn: random counters and texts of
// every width, control bytes, lines long enough to wrap and scroll, other
// output in between (that keeps the column the line output counts), with time
// standing still, creeping or leaping.
TEST(ProgressLineTest, TheScreenEndsAsIfEveryValueHadBeenDrawn) {
  std::mt19937 rng(1987);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 1000; ++round) {
    Output paced, every;
    paced.clock.set_step_ms(pick(3) == 0 ? 0 : pick(40));
    const int width = 1 + pick(26);
    const char backspace = pick(8) ? 8 : 0x1d;
    const std::string start(static_cast<size_t>(pick(90)), 'x');
    paced.out.Text(start);
    every.out.Text(start);
    {
      ProgressLine progress(paced.out, backspace, width, paced.clock);
      for (int step = 0, steps = pick(300); step < steps; ++step) {
        const int what = pick(100);
        std::string value;
        if (what < 40) {
          // A counter given to the progress line as a pattern and its values.
          std::string pattern(static_cast<size_t>(pick(width)), pick(20) ? '=' : '\n');
          pattern.append(static_cast<size_t>(width) - pattern.size(), '#');
          const int v = pick(3) ? pick(100) : pick(2000000) - 1000000;
          progress.Show(pattern, {v, v});
          DrawEvery(every.out, backspace, width, FormatEditPatternIntegers(pattern, {v, v}));
          continue;
        }
        if (what < 80) {
          value = FormatEditPatternIntegers(std::string(static_cast<size_t>(width), '#'),
                                            {pick(3) ? pick(100) : pick(2000000) - 1000000});
        } else if (what < 95) {
          const std::string alphabet = pick(4) ? "ab " : "ab \r\n\b\x1b[J\xc4\x9b";
          for (int k = pick(width + 3); k > 0; --k) {
            value += alphabet[static_cast<size_t>(pick(static_cast<int>(alphabet.size())))];
          }
        } else {
          const int tab = pick(90);
          for (LineOutput* out : {&paced.out, &every.out}) {
            if (what == 95) out->EndLine();
            if (what == 96) out->Text("--");
            if (what == 97) out->Control(kBlinkReverse);
            if (what >= 98) out->Tab(tab);
          }
          continue;
        }
        progress.Show(value);
        DrawEvery(every.out, backspace, width, value);
      }
    }
    paced.out.Text("END");
    every.out.Text("END");
    ASSERT_EQ(Rendered(paced.bytes), Rendered(every.bytes))
        << "round " << round << ", width " << width << ", bytes "
        << testing::PrintToString(paced.bytes);
    ASSERT_EQ(paced.out.column(), every.out.column()) << "round " << round;
  }
}

}  // namespace
}  // namespace checkbook
