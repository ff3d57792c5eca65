/*
 * These tests run ReportCommand over a book in a fake platform and check the exit status, the line
 * on `err` and the exact text on `out`. Good command lines are compared with golden files and with
 * the text REPORTS prints when it is driven by keys. Refused ones must leave `out` empty, while an
 * output that fills up keeps the beginning it took. Nothing is carried from one run to the next,
 * because each run installs its book into a new FakePlatform.
 */
#include "reports/report_command.h"

#include <gtest/gtest.h>

#include "foundation/cp437.h"
#include "foundation/output_testing.h"
#include "reports/reports_testing.h"

namespace checkbook::reports {
namespace {

// The status starts at -1, which is none of the command's results 0, 1 and 2, so a status that was
// never set cannot pass for one.
struct Ran {
  int status = -1;
  std::string out, err;
};

// Uses the overload that keeps the report in a string. The book must be installed before the
// command runs, since the command finds its files in the fake platform.
Ran RunCommand(const TestBook& book, const std::vector<std::string>& args) {
  FakePlatform fake;
  book.Install(fake.files);
  Ran ran;
  ran.status = ReportCommand(fake.platform, args, &ran.out, &ran.err);
  return ran;
}

// A script's text with each line end shown as "|" before it, so that the
// blanks a line ends in stay visible in a golden file.
std::string Visible(const std::string& text) {
  std::string out;
  // "A \n" becomes "A |\n": the mark goes in before the line feed, so the golden file keeps the
  // same line structure.
  for (char c : text) out += c == '\n' ? std::string("|\n") : std::string(1, c);
  return out;
}

// Every report from the shell over the register, with the options that
// matter to each; the periods of the book's dates besides.
TEST(ReportCommandTest, ReportsAgainstGoldens) {
  struct Case {
    std::vector<std::string> args;
    const char* golden;
  } cases[] = {
      {{"report", "1"}, "report_1.txt"},
      {{"report", "2", "--ledger", "2000", "--width", "132"}, "report_2_wide.txt"},
      {{"report", "3", "--from", "01/10/87", "--to", "1987-02-10"}, "report_3_dates.txt"},
      {{"report", "4"}, "report_4.txt"},
      {{"report", "4", "--year", "1987", "--pages"}, "report_4_year.txt"},
      {{"report", "5", "--to", "013187"}, "report_5_to.txt"},
      {{"report", "6", "--payee", "food", "--ledger", "2"}, "report_6.txt"},
      {{"report", "7", "--customer", "123", "--year", "1987"}, "report_7_year.txt"},
      {{"report", "--list"}, "report_list.txt"},
  };
  for (const Case& c : cases) {
    const Ran ran = RunCommand(StandardBook(), c.args);
    EXPECT_EQ(ran.status, 0) << c.golden << ": " << ran.err;
    // A successful report must also be silent on `err`; status 0 alone would let a stray message
    // through.
    EXPECT_EQ(ran.err, "") << c.golden;
    EXPECT_TRUE(MatchesGolden(Visible(ran.out), c.golden)) << c.golden;
  }
}

// With --pages the text is what REPORTS prints, byte for byte but for the
// line ends and the character set.
TEST(ReportCommandTest, PagesAreThePrintersText) {
  struct Case {
    std::vector<std::string> args;
    // The first digit picks the report, "2\r" the printer and "N\r" refuses 132 columns; whatever
    // follows answers the report's own questions.
    const char* keys;  // the same on REPORTS' printer, narrow
  } cases[] = {
      {{"report", "1", "--pages"}, "12\rN\r"},
      {{"report", "3", "--pages"}, "32\rN\rN\r\r"},
      {{"report", "4", "--pages"}, "42\rN\r1\r\r"},
      {{"report", "5", "--pages"}, "52\rN\r\r"},
  };
  for (const Case& c : cases) {
    const Ran ran = RunCommand(StandardBook(), c.args);
    const ReportsRun run = RunReports(StandardBook(), c.keys);
    // This has to be an ASSERT: the next line takes jobs()[0], which must not be reached when
    // nothing was printed.
    ASSERT_EQ(run.Jobs(), 1u) << c.keys;
    std::string printed = run.fake->printer.jobs()[0];
    // Each pass shortens the text by one character and searches again from the start, so the loop
    // ends once no CR LF pair is left.
    for (size_t at; (at = printed.find("\r\n")) != std::string::npos;) printed.replace(at, 2, "\n");
    EXPECT_EQ(ran.out, Cp437ToUtf8(printed)) << c.keys;
  }
}

// Status 2 goes with a command line that is wrong in itself, status 1 with a well-formed one that
// the book cannot answer. The two unknown ledger codes at the end are of the second kind, and "zz"
// comes back in capitals.
TEST(ReportCommandTest, RefusalsAndTheirExitStatus) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;  // the line's beginning
  } cases[] = {
      {{"report"}, 2, "checkbook report: a report number 1 to 7 is wanted; usage: "},
      {{"report", "8"}, 2, "checkbook report: there is no report '8'"},
      {{"report", "1", "--payee", "X"}, 2, "checkbook report: report 1 takes no --payee; usage: "},
      {{"report", "7", "--ledger", "2000"}, 2, "checkbook report: report 7 takes no --ledger"},
      {{"report", "2", "--customer", "1"}, 2, "checkbook report: report 2 takes no --customer"},
      {{"report", "2"}, 2, "checkbook report: report 2 needs --ledger CODE"},
      {{"report", "2", "--ledger"}, 2, "checkbook report: --ledger needs a value"},
      {{"report", "2", "--ledger", "20000"},
       2,
       "checkbook report: --ledger takes a code of 1 to 4 characters"},
      {{"report", "4", "--year", "1987", "--from", "010187"},
       2,
       "checkbook report: --year or --from and --to, not both"},
      {{"report", "4", "--to", "010187", "--year", "1987"},
       2,
       "checkbook report: --year or --from and --to, not both"},
      {{"report", "4", "--year", "87"}, 2, "checkbook report: --year takes a four-digit year"},
      {{"report", "4", "--from", "023087"}, 2, "checkbook report: --from '023087': FEBRUARY"},
      {{"report", "4", "--from", "020187", "--to", "010187"},
       2,
       "checkbook report: --from 1987-02-01 is after --to 1987-01-01"},
      {{"report", "1", "--width", "100"}, 2, "checkbook report: --width is 80 or 132"},
      {{"report", "1", "--dates"}, 2, "checkbook report: unknown option --dates"},
      {{"report", "2", "--ledger", "9999"},
       1,
       "checkbook report: NO LEDGER ACCOUNT HAS THE CODE 9999.\n"},
      {{"report", "2", "--ledger", "zz", "--year", "1986"},
       1,
       "checkbook report: NO LEDGER ACCOUNT HAS THE CODE ZZ.\n"},
  };
  for (const Case& c : cases) {
    const Ran ran = RunCommand(StandardBook(), c.args);
    EXPECT_EQ(ran.status, c.status) << testing::PrintToString(c.args);
    // rfind with position 0 can match only at the very start, so this tests for a prefix; the
    // usage text after it may change without touching the table.
    EXPECT_EQ(ran.err.rfind(c.err, 0), 0u) << testing::PrintToString(c.args) << "\n" << ran.err;
    // The first line feed must be the last character, which makes it exactly one finished line. An
    // empty `err` would pass here, as both sides are then npos, but the prefix check above catches
    // it.
    EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << "one line: " << ran.err;
    EXPECT_EQ(ran.out, "") << testing::PrintToString(c.args);
  }
}

TEST(ReportCommandTest, ABookThatCannotBeReadIsRefused) {
  TestBook none = StandardBook();
  // The account name is blank, not absent. The command line itself is good, so the status wanted
  // is 1, not 2.
  none.current_account = "       ";
  const Ran ran = RunCommand(none, {"report", "1"});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err.rfind("checkbook report: THERE IS NO CURRENT ACCOUNT", 0), 0u) << ran.err;
}

// A report goes out as it is made: an output that cannot take it whole
// fails the command, after the report's beginning as far as it went.
TEST(ReportCommandTest, AReportTheOutputCannotTakeWholeFails) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"report", "3"}, {"report", "4", "--pages"}, {"report", "html"}, {"report", "--list"}}) {
    const std::string command = testing::PrintToString(args);
    const Ran whole = RunCommand(StandardBook(), args);
    // The whole text is the measure for the cut runs below, so a failure here ends the test.
    ASSERT_EQ(whole.status, 0) << command << whole.err;
    // Nothing fits, half fits, and all but the last byte fits. The last case shows that losing a
    // single byte at the very end still fails the command.
    for (const size_t room : {size_t{0}, whole.out.size() / 2, whole.out.size() - 1}) {
      FakePlatform fake;
      StandardBook().Install(fake.files);
      FullOutput full(room);
      std::string err;
      EXPECT_EQ(ReportCommand(fake.platform, args, full, &err), 1) << command << " " << room;
      EXPECT_EQ(err, std::string("checkbook report") + (args[1] == "html" ? " html" : "") +
                         ": THE OUTPUT IS NOT WHOLE: " + FullOutput::kFailure + ".\n")
          << command;
      // What was taken must be the first `room` bytes of the whole report, so nothing is skipped
      // or reordered before the failure.
      EXPECT_EQ(full.taken(), whole.out.substr(0, room)) << command << " " << room;
    }
  }
}

}  // namespace
}  // namespace checkbook::reports
