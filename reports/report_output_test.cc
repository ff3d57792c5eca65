/*
 * Checks how report output is chosen, paged and ended, with fakes standing in for the console and
 * the printer. Keys are typed ahead in one string: Choose takes the first of them and later pauses
 * use what is left, so their order is the order of the waits. Printed text is compared only after
 * Finish, while screen text can be read at once. The line counter ties the paging tests together,
 * deciding when the screen pauses and how many blanks end a page.
 */
#include "reports/report_output.h"

#include <gtest/gtest.h>

#include "foundation/amount_testing.h"
#include "foundation/fake_platform.h"
#include "reports/reports_testing.h"

namespace checkbook::reports {
namespace {

class ReportOutputTest : public testing::Test {
 protected:
  ReportOutputTest()
      : screen_(fake_.console, ScreenSetup{"\x1b[2J", 8, {}}), out_(screen_, fake_.printer) {}

  // Choose with `keys` typed (and whatever follows for later waits).
  void ChooseWith(const std::string& keys) {
    fake_.console.Type(keys);
    ASSERT_TRUE(out_.Choose());
  }
  std::string Printed() {
    return fake_.printer.jobs().empty() ? "" : PrinterText(fake_.printer.jobs().back());
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) {
      lines.push_back(text.substr(at, nl - at));
    }
    return lines;
  }

  // Members are built in this order, which the constructor relies on: the screen takes the console
  // of fake_, and out_ takes the screen and the printer.
  FakePlatform fake_;
  Screen screen_;
  ReportOutput out_;
};

CheckEntry SampleEntry() {
  CheckEntry e;
  e.set_kind("C ");
  e.set_check_number("00101");
  e.set_date("021087");
  e.set_payee("CITY PROPERTIES");
  e.set_amount(Exactly(650));
  e.set_ledger_account("3000");
  e.set_description("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  e.set_reconcile_mark("X ");
  e.set_account("   123");
  return e;
}

TEST_F(ReportOutputTest, ScreenPauseAfter22CountedLinesThenEvery23) {
  // The 1 picks the screen, and the three Enters after it answer the three pauses the loop runs
  // into.
  ChooseWith("1\r\r\r\r");
  for (int i = 1; i <= 70; ++i) {
    ASSERT_TRUE(out_.Count());
    out_.device().Line("L" + std::to_string(i));
  }
  // The line written after each pause.
  std::vector<int> after;
  const std::string& o = fake_.console.output();
  const std::string pause = "<ENTER> TO CONTINUE _";
  for (size_t at = 0; (at = o.find(pause, at)) != std::string::npos; at += pause.size()) {
    size_t line = o.find('L', at + pause.size());
    after.push_back(std::stoi(o.substr(line + 1)));
  }
  // A pause sets the counter back to 1, and the line after it is not counted. L23 therefore leaves
  // it at 1, L24 to L45 raise it to 23, and the next call pauses ahead of L46.
  EXPECT_EQ(after, (std::vector<int>{23, 46, 69}));
  EXPECT_EQ(out_.lines(), 2);  // L69 uncounted, L70 counted
}

TEST_F(ReportOutputTest, PrinterPagesHoldTwoBlank61CountedAndThreeBlankLines) {
  ChooseWith("2\rN\r");
  for (int i = 1; i <= 130; ++i) {
    ASSERT_TRUE(out_.Count());
    out_.device().Line("L" + std::to_string(i));
  }
  out_.PageEject();
  ASSERT_TRUE(out_.Finish());
  std::vector<std::string> lines = Lines(Printed());
  // 130 lines fill two pages of 61 and put 8 on a third, which the eject fills up with blanks to
  // 66 lines.
  ASSERT_EQ(lines.size(), 3u * 66);
  int next = 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t in_page = i % 66;
    bool counted = in_page >= 2 && in_page < 63 && next <= 130;
    std::string want = counted ? "L" + std::to_string(next++) + "|" : " |";
    ASSERT_EQ(lines[i], want) << "printed line " << i;
  }
}

TEST_F(ReportOutputTest, PageEjectPrintsUpToLine67) {
  struct Case {
    int counter;
    // The blanks are 67 less the counter, and none from 67 up: a counter of 40 gives 27.
    size_t blanks;
  } cases[] = {{3, 64}, {40, 27}, {66, 1}, {67, 0}, {90, 0}, {1, 66}};
  bool first = true;
  for (const Case& c : cases) {
    // The 132-column question comes only with the first printer choice, so a second N would be
    // left over for the next one.
    ChooseWith(first ? "2\rN\r" : "2\r");
    first = false;
    out_.set_lines(c.counter);
    out_.PageEject();
    EXPECT_EQ(out_.lines(), c.counter);
    ASSERT_TRUE(out_.Finish());
    std::string want;  // the top of page's two blank lines, then the eject's
    for (size_t i = 0; i < 2 + c.blanks; ++i) want += " |\n";
    EXPECT_EQ(Printed(), want) << "counter " << c.counter;
  }
}

TEST_F(ReportOutputTest, TransactionLineOnEachDevice) {
  struct Case {
    const char* keys;  // output choice and the 132-column answer
    bool printer;
    const char* line;
  } cases[] = {
      {"1\r", false, "C 00101 021087 CITY PROPERTIES         $650.00 3000    123 X "},
      {"2\rN\r", true,
       "C 00101 021087 CITY PROPERTIES         $650.00 3000    123 X  ABCDEFGHIJKLMNOPQRS|"},
      {"2\ry\r", true,
       "    C 00101 021087 CITY PROPERTIES         $650.00 3000    123 X  "
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123|"},
  };
  for (const Case& c : cases) {
    // Each case needs a new ReportOutput, because one that has asked the 132-column question does
    // not ask it again.
    FakePlatform fake;
    Screen screen(fake.console, ScreenSetup{"\x1b[2J", 8, {}});
    ReportOutput out(screen, fake.printer);
    fake.console.Type(c.keys);
    ASSERT_TRUE(out.Choose()) << c.keys;
    ASSERT_TRUE(out.TransactionLine(SampleEntry().view()));
    ASSERT_TRUE(out.Finish());
    if (c.printer) {
      EXPECT_EQ(PrinterText(fake.printer.jobs().at(0)), std::string(" |\n |\n") + c.line + "\n")
          << c.keys;
    } else {
      EXPECT_NE(fake.console.output().find(std::string(c.line) + "\r\n"), std::string::npos)
          << c.keys;
    }
  }
  // The screen line has 61 columns. The printer adds a space and 19 characters of description,
  // making 81, or an indent of 4, a space and 30 characters, making 96; the extra 1 is the closing
  // bar of the printer text.
  EXPECT_EQ(std::string(cases[0].line).size(), 61u);
  EXPECT_EQ(std::string(cases[1].line).size(), 81u + 1);
  EXPECT_EQ(std::string(cases[2].line).size(), 96u + 1);
}

TEST_F(ReportOutputTest, AnAmountTooWideForItsFieldMovesTheRestRight) {
  ChooseWith("1\r");
  CheckEntry e = SampleEntry();
  e.set_amount(Exactly(-1234567));
  ASSERT_TRUE(out_.TransactionLine(e.view()));
  // The amount has 10 columns, which $650.00 fills with padding. This one takes 13 with its %
  // overflow mark, so the account number starts 3 columns further right.
  EXPECT_NE(fake_.console.output().find("CITY PROPERTIES      %-$1234567.00 3000    123 X \r\n"),
            std::string::npos);
}

TEST_F(ReportOutputTest, PrinterQuestionIsAskedAtTheFirstPrinterChoiceOnly) {
  struct Case {
    const char* answer;
    int width;
  } cases[] = {{"Y", 30}, {"y", 30}, {"YES", 19}, {"yes", 19}, {"", 19}, {"N", 19}, {" Y", 19}};
  for (const Case& c : cases) {
    FakePlatform fake;
    Screen screen(fake.console, ScreenSetup{});
    ReportOutput out(screen, fake.printer);
    fake.console.Type("1\r2\r" + std::string(c.answer) + "\r2\r1\r");
    ASSERT_TRUE(out.Choose());  // the screen: no question
    EXPECT_EQ(out.description_width(), 19) << c.answer;
    // The remaining choices are printer, printer and screen, so the width must outlast a job and a
    // return to the screen, and just two jobs result.
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(out.Choose()) << c.answer;
      EXPECT_EQ(out.description_width(), c.width) << c.answer;
      ASSERT_TRUE(out.Finish());
    }
    const std::string& o = fake.console.output();
    size_t first = o.find("132 columns");
    EXPECT_NE(first, std::string::npos) << c.answer;
    EXPECT_EQ(o.find("132 columns", first + 1), std::string::npos) << c.answer;
    EXPECT_EQ(fake.printer.jobs().size(), 2u) << c.answer;
  }
}

TEST_F(ReportOutputTest, AbortKeyAtAPauseRaisesTheRequestAndAnyOtherKeyClearsIt) {
  ChooseWith("1\r[x[\r");
  // The keys [, x, [ and Enter answer these pauses in turn, leaving none for the fifth call below.
  const bool expected[] = {true, false, true, false};
  for (bool raised : expected) {
    ASSERT_TRUE(out_.Pause());
    EXPECT_EQ(out_.abort_requested(), raised);
    EXPECT_EQ(out_.lines(), 1);
  }
  EXPECT_FALSE(out_.Pause());  // input has ended
}

TEST_F(ReportOutputTest, ChoosingOutputClearsTheAbortRequest) {
  ChooseWith("1\r[1\r");
  ASSERT_TRUE(out_.Pause());
  ASSERT_TRUE(out_.abort_requested());
  ASSERT_TRUE(out_.Choose());
  EXPECT_FALSE(out_.abort_requested());
}

TEST_F(ReportOutputTest, AskingAgainUntilScreenOrPrinter) {
  // Four answers are refused, 3, 0, an empty one and the word PRINTER, before 1 is taken, which
  // makes five questions.
  ChooseWith("3\r0\r\rPRINTER\r1\r");
  EXPECT_FALSE(out_.to_printer());
  size_t asked = 0;
  const std::string& o = fake_.console.output();
  for (size_t at = 0; (at = o.find("OUTPUT TO 1) SCREEN OR 2) PRINTER? ", at)) != std::string::npos;
       ++at) {
    ++asked;
  }
  EXPECT_EQ(asked, 5u);
}

TEST_F(ReportOutputTest, AFailingPrinterIsSaidOnceAndTheReportGoesOn) {
  fake_.printer.set_fail(true);
  // The x answers the pause that follows the failure message; no keys are left after it, so the
  // later lines must not wait for one.
  ChooseWith("2\rN\rx");
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(out_.AccountLine("RENT", Exactly(650)));
  ASSERT_TRUE(out_.Finish());
  const std::string said =
      "PRINTER: the printer PRINTER.TXT cannot be opened - nothing more is printed.";
  std::string screen = fake_.console.ScreenText();
  size_t at = screen.find(said);
  ASSERT_NE(at, std::string::npos) << screen;
  EXPECT_EQ(screen.find(said, at + 1), std::string::npos) << screen;
  EXPECT_NE(screen.find("<ENTER> TO CONTINUE _x", at), std::string::npos) << screen;
  EXPECT_TRUE(fake_.printer.jobs().empty());
}

TEST(ReportTextTest, End) {
  EXPECT_TRUE(IsEnd("END"));
  EXPECT_TRUE(IsEnd("end"));
  for (const char* other : {"End", "END ", " end", "ENDS", ""}) EXPECT_FALSE(IsEnd(other)) << other;
}

}  // namespace
}  // namespace checkbook::reports
