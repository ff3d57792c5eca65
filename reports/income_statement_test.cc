/*
 * Tests the statement on two levels. The pure functions run over tables of cases, with Describe
 * turning a whole Statement into one line so that placement, order and totals are compared
 * together. The IncomeStatementTest cases run the whole program on a fake platform and compare its
 * screen or printout with stored texts or phrases. In their key strings the 4 picks this report,
 * the next digit the screen (1) or the printer (2), and the later answers the period. Many runs
 * share StandardBook, so a change to that book changes their expected texts.
 */
#include "reports/income_statement.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/amount_testing.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"
#include "foundation/int16.h"
#include "reports/reports_testing.h"

namespace checkbook::reports {
namespace {

// Counts matches that do not overlap. `what` must not be empty: the search would then stay at the
// same place and never end.
size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// Two decimals, for reading. Differences below a cent vanish here, so tests of exact sums compare
// Amounts or their hex form instead.
std::string Money(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string Money(const Amount& a) { return Money(a.ToDouble()); }

// A ledger record of a case; the amount a double, taken exactly.
struct Account {
  const char* name;
  const char* class_code;
  double amount;
};

// The position gives the record number: the first account is ledger record 1, which is how the
// index lists and the expected capital lists name it.
std::vector<StatementAccount> Ledger(const std::vector<Account>& accounts) {
  std::vector<StatementAccount> out;
  for (const Account& a : accounts) out.push_back({a.name, a.class_code, Exactly(a.amount)});
  return out;
}

// Gives for example "RENT 650.00,MISC 15.00", and an empty text for no lines.
std::string Lines(const std::vector<StatementLine>& lines) {
  std::string out;
  for (const StatementLine& l : lines) {
    if (!out.empty()) out += ",";
    out += l.name + " " + Money(l.amount);
  }
  return out;
}

// The whole statement on one line, for tables of cases.
std::string Describe(const Statement& st) {
  std::string out = "income[" + Lines(st.income) + "]=" + Money(st.income_total);
  for (const StatementGroup& g : st.groups) {
    // Cuts the blanks that fill the title in its record. A title of blanks alone becomes empty,
    // since npos + 1 is 0.
    std::string title = g.title.substr(0, g.title.find_last_not_of(' ') + 1);
    out += " " + title + "[" + Lines(g.lines) + "]=" + Money(g.subtotal);
  }
  // An OTHER section with nothing in it shows as "other[]", which keeps it apart from a statement
  // that has no such section.
  if (st.other) {
    out += " other[";
    if (st.depreciation != 0) {
      out += "dep " + Money(st.depreciation) + " credit " + Money(st.credit) + "|";
    }
    out += Lines(st.other_lines) + "]";
  }
  out += " expense " + Money(st.expense_total) + " net " + Money(st.net()) + " capital[";
  for (size_t i = 0; i < st.capital.size(); ++i) {
    out += (i ? "," : "") + std::to_string(st.capital[i]);
  }
  return out + "]";
}

GroupRecord Group(const std::string& code, const std::string& title) {
  GroupRecord g;
  g.set_code(code);
  g.set_title(title);
  return g;
}

// Each case pins one rule of placement or order. The text expected holds the income, the groups,
// OTHER, the totals and the capital records, so an account that lands in two places or in none
// shows up as well.
TEST(BuildStatementTest, WhereEachAccountGoes) {
  struct Case {
    const char* what;
    std::vector<Account> ledger;
    std::vector<int> index;  // empty: records 1 to n in order
    std::vector<GroupRecord> groups;
    int last_record;  // -1: every record
    const char* statement;
    // The rates come last with defaults so that a case can leave them out. Position 1 belongs to
    // class C2: credit 1 and depreciation .15 on 1000 give the 100.00 and 150.00 expected above.
    std::array<float, 4> credit = {1, 1, 3, 4};
    std::array<float, 4> depreciation = {.1f, .15f, .3f, .45f};
  } cases[] = {
      {"a capital item of class 2",
       {{"COMPUTER", "C2", 1000}},
       {},
       {},
       -1,
       "income[]=0.00 other[dep 150.00 credit 100.00|] expense 150.00 net -150.00 capital[1]"},
      {"an unrated capital class is an expense under OTHER and a capital item",
       {{"TRUCK", "C9", 800}},
       {},
       {},
       -1,
       "income[]=0.00 other[TRUCK 800.00] expense 800.00 net -800.00 capital[1]"},
      {"a grouped account is not listed again under OTHER",
       {{"RENT", "HS", 650}, {"MISC", "XX", 15}},
       {},
       {Group("HS", "HOUSING")},
       -1,
       "income[]=0.00 HOUSING[RENT 650.00]=650.00 other[MISC 15.00] expense 665.00 net -665.00 "
       "capital[]"},
      {"every account placed and no capital item: no OTHER section",
       {{"SALARY", "DP", 100},
        {"DOCTOR", "TX", 5},
        {"MOVED", "IN", 1},
        {"LOAN", "LN", 2},
        {"RENT", "HS", 50}},
       {},
       {Group("HS", "HOUSING")},
       -1,
       "income[SALARY 100.00]=100.00 HOUSING[RENT 50.00]=50.00 expense 50.00 net 50.00 capital[]"},
      {"without groups every expense is under OTHER",
       {{"SALARY", "DP", 100}, {"RENT", "HS", 50}, {"DOCTOR", "TX", 5}},
       {},
       {},
       -1,
       "income[SALARY 100.00]=100.00 other[RENT 50.00] expense 50.00 net 50.00 capital[]"},
      {"without groups the OTHER heading comes even with nothing under it",
       {{"SALARY", "DP", 100}, {"DOCTOR", "TX", 5}},
       {},
       {},
       -1,
       "income[SALARY 100.00]=100.00 other[] expense 0.00 net 100.00 capital[]"},
      {"a group that collects nothing keeps its title and a zero subtotal",
       {{"SALARY", "DP", 1}},
       {},
       {Group("ZZ", "EMPTY")},
       -1,
       "income[SALARY 1.00]=1.00 EMPTY[]=0.00 expense 0.00 net 1.00 capital[]"},
      {"a group coded like a capital class collects no capital item",
       {{"VAN", "C9", 500}},
       {},
       {Group("C9", "VEHICLES")},
       -1,
       "income[]=0.00 VEHICLES[]=0.00 other[VAN 500.00] expense 500.00 net -500.00 capital[1]"},
      {"groups go by ledger record order, income and OTHER by code order",
       {{"B FOOD", "FD", 2},
        {"A FOOD", "FD", 3},
        {"X PAY", "DP", 10},
        {"Y PAY", "DP", 20},
        {"Z MISC", "XX", 1},
        {"W MISC", "YY", 4}},
       {2, 1, 6, 4, 3, 5},
       {Group("FD", "FOOD")},
       -1,
       "income[Y PAY 20.00,X PAY 10.00]=30.00 FOOD[B FOOD 2.00,A FOOD 3.00]=5.00 "
       "other[W MISC 4.00,Z MISC 1.00] expense 10.00 net 20.00 capital[]"},
      {"an account past the ledger file's end-of-file pointer is never grouped",
       {{"A FOOD", "FD", 1}, {"B FOOD", "FD", 2}},
       {},
       {Group("FD", "FOOD")},
       1,
       "income[]=0.00 FOOD[A FOOD 1.00]=1.00 expense 1.00 net -1.00 capital[]"},
      {"each capital class takes its own rates",
       {{"ONE", "C1", 100}, {"TWO", "C2", 100}, {"THREE", "C3", 100}, {"FOUR", "C4", 100}},
       {},
       {},
       -1,
       "income[]=0.00 other[dep 100.00 credit 100.00|] expense 100.00 net -100.00 "
       "capital[1,2,3,4]",
       {1, 2, 3, 4},
       {.1f, .2f, .3f, .4f}},
      {"depreciation adds to the expenses listed under OTHER",
       {{"SALARY", "DP", 2000}, {"COMPUTER", "C2", 1000}, {"MISC", "XX", 15}},
       {},
       {},
       -1,
       "income[SALARY 2000.00]=2000.00 other[dep 150.00 credit 100.00|MISC 15.00] expense 165.00 "
       "net 1835.00 capital[2]"},
      {"class codes compare exactly",
       {{"SMALL", "dp", 7}, {"BLANK", "  ", 3}},
       {},
       {},
       -1,
       "income[]=0.00 other[SMALL 7.00,BLANK 3.00] expense 10.00 net -10.00 capital[]"},
  };
  for (const Case& c : cases) {
    StatementInput in;
    in.ledger = Ledger(c.ledger);
    in.index = c.index;
    // An empty list stands for code order equal to record order. The cases about order give their
    // own list, where the two differ.
    if (in.index.empty()) {
      for (size_t i = 0; i < c.ledger.size(); ++i) in.index.push_back(static_cast<int>(i) + 1);
    }
    in.groups = c.groups;
    in.last_record = c.last_record >= 0 ? c.last_record : static_cast<int>(c.ledger.size());
    in.credit = c.credit;
    in.depreciation = c.depreciation;
    EXPECT_EQ(Describe(BuildStatement(in)), c.statement) << c.what;
  }
}

// Shows what the two decimals of the table above cannot: the rate is used as the widened float, so
// the depreciation on 1000 is a little over 150.
TEST(BuildStatementTest, RatesAreSinglePrecisionWidened) {
  StatementInput in;
  in.ledger = Ledger({{"COMPUTER", "C2", 1000}});
  in.index = {1};
  in.last_record = 1;
  in.credit[1] = 1;
  in.depreciation[1] = 0.15f;
  Statement st = BuildStatement(in);
  EXPECT_EQ(st.depreciation, static_cast<double>(0.15f) * 1000);
  // Fails if the rate were carried as a double .15 instead.
  EXPECT_NE(st.depreciation, 150.0);
  // Rate 1 is exact in single precision, so the credit has no such remainder.
  EXPECT_EQ(st.credit, 100.0);
  EXPECT_EQ(st.expense_total, Exactly(st.depreciation));
}

// The amounts are powers of two, so a sum tells which entries were taken: 3 is the entries of 1
// and 2, both from February 1987.
TEST(MonthSumTest, DatesCompareAsText) {
  auto entry = [](const char* date, double amount) {
    CheckEntry e;
    e.set_date(date);
    e.set_amount(Exactly(amount));
    return e;
  };
  // The entry of 8 has 02 as its day, so a search for the month anywhere in the date would give 11
  // instead of 3. The entry of 16 has a blank in its month and answers to "2 " but not to "02" or
  // "2".
  std::vector<CheckEntry> entries = {entry("021087", 1), entry("022887", 2), entry("020186", 4),
                                     entry("120287", 8), entry("2 1087", 16)};
  std::vector<CheckEntryView> all;
  for (const CheckEntry& e : entries) all.push_back(e.view());
  struct Case {
    const char* month;
    const char* year;
    double sum;
  } cases[] = {{"02", "87", 3}, {"02", "86", 4}, {"12", "87", 8}, {"2 ", "87", 16},
               {"2", "87", 0},  {"03", "87", 0}, {"02", "88", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(MonthSum(all, c.month, c.year), Exactly(c.sum)) << c.month << "/" << c.year;
  }
  // No entries give a zero amount.
  EXPECT_TRUE(MonthSum({}, "02", "87").IsZero());
}

// Month sums and the statement's totals are the format's own sums, to the
// last of the 56 bits: the terms as the amounts of one month's entries, and
// as the ledger totals of income accounts and of a group's accounts.
TEST(MonthSumTest, SumsAreTheFormatsOwn) {
  for (const SumCase& c : ReadSums("mbf_sums.txt")) {
    std::vector<CheckEntry> entries;
    std::vector<StatementAccount> income, grouped;
    for (const Amount& a : Terms(c)) {
      entries.emplace_back();
      entries.back().set_date("021587");
      entries.back().set_amount(a);
      // An entry of 1.00 from March follows each term. Should the month test let it through, the
      // sum would no longer match.
      entries.emplace_back();
      entries.back().set_date("031587");  // another month
      entries.back().set_amount(Typed("1.00"));
      income.push_back({"PAY", "DP", a});
      grouped.push_back({"FOOD", "FD", a});
    }
    std::vector<CheckEntryView> all;
    for (const CheckEntry& e : entries) all.push_back(e.view());
    EXPECT_EQ(HexOf(MonthSum(all, "02", "87")), c.sum) << "line " << c.line;
    // The same terms go through BuildStatement twice, once as income accounts and once as accounts
    // of the one group FD, so both ways of adding are held to the expected bits.
    for (const auto& [ledger, group] : {std::pair{income, false}, std::pair{grouped, true}}) {
      StatementInput in;
      in.ledger = ledger;
      // Code order equals record order here, so income and group add the terms in the same order
      // as the file gives them.
      for (size_t i = 0; i < ledger.size(); ++i) in.index.push_back(static_cast<int>(i) + 1);
      in.last_record = static_cast<int>(ledger.size());
      if (group) in.groups = {Group("FD", "FOOD")};
      Statement st = BuildStatement(in);
      EXPECT_EQ(HexOf(group ? st.groups[0].subtotal : st.income_total), c.sum) << c.line;
      // With a single group and no capital item the expense total is the group's subtotal. The
      // income pass has no second total and repeats its check.
      EXPECT_EQ(HexOf(group ? st.expense_total : st.income_total), c.sum) << c.line;
    }
  }
}

// A blank date counts as year 0, so 00 and 01 pass and 02 does not. The distance does not wrap at
// the century: 99 against 00 is 99 years and is refused. "8" fails on its length, whatever its
// value.
TEST(YearAcceptedTest, WithinOneYearOfTheCurrentDate) {
  struct Case {
    const char* year;
    const char* current_date;
    bool accepted;
  } cases[] = {
      {"87", "021587", true},  {"86", "021587", true},  {"88", "021587", true},
      {"85", "021587", false}, {"89", "021587", false}, {"8", "021587", false},
      {"", "021587", false},   {"87X", "021587", true}, {" 87", "021587", true},
      {"AB", "021587", false}, {"00", "      ", true},  {"01", "      ", true},
      {"02", "      ", false}, {"00", "010100", true},  {"99", "010100", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(YearAccepted(c.year, c.current_date), c.accepted)
        << "'" << c.year << "' on " << c.current_date;
  }
}

// The value decides, not the text: "2 " and " 3" have names, while 0, 13, -1 and 1.5 fall outside
// the whole numbers 1 to 12.
TEST(MonthNameTest, OnlyTheTwelveMonths) {
  struct Case {
    const char* month;
    const char* name;
  } cases[] = {{"01", "JANUARY"},  {"02", "FEBRUARY"}, {"09", "SEPTEMBER"}, {"12", "DECEMBER"},
               {"2 ", "FEBRUARY"}, {" 3", "MARCH"},    {"00", ""},          {"13", ""},
               {"AB", ""},         {"-1", ""},         {"1.5", ""}};
  for (const Case& c : cases) EXPECT_EQ(MonthName(c.month), c.name) << c.month;
}

// Both characters must be digits for the 2000s to be considered. " 7" and "026" fail that and
// simply follow "19".
TEST(HeadingYearTest, TwoDigitsTakeTheirCenturyOtherTextFollows19) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"87", "1987"}, {"80", "1980"}, {"99", "1999"},   {"00", "2000"},
               {"26", "2026"}, {"79", "2079"}, {"87X", "1987X"}, {"026", "19026"},
               {" 7", "19 7"}, {"2 ", "192 "}, {"AB", "19AB"}};
  for (const Case& c : cases) EXPECT_EQ(HeadingYear(c.typed), c.shown) << c.typed;
}

// One run seen at three points: each further return answers the pause where the run before it
// stopped, until the menu is back.
TEST(IncomeStatementTest, YearToDateOnTheScreen) {
  EXPECT_TRUE(MatchesGolden(RunReports(StandardBook(), "41\r1\r").Screen(), "statement_1.txt"));
  EXPECT_TRUE(MatchesGolden(RunReports(StandardBook(), "41\r1\r\r").Screen(), "statement_2.txt"));
  EXPECT_TRUE(MatchesGolden(RunReports(StandardBook(), "41\r1\r\r\r").Screen(), "menu.txt"));
}

TEST(IncomeStatementTest, OneMonthOnTheScreen) {
  ReportsRun run = RunReports(StandardBook(), "41\r2\r02\r87\r");
  EXPECT_TRUE(MatchesGolden(run.Screen(), "statement_month.txt"));
  // Looks through everything written, not just the final screen, from which the heading could have
  // scrolled away.
  EXPECT_EQ(run.Output().find("DEPRECIABLE CAPITAL ITEMS"), std::string::npos);
}

// TotalLines writes to the screen as well as to the printer, which is why the screen has a golden
// text of its own here.
TEST(IncomeStatementTest, OnThePrinterTheScreenKeepsTheTotals) {
  ReportsRun run = RunReports(StandardBook(), "42\rN\r1\r");
  EXPECT_TRUE(MatchesGolden(run.Printed(), "statement_printer.txt"));
  EXPECT_TRUE(MatchesGolden(run.Screen(), "statement_printer_screen.txt"));
}

TEST(IncomeStatementTest, OneMonthOnThePrinter) {
  ReportsRun run = RunReports(StandardBook(), "42\rY\r2\r01\r87\r");
  EXPECT_TRUE(MatchesGolden(run.Printed(), "statement_month_printer.txt"));
}

// The text END is taken in either case. The pause is expected because leaving at this question
// counts as going on, not as the end of input.
TEST(IncomeStatementTest, EndAtTheFirstQuestionPausesAndShowsNothing) {
  for (const char* end : {"END", "end"}) {
    ReportsRun run = RunReports(StandardBook(), std::string("41\r") + end + "\r");
    EXPECT_EQ(run.Output().find("INCOME ITEMS"), std::string::npos) << end;
    EXPECT_NE(run.Screen().find("<ENTER> TO CONTINUE _"), std::string::npos) << end;
  }
}

TEST(IncomeStatementTest, QuestionsAskedAgain) {
  // The choices 3, x, empty and 0 are refused and 2 is taken: five questions. The months 2 and
  // empty are refused before 02: three. The years 8, 85 and 89 are refused before 87: four.
  ReportsRun run = RunReports(StandardBook(), "41\r3\rx\r\r0\r2\r2\r\r02\r8\r85\r89\r87\r");
  const std::string& o = run.Output();
  EXPECT_EQ(Occurrences(o, "ENTER CHOICE? "), 5u);
  EXPECT_EQ(Occurrences(o, "ENTER MONTH IN THE FORMAT <MM>? "), 3u);
  EXPECT_EQ(Occurrences(o, "ENTER YEAR IN THE FORMAT <YY>? "), 4u);
  // The year is asked again on the same screen.
  size_t first_year = o.find("ENTER YEAR");
  size_t last_year = o.rfind("ENTER YEAR");
  // This is the terminal sequence that clears the screen. It may come between month questions, but
  // not between the first and the last year question.
  EXPECT_EQ(o.substr(first_year, last_year - first_year).find("\x1b[2J"), std::string::npos);
  EXPECT_NE(o.find("INCOME ITEMS FOR FEBRUARY 1987"), std::string::npos);
}

// Month 13 passes the question but has no name, which leaves two blanks before the year; the 23
// characters compared include the line end. June has a name and no entries, so its amounts are
// sums over nothing.
TEST(IncomeStatementTest, AMonthWithoutANameAndAMonthWithoutEntries) {
  ReportsRun unnamed = RunReports(StandardBook(), "41\r2\r13\r87\r");
  EXPECT_EQ(unnamed.Screen().substr(0, 23), "INCOME ITEMS FOR  1987\n");
  ReportsRun june = RunReports(StandardBook(), "41\r2\r06\r87\r");
  EXPECT_TRUE(MatchesGolden(june.Screen(), "statement_june.txt"));
}

// The heading takes the month's numeric value and the year as typed; the
// sums take the two characters a date holds.
TEST(IncomeStatementTest, HeadingOfTheMonthAndYearTyped) {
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
    // The current date moves along with the year typed, since YearAccepted refuses a year more
    // than one away from it.
    book.current_date = c.current_date;
    ReportsRun run = RunReports(book, std::string("41\r2\r") + c.month + "\r" + c.year + "\r");
    EXPECT_EQ(run.Screen().substr(0, std::string(c.heading).size()), c.heading)
        << c.month << "/" << c.year;
  }
}

// An account of two February entries whose older one links back to the
// newest: each entry counts once, and one line says where the chain broke.
TEST(IncomeStatementTest, OneMonthOfAChainThatComesBackCountsEachEntryOnce) {
  // The balance forward is record 2 and the two purchases are records 3 and 4. As built, 4 links
  // to 3 and 3 links to 0.
  TestBook book = ReportsBook();
  book.accounts = {{"1000", "SALARY", "DP"}, {"2000", "GROCERIES", "XX"}};
  book.entries = {{"D ", "", "010187", "BALANCE FORWARD", 0, "", "", "  ", ""},
                  {"C ", "00101", "020587", "FOOD MART", 10.00, "2000", "", "  ", ""},
                  {"C ", "00102", "020687", "FOOD MART", 20.00, "2000", "", "  ", ""}};
  book.with_groups = false;
  ReportsRun run;
  book.Install(run.fake->files);
  std::string checks = run.fake->files.Contents("B:CHOME.TXT");
  // Record 3 starts after two whole records. Its link now names record 4, so the walk goes 4, 3
  // and back to 4, where it has to stop.
  EncodeInt16(4, &checks, 2 * kCheckRecordLength + CheckEntry::kChainOffset);  // 3 -> 4
  run.fake->files.SetContents("B:CHOME.TXT", checks);
  run.fake->console.Type("41\r2\r02\r87\r");
  EXPECT_EQ(reports::Run(run.fake->platform), 0);
  const std::string screen = run.Screen();
  // 20.00 + 10.00: a second visit to record 4 would make it 50.00. The chain line comes after the
  // accounts and before the totals.
  EXPECT_NE(screen.find("GROCERIES                        $30.00\n"
                        "CHAIN BROKEN AT RECORD 4 - RUN REBUILD\n"),
            std::string::npos)
      << screen;
  EXPECT_EQ(Occurrences(screen, "CHAIN BROKEN AT RECORD 4 - RUN REBUILD\n"), 1u) << screen;
  EXPECT_NE(screen.find("TOTAL EXPENSES ==>     $30.00"), std::string::npos) << screen;
}

// GROCERIES goes to the FOOD group and the other four classes are left out, so all five records
// are marked. No class begins with C, so there is no depreciation to call for the section either.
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
  // A missing group file and one that holds only its header must give the same screen.
  book.groups.clear();  // a group file with pointer 1
  EXPECT_EQ(RunReports(book, "41\r1\r").Screen(), run.Screen());
}

// Entry i is check-file record i + 2. The first item has 24 entries and the other two have 3 each;
// the listing runs from the newest back.
TEST(IncomeStatementTest, AbortKeyWhileCapitalItemsAreListed) {
  TestBook book = ReportsBook();
  book.accounts = {
      {"6000", "FIRST ITEM", "C1"}, {"6100", "SECOND ITEM", "C1"}, {"6200", "THIRD ITEM", "C1"}};
  book.entries.push_back({"D ", "", "010187", "BALANCE FORWARD", 0, "", "", "  ", ""});
  for (int i = 1; i <= 30; ++i) {
    std::string code = i <= 24 ? "6000" : i <= 27 ? "6100" : "6200";
    book.entries.push_back({"C ", std::to_string(100 + i), "020187", "SHOP " + std::to_string(i), 1,
                            code, "", "  ", ""});
  }
  book.with_groups = false;
  // The bracket is the abort key, typed at the pause that interrupts the first item.
  ReportsRun run = RunReports(book, "41\r1\r[");
  const std::string& o = run.Output();
  // The key is echoed after the prompt, so this finds the pause that was answered with it.
  size_t pause = o.find("<ENTER> TO CONTINUE _[");
  ASSERT_NE(pause, std::string::npos) << run.Screen();
  // Before the pause the first item's newest lines; after it one more line,
  // then each later item stops after its first line; no total anywhere.
  std::string before = o.substr(0, pause), after = o.substr(pause);
  // SHOP 24 down to SHOP 20 come before the pause. Afterwards SHOP 19 ends the first item, and
  // SHOP 27 and SHOP 30 are the newest lines of the second and third.
  EXPECT_EQ(Occurrences(before, "020187 SHOP"), 5u);
  EXPECT_EQ(Occurrences(after, "020187 SHOP"), 3u);
  EXPECT_NE(after.find("SHOP 19 "), std::string::npos);
  EXPECT_NE(after.find("SHOP 27 "), std::string::npos);
  EXPECT_NE(after.find("SHOP 30 "), std::string::npos);
  // An item that is broken off gets no total line, and here all three are.
  EXPECT_EQ(o.find(kAccountTotal), std::string::npos);
  EXPECT_NE(after.find("SECOND ITEM"), std::string::npos);
  EXPECT_NE(after.find("THIRD ITEM"), std::string::npos);
  EXPECT_EQ(Occurrences(o, "<ENTER> TO CONTINUE _"), 2u);  // and the closing pause
}

TEST(IncomeStatementTest, TheLedgerFileMustBeInTheCatalogue) {
  TestBook book = StandardBook();
  std::string help = book.Help();
  // Renames the ledger's catalogue entry, so the ledger file exists but the search for LHOME in
  // HELP.DAT fails.
  PatchHelp(&help, TestBook::kLedgerEof, EofRecord::kNameOffset, "LOTHER  ");
  ReportsRun run;
  book.Install(run.fake->files);
  // Has to follow Install, which writes the book's own HELP.DAT.
  run.fake->files.SetContents("HELP.DAT", help);
  run.fake->console.Type("41\r1\r");
  EXPECT_EQ(reports::Run(run.fake->platform), 1);
  std::string screen = run.Screen();
  EXPECT_NE(screen.find("LHOME was not found!\nThere is something seriously wrong. Abort!\n"),
            std::string::npos)
      << screen;
  EXPECT_TRUE(run.fake->starter.started().empty());
  // The run stops with status 1, starts no other program and leaves HELP.DAT byte for byte as it
  // was.
  EXPECT_EQ(run.fake->files.Contents("HELP.DAT"), help);
}

}  // namespace
}  // namespace checkbook::reports
