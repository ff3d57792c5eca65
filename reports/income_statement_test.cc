/*
 * Runs the whole reports program on typed keys over fake files, console and printer, and checks
 * the income statement it shows or prints. A test builds a book, hands it with a key string to
 * RunReports, and compares the screen, the printed text or the raw output with golden files or
 * expected lines. In the keys, 4 picks the report, 1 or 2 the screen or printer, then 1 the year
 * to date or 2 one month, followed by its month and year. Tests that alter a stored file install
 * the book, patch the file, type the keys and call Run themselves, in that order.
 */
#include "reports/income_statement.h"

#include <gtest/gtest.h>

#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"
#include "foundation/int16.h"
#include "reports/reports_testing.h"

namespace checkbook::reports {
namespace {

// Counts matches that do not overlap, since the search resumes after each one. `what` must not be
// empty: an empty text matches without moving `at`, and the loop would not end.
size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// Each run starts afresh with one more Enter than the last, so the three goldens follow one
// session: first screen, second screen, back at the menu.
TEST(IncomeStatementTest, YearToDateOnTheScreen) {
  EXPECT_TRUE(MatchesGolden(RunReports(StandardBook(), "41\r1\r").Screen(), "statement_1.txt"));
  EXPECT_TRUE(MatchesGolden(RunReports(StandardBook(), "41\r1\r\r").Screen(), "statement_2.txt"));
  EXPECT_TRUE(MatchesGolden(RunReports(StandardBook(), "41\r1\r\r\r").Screen(), "menu.txt"));
}

TEST(IncomeStatementTest, OneMonthOnTheScreen) {
  ReportsRun run = RunReports(StandardBook(), "41\r2\r02\r87\r");
  EXPECT_TRUE(MatchesGolden(run.Screen(), "statement_month.txt"));
  EXPECT_EQ(run.Output().find("DEPRECIABLE CAPITAL ITEMS"), std::string::npos);
}

// The printer choice brings one more question before the period, answered N here and Y in the next
// test.
TEST(IncomeStatementTest, OnThePrinterTheScreenKeepsTheTotals) {
  ReportsRun run = RunReports(StandardBook(), "42\rN\r1\r");
  EXPECT_TRUE(MatchesGolden(run.Printed(), "statement_printer.txt"));
  EXPECT_TRUE(MatchesGolden(run.Screen(), "statement_printer_screen.txt"));
}

TEST(IncomeStatementTest, OneMonthOnThePrinter) {
  ReportsRun run = RunReports(StandardBook(), "42\rY\r2\r01\r87\r");
  EXPECT_TRUE(MatchesGolden(run.Printed(), "statement_month_printer.txt"));
}

// END is taken in either case; the closing pause still comes, but no statement heading was
// written.
TEST(IncomeStatementTest, EndAtTheFirstQuestionPausesAndShowsNothing) {
  for (const char* end : {"END", "end"}) {
    ReportsRun run = RunReports(StandardBook(), std::string("41\r") + end + "\r");
    EXPECT_EQ(run.Output().find("INCOME ITEMS"), std::string::npos) << end;
    EXPECT_NE(run.Screen().find("<ENTER> TO CONTINUE _"), std::string::npos) << end;
  }
}

// The choice is asked five times, for 3, x, an empty entry, 0 and at last 2. The month is asked
// three times, for 2, an empty entry and 02, and the year four times, for 8, 85, 89 and 87.
TEST(IncomeStatementTest, QuestionsAskedAgain) {
  ReportsRun run = RunReports(StandardBook(), "41\r3\rx\r\r0\r2\r2\r\r02\r8\r85\r89\r87\r");
  const std::string& o = run.Output();
  EXPECT_EQ(Occurrences(o, "ENTER CHOICE? "), 5u);
  EXPECT_EQ(Occurrences(o, "ENTER MONTH IN THE FORMAT <MM>? "), 3u);
  EXPECT_EQ(Occurrences(o, "ENTER YEAR IN THE FORMAT <YY>? "), 4u);
  // The year is asked again on the same screen.
  size_t first_year = o.find("ENTER YEAR");
  size_t last_year = o.rfind("ENTER YEAR");
  // The sequence ESC [2J clears the screen, so its absence between the first and last year
  // question shows that nothing was wiped.
  EXPECT_EQ(o.substr(first_year, last_year - first_year).find("\x1b[2J"), std::string::npos);
  EXPECT_NE(o.find("INCOME ITEMS FOR FEBRUARY 1987"), std::string::npos);
}

// Month 13 is accepted but has no name, which leaves two blanks before the year; the 23 characters
// compared are that whole heading line.
TEST(IncomeStatementTest, AMonthWithoutANameAndAMonthWithoutEntries) {
  ReportsRun unnamed = RunReports(StandardBook(), "41\r2\r13\r87\r");
  EXPECT_EQ(unnamed.Screen().substr(0, 23), "INCOME ITEMS FOR  1987\n");
  ReportsRun june = RunReports(StandardBook(), "41\r2\r06\r87\r");
  EXPECT_TRUE(MatchesGolden(june.Screen(), "statement_june.txt"));
}

// The heading takes the month's numeric value and the year as typed; the
// sums take the two characters a date holds.
TEST(IncomeStatementTest, HeadingOfTheMonthAndYearTyped) {
  // By numeric value 021 is 21, which names no month, while 2X is 2 and gives FEBRUARY. The book's
  // date moves with the year typed, and the last three rows cover both centuries: 26 and 00 become
  // 2026 and 2000, 80 becomes 1980.
  struct Case {
    const char* current_date;
    const char* month;
    const char* year;
    const char* heading;
  } cases[] = {
      {"021587", "02", "87", "INCOME ITEMS FOR FEBRUARY 1987\n"},
      {"021587", "021", "87X", "INCOME ITEMS FOR  1987X\n"},
      {"021587", "2X", "87", "INCOME ITEMS FOR FEBRUARY 1987\n"},
      {"021526", "02", "26", "INCOME ITEMS FOR FEBRUARY 2026\n"},
      {"020100", "02", "00", "INCOME ITEMS FOR FEBRUARY 2000\n"},
      {"020180", "02", "80", "INCOME ITEMS FOR FEBRUARY 1980\n"},
  };
  for (const Case& c : cases) {
    TestBook book = StandardBook();
    book.current_date = c.current_date;
    ReportsRun run = RunReports(book, std::string("41\r2\r") + c.month + "\r" + c.year + "\r");
    EXPECT_EQ(run.Screen().substr(0, std::string(c.heading).size()), c.heading)
        << c.month << "/" << c.year;
  }
}

// An account of two February entries whose older one links back to the
// newest: each entry counts once, and one line says where the chain broke.
TEST(IncomeStatementTest, OneMonthOfAChainThatComesBackCountsEachEntryOnce) {
  TestBook book = ReportsBook();
  book.accounts = {{"1000", "SALARY", "DP"}, {"2000", "GROCERIES", "XX"}};
  book.entries = {{"D ", "", "010187", "BALANCE FORWARD", 0, "", "", "  ", ""},
                  {"C ", "00101", "020587", "FOOD MART", 10.00, "2000", "", "  ", ""},
                  {"C ", "00102", "020687", "FOOD MART", 20.00, "2000", "", "  ", ""}};
  book.with_groups = false;
  ReportsRun run;
  book.Install(run.fake->files);
  std::string checks = run.fake->files.Contents("B:CHOME.TXT");
  // Records count from 1, so record 3 starts after two record lengths. The walk goes 4, 3 and back
  // to 4, and must stop at 20.00 + 10.00 = 30.00.
  EncodeInt16(4, &checks, 2 * kCheckRecordLength + CheckEntry::kChainOffset);  // 3 -> 4
  run.fake->files.SetContents("B:CHOME.TXT", checks);
  run.fake->console.Type("41\r2\r02\r87\r");
  EXPECT_EQ(reports::Run(run.fake->platform), 0);
  const std::string screen = run.Screen();
  EXPECT_NE(screen.find("GROCERIES                        $30.00\n"
                        "CHAIN BROKEN AT RECORD 4 - RUN REBUILD\n"),
            std::string::npos)
      << screen;
  EXPECT_EQ(Occurrences(screen, "CHAIN BROKEN AT RECORD 4 - RUN REBUILD\n"), 1u) << screen;
  EXPECT_NE(screen.find("TOTAL EXPENSES ==>     $30.00"), std::string::npos) << screen;
}

TEST(IncomeStatementTest, NoOtherSectionWhenEveryAccountIsPlaced) {
  TestBook book = StandardBook();
  book.accounts = {{"1000", "SALARY", "DP"},
                   {"2000", "GROCERIES", "FD"},
                   {"4000", "MEDICAL", "TX"},
                   {"5000", "TRANSFERS", "IN"},
                   {"5100", "CAR LOAN", "LN"}};
  ReportsRun run = RunReports(book, "41\r1\r");
  EXPECT_TRUE(MatchesGolden(run.Screen(), "statement_no_other.txt"));
}

TEST(IncomeStatementTest, WithoutAGroupFileEveryExpenseIsOther) {
  TestBook book = StandardBook();
  book.with_groups = false;
  ReportsRun run = RunReports(book, "41\r1\r");
  EXPECT_TRUE(MatchesGolden(run.Screen(), "statement_no_groups.txt"));
  book.with_groups = true;
  book.groups.clear();  // a group file with pointer 1
  // No group file and a group file without groups must give the same screen.
  EXPECT_EQ(RunReports(book, "41\r1\r").Screen(), run.Screen());
}

TEST(IncomeStatementTest, AbortKeyWhileCapitalItemsAreListed) {
  TestBook book = ReportsBook();
  book.accounts = {
      {"6000", "FIRST ITEM", "C1"}, {"6100", "SECOND ITEM", "C1"}, {"6200", "THIRD ITEM", "C1"}};
  book.entries.push_back({"D ", "", "010187", "BALANCE FORWARD", 0, "", "", "  ", ""});
  // Entries 1 to 24 go to the first item, 25 to 27 to the second and 28 to 30 to the third. Listed
  // newest first, the first item shows SHOP 24 to 20 before the pause and SHOP 19 after it.
  for (int i = 1; i <= 30; ++i) {
    std::string code = i <= 24 ? "6000" : i <= 27 ? "6100" : "6200";
    book.entries.push_back({"C ", std::to_string(100 + i), "020187", "SHOP " + std::to_string(i), 1,
                            code, "", "  ", ""});
  }
  book.with_groups = false;
  ReportsRun run = RunReports(book, "41\r1\r[");
  const std::string& o = run.Output();
  // The abort key is echoed right after the prompt, so this finds the pause it answered and not
  // the closing one.
  size_t pause = o.find("<ENTER> TO CONTINUE _[");
  ASSERT_NE(pause, std::string::npos) << run.Screen();
  // Before the pause the first item's newest lines; after it one more line,
  // then each later item stops after its first line; no total anywhere.
  std::string before = o.substr(0, pause), after = o.substr(pause);
  EXPECT_EQ(Occurrences(before, "020187 SHOP"), 5u);
  EXPECT_EQ(Occurrences(after, "020187 SHOP"), 3u);
  EXPECT_NE(after.find("SHOP 19 "), std::string::npos);
  EXPECT_NE(after.find("SHOP 27 "), std::string::npos);
  EXPECT_NE(after.find("SHOP 30 "), std::string::npos);
  EXPECT_EQ(o.find(kAccountTotal), std::string::npos);
  EXPECT_NE(after.find("SECOND ITEM"), std::string::npos);
  EXPECT_NE(after.find("THIRD ITEM"), std::string::npos);
  EXPECT_EQ(Occurrences(o, "<ENTER> TO CONTINUE _"), 2u);  // and the closing pause
}

TEST(IncomeStatementTest, TheLedgerFileMustBeInTheCatalogue) {
  TestBook book = StandardBook();
  std::string help = book.Help();
  // Renames the ledger's entry in the catalogue, so the lookup of LHOME fails although its file is
  // installed. The run must then end with status 1, start no other program and leave HELP.DAT byte
  // for byte as it was.
  PatchHelp(&help, TestBook::kLedgerEof, EofRecord::kNameOffset, "LOTHER  ");
  ReportsRun run;
  book.Install(run.fake->files);
  run.fake->files.SetContents("HELP.DAT", help);
  run.fake->console.Type("41\r1\r");
  EXPECT_EQ(reports::Run(run.fake->platform), 1);
  std::string screen = run.Screen();
  EXPECT_NE(screen.find("LHOME was not found!\nThere is something seriously wrong. Abort!\n"),
            std::string::npos)
      << screen;
  EXPECT_TRUE(run.fake->starter.started().empty());
  EXPECT_EQ(run.fake->files.Contents("HELP.DAT"), help);
}

}  // namespace
}  // namespace checkbook::reports
