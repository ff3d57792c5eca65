/*
 * Checks the statement arithmetic mostly by rendering a whole Statement as one line of text and
 * comparing it with an expected string, so one comparison covers placement, order, subtotals and
 * totals. The pure cases build a StatementInput by hand from Account rows. The period cases load
 * PeriodBook through LoadedAccountFiles and run BuildPeriodStatement over its ledger chains. The
 * order of PeriodBook's rows matters, because the expected strings and the chain tests name ledger
 * and check records by number. Precision is tested apart from the rendering, which rounds to
 * cents.
 */
#include "book/income_statement.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "book/account_files_testing.h"
#include "foundation/amount_testing.h"
#include "foundation/int16.h"

namespace checkbook {
namespace {

// Rounds to cents, so a difference below half a cent disappears here. Tests of exact sums compare
// Amounts or their hex instead.
std::string Money(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Lets Lines and Describe print amounts and the double depreciation and credit in the same form.
std::string Money(const Amount& a) { return Money(a.ToDouble()); }

// A ledger record of a case; the amount a double, taken exactly.
struct Account {
  const char* name;
  const char* class_code;
  double amount;
};

// The position of a row gives its ledger record number: the first row is record 1, which is what
// the index and the expected capital lists refer to.
std::vector<StatementAccount> Ledger(const std::vector<Account>& accounts) {
  std::vector<StatementAccount> out;
  for (const Account& a : accounts) out.push_back({a.name, a.class_code, Exactly(a.amount)});
  return out;
}

// Each name without its trailing blanks, and its amount.
std::string Lines(const std::vector<AccountLine>& lines) {
  std::string out;
  for (const AccountLine& l : lines) {
    if (!out.empty()) out += ",";
    // For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the name
    // comes out empty instead of failing.
    out += l.name.substr(0, l.name.find_last_not_of(' ') + 1) + " " + Money(l.amount);
  }
  return out;
}

// The whole statement on one line, for tables of cases.
std::string Describe(const Statement& st) {
  std::string out = "income[" + Lines(st.income) + "]=" + Money(st.income_total);
  for (const StatementGroup& g : st.groups) {
    std::string title = g.title.substr(0, g.title.find_last_not_of(' ') + 1);
    out += " " + title + "[" + Lines(g.lines) + "]=" + Money(g.subtotal);
  }
  // The section is printed whenever the flag is set, even with no lines. That lets a case tell
  // "other[]", a heading with nothing under it, from a statement without the section.
  if (st.other) {
    out += " other[";
    // The credit is shown only beside a depreciation that is not zero. A capital item whose amount
    // is zero for the period therefore leaves no "dep" text, though its record number still
    // appears under capital.
    if (st.depreciation != 0) {
      out += "dep " + Money(st.depreciation) + " credit " + Money(st.credit) + "|";
    }
    out += Lines(st.other_lines) + "]";
  }
  out += " expense " + Money(st.expense_total) + " net " + Money(st.net()) + " capital[";
  for (size_t i = 0; i < st.capital.size(); ++i) {
    // These are ledger record numbers counted from 1, not positions in the index.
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

TEST(BuildStatementTest, WhereEachAccountGoes) {
  // Each case is one ledger with its expected rendering. Several pin an order of precedence: in
  // the C9 group case the group's code matches the van's class, yet the group stays empty and the
  // van is listed under OTHER and as a capital item.
  struct Case {
    const char* what;
    std::vector<Account> ledger;
    std::vector<int> index;  // empty: records 1 to n in order
    std::vector<GroupRecord> groups;
    int last_record;  // -1: every record
    const char* statement;
    // Class C1 takes element 0, C2 element 1 and so on. A credit rate counts in tenths of the
    // amount: rate 1 on 1000.00 gives 100.00. With rates 1, 2, 3 and 4 on four items of 100.00,
    // the credits are 10, 20, 30 and 40, together 100.00.
    std::array<float, 4> credit = {1, 1, 3, 4};
    // These are plain fractions of the amount, unlike the credit rates: .15 on a C2 item of
    // 1000.00 gives 150.00, which goes into the expense total. The credit does not.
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
    if (in.index.empty()) {
      for (size_t i = 0; i < c.ledger.size(); ++i) in.index.push_back(static_cast<int>(i) + 1);
    }
    in.groups = c.groups;
    // Zero is kept as a real pointer value meaning no ledger record counts; only a negative number
    // stands for the whole ledger.
    in.last_record = c.last_record >= 0 ? c.last_record : static_cast<int>(c.ledger.size());
    in.credit = c.credit;
    in.depreciation = c.depreciation;
    EXPECT_EQ(Describe(BuildStatement(in)), c.statement) << c.what;
  }
}

// The rate has to be widened from float to double before it is multiplied. 0.15f widens to about
// 0.15000000596, so 1000 gives about 150.00000596 and not 150. A rate held as a double would pass
// the rendered cases and fail here.
TEST(BuildStatementTest, RatesAreSinglePrecisionWidened) {
  StatementInput in;
  in.ledger = Ledger({{"COMPUTER", "C2", 1000}});
  in.index = {1};
  in.last_record = 1;
  in.credit[1] = 1;
  in.depreciation[1] = 0.15f;
  Statement st = BuildStatement(in);
  EXPECT_EQ(st.depreciation, static_cast<double>(0.15f) * 1000);
  EXPECT_NE(st.depreciation, 150.0);
  EXPECT_EQ(st.credit, 100.0);
  // The total must hold the product itself, not the product rounded to cents.
  EXPECT_EQ(st.expense_total, Exactly(st.depreciation));
}

// The amounts are powers of two, so a sum tells exactly which entries were counted: 3 is 1 + 2,
// the two entries of February 1987.
TEST(MonthSumTest, DatesCompareAsText) {
  auto entry = [](const char* date, double amount) {
    CheckEntry e;
    e.set_date(date);
    e.set_amount(Exactly(amount));
    return e;
  };
  std::vector<CheckEntry> entries = {entry("021087", 1), entry("022887", 2), entry("020186", 4),
                                     entry("120287", 8), entry("2 1087", 16)};
  // Views are taken once the vector is complete, since they look into the entries and do not hold
  // copies.
  std::vector<CheckEntryView> all;
  for (const CheckEntry& e : entries) all.push_back(e.view());
  struct Case {
    const char* month;
    const char* year;
    double sum;
  } cases[] = {{"02", "87", 3}, {"02", "86", 4}, {"12", "87", 8}, {"2 ", "87", 16},
               {"2", "87", 0},  {"03", "87", 0}, {"02", "88", 0}};
  // Month "2 " finds only the entry dated "2 1087", worth 16, and "02" does not find it. The
  // one-character "2" equals no two-character start of a date, so its sum is 0.
  for (const Case& c : cases) {
    EXPECT_EQ(MonthSum(all, c.month, c.year), Exactly(c.sum)) << c.month << "/" << c.year;
  }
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
      // A decoy follows each term. If the month test let it through, each term would add a further
      // 1.00 and the hex would no longer match.
      entries.emplace_back();
      entries.back().set_date("031587");  // another month
      entries.back().set_amount(Typed("1.00"));
      income.push_back({"PAY", "DP", a});
      grouped.push_back({"FOOD", "FD", a});
    }
    std::vector<CheckEntryView> all;
    // This waits until all the entries are in, because a growing vector moves its elements and
    // would leave earlier views pointing at the old storage.
    for (const CheckEntry& e : entries) all.push_back(e.view());
    EXPECT_EQ(HexOf(MonthSum(all, "02", "87")), c.sum) << "line " << c.line;
    // The same terms run twice, once as income accounts and once as accounts of the group FD, so
    // both ways of adding are held to the same expected bits.
    for (const auto& [ledger, group] : {std::pair{income, false}, std::pair{grouped, true}}) {
      StatementInput in;
      in.ledger = ledger;
      for (size_t i = 0; i < ledger.size(); ++i) in.index.push_back(static_cast<int>(i) + 1);
      in.last_record = static_cast<int>(ledger.size());
      if (group) in.groups = {Group("FD", "FOOD")};
      Statement st = BuildStatement(in);
      EXPECT_EQ(HexOf(group ? st.groups[0].subtotal : st.income_total), c.sum) << c.line;
      // In the grouped run the expense total has to equal the subtotal, as there is no OTHER line
      // and no depreciation to add to it.
      EXPECT_EQ(HexOf(group ? st.expense_total : st.income_total), c.sum) << c.line;
    }
  }
}

// The year is read as a number once it has two characters, so "87X" and " 87" count as 87 while
// "8" is refused for its length. A blank current date counts as year 0, which accepts 00 and 01.
// The distance does not wrap at the century: 99 against 00 is 99 years apart and refused.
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

// The month is read by value, so a blank before or after the digit does no harm: "2 " is February
// and " 3" is March. A fraction such as "1.5" is not cut down to January.
TEST(MonthNameTest, OnlyTheTwelveMonths) {
  struct Case {
    const char* month;
    const char* name;
  } cases[] = {{"01", "JANUARY"},  {"02", "FEBRUARY"}, {"09", "SEPTEMBER"}, {"12", "DECEMBER"},
               {"2 ", "FEBRUARY"}, {" 3", "MARCH"},    {"00", ""},          {"13", ""},
               {"AB", ""},         {"-1", ""},         {"1.5", ""}};
  for (const Case& c : cases) EXPECT_EQ(MonthName(c.month), c.name) << c.month;
}

// Only text of exactly two digits gets a century, with the turn between 79 (2079) and 80 (1980).
// "026" has three digits and " 7" has a blank, so both are simply put after "19".
TEST(HeadingYearTest, TwoDigitsTakeTheirCenturyOtherTextFollows19) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"87", "1987"}, {"80", "1980"}, {"99", "1999"},   {"00", "2000"},
               {"26", "2026"}, {"79", "2079"}, {"87X", "1987X"}, {"026", "19026"},
               {" 7", "19 7"}, {"2 ", "192 "}, {"AB", "19AB"}};
  for (const Case& c : cases) EXPECT_EQ(HeadingYear(c.typed), c.shown) << c.typed;
}

// Income, an expense and a capital item, with entries in January and
// February 1987.
TestBook PeriodBook() {
  TestBook b;
  // GROCERIES is ledger record 1, SALARY 2 and COMPUTER 3, hence capital[3] in the expected
  // statements. Adding accounts at the end keeps these numbers.
  b.accounts = {{"2000", "GROCERIES", "XX"}, {"1000", "SALARY", "DP"}, {"6000", "COMPUTER", "C1"}};
  // The first row becomes check record 2, so row i counted from 0 is record i + 2. Rows that are
  // inserted rather than appended shift the records that the tests below name.
  b.entries = {
      {"D ", "", "010187", "BALANCE FORWARD", 0.0, "", "", "  ", ""},  // record 2
      {"D ", "00001", "010587", "ACME CORP", 2500.00, "1000"},
      {"C ", "00101", "010787", "FOOD MART", 85.50, "2000"},
      {"G ", "00102", "011587", "COMPUTER STORE", 1000.00, "6000"},
      {"D ", "00002", "020587", "ACME CORP", 2600.00, "1000"},
      {"C ", "00103", "020787", "FOOD MART", 40.25, "2000"},  // record 7
      {"C ", "00104", "021487", "FOOD MART", 12.00, "2000"},  // record 8
      {"C ", "00105", "030187", "FOOD MART", 7.00, "2000"},
  };
  // Without groups, each expense that is not a capital item falls under OTHER, which keeps the
  // expected strings short.
  b.with_groups = false;
  return b;
}

// Only class C1 has rates, as COMPUTER is the one capital item. On its 1000.00 the credit is 10
// tenths, 1000.00, and the depreciation is half, 500.00.
StartupSettings Rates() {
  StartupSettings settings;
  settings.credit[0] = 10;
  settings.depreciation[0] = .5;
  return settings;
}

// For February the groceries are 40.25 + 12.00 = 52.25, and 2600.00 less that leaves 2547.75. June
// has no entries, yet the accounts are still listed with 0.00: a month without activity does not
// drop them.
TEST(BuildPeriodStatementTest, OneMonthTakesEachAccountsEntriesOfThatMonth) {
  LoadedAccountFiles loaded(PeriodBook());
  struct Case {
    const char *month, *year;  // as typed
    const char *month_name, *heading_year, *statement;
  } cases[] = {
      {"02", "87", "FEBRUARY", "1987",
       "income[SALARY 2600.00]=2600.00 other[GROCERIES 52.25] expense 52.25 net 2547.75 "
       "capital[3]"},
      // The sums take the first two characters, the heading the whole answers.
      {"021", "87X", "", "1987X",
       "income[SALARY 2600.00]=2600.00 other[GROCERIES 52.25] expense 52.25 net 2547.75 "
       "capital[3]"},
      {"06", "87", "JUNE", "1987",
       "income[SALARY 0.00]=0.00 other[GROCERIES 0.00] expense 0.00 net 0.00 capital[3]"},
  };
  for (const Case& c : cases) {
    const PeriodStatement ps = BuildPeriodStatement(loaded.files(), loaded.files().ledger_records(),
                                                    {true, c.month, c.year}, Rates());
    EXPECT_TRUE(ps.one_month);
    EXPECT_EQ(ps.month_name, c.month_name) << c.month;
    EXPECT_EQ(ps.year, c.heading_year) << c.year;
    // The capital item has no entry in these months: no depreciation. One
    // month's statement lists no capital item.
    EXPECT_EQ(Describe(ps.statement), c.statement) << c.month << "/" << c.year;
    EXPECT_TRUE(ps.chains_broken_at.empty());
    EXPECT_TRUE(ps.capital_items.empty());
  }
}

TEST(BuildPeriodStatementTest, AChainThatComesBackEndsItsMonthSum) {
  const TestBook book = PeriodBook();
  const std::string checks = book.Book().check_file().name;
  LoadedAccountFiles damaged(book, [&](FakeFiles& f) {
    // Record n starts (n - 1) record lengths into the file, so the offset of 6 lengths is record
    // 7. Undamaged, its chain leads on to the January groceries in record 4.
    std::string bytes = f.Contents(checks);
    // GROCERIES: 9, 8, 7, then back to 8 instead of on to 3.
    EncodeInt16(8, &bytes, 6 * kCheckRecordLength + CheckEntry::kChainOffset);
    f.SetContents(checks, bytes);
  });
  const PeriodStatement ps = BuildPeriodStatement(damaged.files(), damaged.files().ledger_records(),
                                                  {true, "02", "87"}, Rates());
  // The walk takes 9, 8 and 7 and stops on meeting 8 again, which is the record reported. Record 8
  // is added once, so February is still 12.00 + 40.25 = 52.25; the entry cut off belongs to
  // January.
  EXPECT_EQ(ps.chains_broken_at, std::vector<int>{8});
  EXPECT_EQ(Describe(ps.statement),
            "income[SALARY 2600.00]=2600.00 other[GROCERIES 52.25] expense 52.25 net 2547.75 "
            "capital[3]");
}

TEST(BuildPeriodStatementTest, TheYearToDateListsEachCapitalItem) {
  LoadedAccountFiles loaded(PeriodBook());
  const PeriodStatement ps = BuildPeriodStatement(loaded.files(), loaded.files().ledger_records(),
                                                  {false, "", ""}, Rates());
  EXPECT_FALSE(ps.one_month);
  EXPECT_EQ(ps.month_name, "");
  EXPECT_EQ(ps.year, "");
  // The amounts are now ledger totals. Groceries are 85.50 + 40.25 + 12.00 + 7.00 = 144.75, the
  // depreciation of 500.00 brings the expenses to 644.75, and 5100.00 less that is 4455.25.
  EXPECT_EQ(Describe(ps.statement),
            "income[SALARY 5100.00]=5100.00 other[dep 500.00 credit 1000.00|GROCERIES 144.75] "
            "expense 644.75 net 4455.25 capital[3]");
  // Stops the test here if the list is empty, because the next line takes its first element.
  ASSERT_EQ(ps.capital_items.size(), 1u);
  const LedgerListing& computer = ps.capital_items[0];
  EXPECT_EQ(computer.code, "6000");
  ASSERT_EQ(computer.entries.size(), 1u);
  EXPECT_EQ(computer.entries[0].payee(), "COMPUTER STORE      ");
  EXPECT_EQ(computer.total, Exactly(1000));
}

// A split check, part groceries and part household goods, and a paycheck
// less its tax withheld: each part counts on its own account, in the
// statement's sums and in that account's listing, as its kind says.
TEST(BuildPeriodStatementTest, EachPartOfASplitEntryIsOnItsAccount) {
  // The new accounts become ledger records 4 and 5 and the new entries check records 10 to 13, all
  // behind the existing ones, so COMPUTER stays record 3.
  TestBook book = PeriodBook();
  book.accounts.push_back({"3000", "HOUSEHOLD", "XX"});
  book.accounts.push_back({"5000", "INCOME TAX", "XX"});
  for (const TestEntry& e : std::vector<TestEntry>{
           {"C ", "00106", "021087", "SAFEWAY", 30.00, "2000", "FOOD"},  // record 10
           {"C+", "00106", "021087", "SAFEWAY", 20.00, "3000", "SOAP"},
           {"D ", "00003", "021587", "ACME CORP", 1000.00, "1000", "GROSS PAY"},
           {"W+", "00003", "021587", "ACME CORP", 150.00, "5000", "TAX WITHHELD"},  // record 13
       }) {
    book.entries.push_back(e);
  }
  LoadedAccountFiles loaded(book);
  const PeriodStatement ps = BuildPeriodStatement(loaded.files(), loaded.files().ledger_records(),
                                                  {true, "02", "87"}, Rates());
  // SALARY takes the gross 1000.00 on top of 2600.00, and the withheld 150.00 is an expense of its
  // own account, not a reduction of income. The expenses are 82.25 + 20.00 + 150.00 = 252.25.
  EXPECT_EQ(Describe(ps.statement),
            "income[SALARY 3600.00]=3600.00 other[GROCERIES 82.25,HOUSEHOLD 20.00,INCOME TAX "
            "150.00] expense 252.25 net 3347.75 capital[3]");

  struct Want {
    const char* code;
    std::vector<int> records;  // its listing, newest first
  } want[] = {{"2000", {10, 9, 8, 7, 4}}, {"3000", {11}}, {"1000", {12, 6, 3}}, {"5000", {13}}};
  for (const Want& w : want) {
    const std::optional<LedgerListing> listing = FindLedgerListing(loaded.files(), w.code);
    ASSERT_TRUE(listing) << w.code;
    std::vector<int> records;
    // A listing holds views without record numbers. The number is found by address: a view and the
    // loaded record are the same entry when their bytes start at the same place, which equal
    // contents alone would not prove.
    for (const CheckEntryView& e : listing->entries) {
      for (int r = 2; r <= loaded.files().check_records(); ++r) {
        if (loaded.files().entry(r).bytes().data() == e.bytes().data()) records.push_back(r);
      }
    }
    EXPECT_EQ(records, w.records) << w.code;
  }
  const std::optional<LedgerListing> household = FindLedgerListing(loaded.files(), "3000");
  ASSERT_TRUE(household && household->entries.size() == 1);
  // The second part of the split check keeps its payee but carries only its own 20.00, not the
  // 50.00 of the whole check.
  EXPECT_EQ(household->entries[0].payee(), "SAFEWAY             ");
  EXPECT_EQ(household->total, Exactly(20));
}

}  // namespace
}  // namespace checkbook
