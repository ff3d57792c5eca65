// A book split twice, 1986 and then 1987, by SPLIT itself with the rebuild
// it offers: two years in the archive of past years and the register. The
// reports, the exports and `checkbook years` over them, against what the
// register showed before each split and sums worked out by hand.
#include <gtest/gtest.h>

#include <cstdio>

#include "book/book_testing.h"
#include "exchange/data_command.h"
#include "foundation/files_testing.h"
#include "foundation/invariants_testing.h"
#include "reports/report_command.h"
#include "split/split.h"

namespace checkbook {
namespace {

struct Ran {
  int status = -1;
  std::string out, err;
};

// The year's account book: a salary, groceries and rent in their groups, a
// deduction, a capital item of class 2, and a miscellaneous expense.
TestBook Book1986() {
  TestBook b;
  b.current_date = "123186";
  b.slot = 1;
  b.drives = "AAD";
  b.credit = {"10", "1", "", ""};
  b.depreciation = {".2", ".15", "", ""};
  b.accounts = {{"1000", "SALARY", "DP"},  {"2000", "GROCERIES", "FD"}, {"3000", "RENT", "HS"},
                {"4000", "MEDICAL", "TX"}, {"6000", "COMPUTER", "C2"},  {"7000", "MISC", "XX"}};
  b.groups = {{"FD", "FOOD"}, {"HS", "HOUSING"}};
  b.entries = {
      {"D ", "", "010186", "BALANCE FORWARD", 1000.00, "", "OPENING BALANCE", "R "},
      {"D ", "", "011586", "ACME CORP", 2000.00, "1000", "PAY", "R ", "   123"},
      {"C ", "  101", "020186", "FOOD MART", 100.00, "2000", "", "R "},
      {"C ", "  102", "030186", "LANDLORD", 500.00, "3000", "", "R "},
      {"C ", "  103", "070186", "DR SMITH", 80.00, "4000", "", "R "},
      {"C ", "  104", "080186", "COMPUTER STORE", 1000.00, "6000", "", "R "},
      {"D ", "", "091586", "ACME CORP", 2000.00, "1000", "PAY", "R ", "   123"},
      {"C ", "  105", "120186", "FOOD MART", 150.00, "2000", "", "R "},
      // A ghost moves with its year, reconciled or not.
      {"G ", "  106", "121586", "FOOD MART", 40.00, "2000", "PLANNED"},
  };
  return b;
}

constexpr char kColumns[] = "kind,number,date,payee,amount,ledger,description,reconciled,account\n";
constexpr char k1987[] =
    "D,,1987-01-15,ACME CORP,2100.00,1000,PAY,Y,123\n"
    "C,107,1987-02-01,FOOD MART,120.00,2000,,Y,\n"
    "C,108,1987-03-01,LANDLORD,550.00,3000,,Y,\n"
    "C,109,1987-06-01,DR SMITH,60.00,4000,,N,\n"  // outstanding: it stays in the register
    "C,110,1987-07-01,FOOD MART,90.00,2000,,Y,\n"
    "S,,1987-07-31,BANK,5.00,7000,,Y,\n";
constexpr char k1988[] =
    "D,,1988-01-15,ACME CORP,2200.00,1000,PAY,N,123\n"
    "C,111,1988-02-01,FOOD MART,130.00,2000,,N,\n";

// An account line of a report: the name, then the amount ending in column 39.
std::string AccountLine(std::string name, const std::string& amount) {
  name.resize(29, ' ');
  return name + std::string(10 - amount.size(), ' ') + amount;
}

bool Has(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

// The text from its second line on: a statement without its heading.
std::string Body(const std::string& text) { return text.substr(text.find('\n') + 1); }

class YearsTest : public testing::Test {
 protected:
  YearsTest() {
    fake_.files.AddDirectory("/data/OLD");
    fake_.files.MapDrive('D', "/data/OLD");
    Status s = Book1986().Write(fake_.files);
    EXPECT_TRUE(s.ok()) << s.message();
  }
  Ran Report(std::vector<std::string> args) {
    args.insert(args.begin(), "report");
    Ran ran;
    ran.status = reports::ReportCommand(fake_.platform, args, &ran.out, &ran.err);
    EXPECT_EQ(ran.status, 0) << testing::PrintToString(args) << ": " << ran.err;
    return ran;
  }
  Ran Data(const std::vector<std::string>& args) {
    Ran ran;
    ran.status =
        exchange::DataCommand(fake_.platform, exchange::PosixInputs(), args, &ran.out, &ran.err);
    return ran;
  }
  void Import(const std::string& rows) {
    fake_.files.SetOutside("/rows.csv", std::string(kColumns) + rows);
    const Ran ran = Data({"import", "checks", "/rows.csv"});
    ASSERT_EQ(ran.status, 0) << ran.err;
  }
  // A first split of `yy`, the rebuild it offers taken with Enter.
  void Split(const std::string& yy) {
    FakePlatform& f = fake_;
    f.console.Type("1\r" + yy + "\rY\r\r\r");
    ASSERT_EQ(split::Run(f.platform), 0) << f.console.ScreenText();
    EXPECT_NE(f.console.output().find("THE CURRENT ACCOUNT IS REBUILT: IT IS READY TO USE."),
              std::string::npos)
        << f.console.ScreenText();
    const Ran verify = Data({"verify"});
    EXPECT_EQ(verify.status, 0) << "after the split of " << yy << ":\n" << verify.out;
    EXPECT_EQ(verify.out, "NO INCONSISTENCY FOUND.\n");
  }
  // The two splits, each year's income statement read before its split.
  void SplitTwice(std::string* statement_1986, std::string* statement_1987) {
    *statement_1986 = Report({"4"}).out;
    Split("86");
    Import(k1987);
    *statement_1987 = Report({"4"}).out;
    Split("87");
    Import(k1988);
  }

  FakePlatform fake_;
};

TEST_F(YearsTest, AnArchivedYearsIncomeStatementIsTheOneItsRegisterShowed) {
  std::string before_1986, before_1987;
  SplitTwice(&before_1986, &before_1987);
  ASSERT_TRUE(fake_.files.Has("/data/OLD/1986/OHOME.TXT"));
  ASSERT_TRUE(fake_.files.Has("/data/OLD/1987/OHOME.TXT"));
  EXPECT_FALSE(fake_.files.Has("/data/OLD/OHOME.TXT"));
  for (auto [year, before] : {std::pair{"1986", before_1986}, {"1987", before_1987}}) {
    const std::string after = Report({"4", "--year", year}).out;
    EXPECT_EQ(after.substr(0, after.find('\n')), std::string("INCOME ITEMS FOR ") + year);
    EXPECT_EQ(Body(after), Body(before)) << year << " before its split:\n" << before;
  }
  EXPECT_TRUE(Has(before_1986, "FIRST YEAR DEPRECIATION         $150.00")) << before_1986;
  // The register now holds 1987's outstanding check and 1988.
  EXPECT_TRUE(Has(Report({"4"}).out, AccountLine("SALARY", "$2200.00")));
}

// Each report over a range from the middle of 1986 to the middle of 1987:
// both archived years and the register's outstanding 1987 check.
TEST_F(YearsTest, EachReportOverARangeAcrossTheYears) {
  std::string unused_1986, unused_1987;
  SplitTwice(&unused_1986, &unused_1987);
  const std::vector<std::string> range = {"--from", "07/01/86", "--to", "06/30/87"};
  auto over = [&](std::vector<std::string> args) {
    args.insert(args.end(), range.begin(), range.end());
    return Report(args).out;
  };
  // By hand: salary 2000 (09/15/86) + 2100; groceries 150 + the ghost's 40
  // + 120; rent 550; medical 80 + 60 (the register's); the computer 1000;
  // nothing of misc's 5 (07/31/87) and no balance forward.
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lines;
  } cases[] = {
      {{"1"},
       {"PERIOD: 07/01/1986 TO 06/30/1987", AccountLine("SALARY", "$4100.00"),
        AccountLine("GROCERIES", "$310.00"), AccountLine("RENT", "$550.00"),
        AccountLine("MEDICAL", "$140.00"), AccountLine("COMPUTER", "$1000.00"),
        AccountLine("MISC", "$0.00")}},
      {{"2", "--ledger", "2000"},
       {"C   107 020187 FOOD MART               $120.00 2000        * ",
        "G   106 121586 FOOD MART                $40.00 2000           PLANNED",
        "C   105 120186 FOOD MART               $150.00 2000        R ",
        "ACCOUNT TOTAL ==>    $310.00"}},
      {{"3"},
       {"ACCOUNT TOTAL ==>   $4100.00", "ACCOUNT TOTAL ==>    $310.00",
        "ACCOUNT TOTAL ==>    $550.00", "ACCOUNT TOTAL ==>    $140.00",
        "ACCOUNT TOTAL ==>   $1000.00"}},
      // Income 4100; food 310, housing 550, the depreciation 150 (credit
      // 100) and misc 0: expenses 1010, net 3090.
      {{"4"},
       {"INCOME ITEMS FOR 07/01/1986 TO 06/30/1987", "TOTAL INCOME ==>   $4100.00",
        "                                               $310.00",
        "FIRST YEAR DEPRECIATION         $150.00", "(Investment credit:   $100.00)",
        "TOTAL EXPENSES ==>   $1010.00", "NET OVER EXPENSES ==>   $3090.00"}},
      {{"5"}, {AccountLine("MEDICAL", "$140.00")}},
      {{"6", "--payee", "food mart"}, {"TOTAL ==>    $310.00"}},
      {{"7", "--customer", "123"},
       {"==> INCOME   $4100.00  EXPENSE      $0.00   TOTAL   $4100.00"}},
  };
  for (const Case& c : cases) {
    const std::string text = over(c.args);
    for (const std::string& line : c.lines) {
      EXPECT_TRUE(Has(text, line)) << "report " << c.args[0] << ": " << line << "\n" << text;
    }
  }
  // Over the turn of the year alone: December 1986 and January 1987.
  const std::string turn = Report({"1", "--from", "120186", "--to", "013187"}).out;
  EXPECT_TRUE(Has(turn, AccountLine("SALARY", "$2100.00"))) << turn;
  EXPECT_TRUE(Has(turn, AccountLine("GROCERIES", "$190.00"))) << turn;
  // The register's report 1 keeps what REPORTS shows: the ledger totals.
  const std::string register_only = Report({"1"}).out;
  EXPECT_TRUE(Has(register_only, AccountLine("MEDICAL", "$60.00"))) << register_only;
}

Ran Shell(const std::string& command) {
  Ran ran;
  std::FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
  if (!p) return ran;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) ran.out.append(buf, n);
  ran.status = pclose(p);
  return ran;
}

// The journal of every year, as ledger sums it, has the balance the
// register's header has: the book's opening balance and every entry since.
TEST_F(YearsTest, TheJournalOfAllYearsHasTheRegistersBalance) {
  std::string unused_1986, unused_1987;
  SplitTwice(&unused_1986, &unused_1987);
  const Ran all = Data({"export", "journal", "--from", "01/01/80"});
  ASSERT_EQ(all.status, 0) << all.err;
  const Ran to_june = Data({"export", "journal", "--from", "070186", "--to", "063087"});
  ASSERT_EQ(to_june.status, 0) << to_june.err;
  EXPECT_TRUE(Has(to_june.out,
                  "; the balance brought forward to 1986-07-01\n"
                  "1986-07-01 * BALANCE FORWARD\n"
                  "    ; BALANCE BEFORE 1986-07-01\n"
                  "    Equity:Balance Forward                           $-2400.00\n"))
      << to_june.out;
  EXPECT_TRUE(Has(all.out, "; entry 3 of D:1986/OHOME.TXT\n1986-01-15 * ACME CORP")) << all.out;
  const Ran show = Data({"show"});
  // By hand: 1000, then 1986's 2170, 1987's 1275 and 1988's 2070.
  EXPECT_TRUE(Has(show.out, "6515.00")) << show.out;
  if (Shell("command -v ledger").status != 0) GTEST_SKIP() << "ledger is not installed";
  TempDir dir;
  for (auto [journal, balance] : {std::pair{&all.out, "6515"}, {&to_june.out, "4540"}}) {
    const std::string path = dir.path() + "/home.journal";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(journal->data(), 1, journal->size(), f), journal->size());
    ASSERT_EQ(std::fclose(f), 0);
    const Ran bal =
        Shell("ledger --strict -f " + path +
              " bal ^Assets --flat --no-total --format '%(quantity(display_total))\\n'");
    EXPECT_EQ(bal.status, 0);
    EXPECT_EQ(bal.out, std::string(balance) + "\n") << *journal;
  }
}

TEST_F(YearsTest, TheYearsTheBookHolds) {
  std::string unused_1986, unused_1987;
  SplitTwice(&unused_1986, &unused_1987);
  const Ran years = Data({"years"});
  ASSERT_EQ(years.status, 0) << years.err;
  EXPECT_EQ(years.out,
            "YEAR     ARCHIVED  REGISTER           NET       BALANCE  ARCHIVED IN\n"
            "1986            8         0       2170.00       3170.00  D:1986/OHOME.TXT\n"
            "1987            5         1       1275.00       4445.00  D:1987/OHOME.TXT\n"
            "1988            0         2       2070.00       6515.00\n"
            "OPENING BALANCE 1000.00, RECORD 2 OF D:1986/OHOME.TXT.\n");
  // The CSV of a year reads the archive too, after its balance forward.
  const Ran csv = Data({"export", "checks", "--year", "1987"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_TRUE(
      Has(csv.out, "\r\nD,,1987-01-01,BALANCE FORWARD,3170.00,,BALANCE BEFORE 1987-01-01,Y,"))
      << csv.out;
  size_t rows = 0;
  for (char c : csv.out) rows += c == '\n';
  EXPECT_EQ(rows, 1u + 1 + 6) << csv.out;
}

// A year's old checks file from a split of before, where SPLIT first writes
// it: read as its year's, named by `checkbook years`, filed by --file.
TEST_F(YearsTest, AnOldChecksFileFromBeforeIsReadAndFiled) {
  Split("86");
  const std::string filed = fake_.files.Contents("/data/OLD/1986/OHOME.TXT");
  ASSERT_TRUE(fake_.files.Delete("D:1986/OHOME.TXT").ok());
  fake_.files.SetContents("/data/OLD/OHOME.TXT", filed);
  EXPECT_TRUE(Has(Report({"1", "--year", "1986"}).out, AccountLine("SALARY", "$4000.00")));
  Ran years = Data({"years"});
  EXPECT_TRUE(
      Has(years.out, "1986            8         0       2170.00       3170.00  D:OHOME.TXT\n"))
      << years.out;
  EXPECT_TRUE(
      Has(years.out,
          "D:OHOME.TXT HOLDS AN OLD CHECKS FILE OF 1986, NOT IN THE ARCHIVE: checkbook years "
          "--file FILES IT AS D:1986/OHOME.TXT.\n"))
      << years.out;
  years = Data({"years", "--file"});
  EXPECT_EQ(years.status, 0) << years.err;
  EXPECT_TRUE(Has(years.out, "D:OHOME.TXT IS FILED AS D:1986/OHOME.TXT.\n")) << years.out;
  EXPECT_EQ(fake_.files.Contents("/data/OLD/1986/OHOME.TXT"), filed);
  EXPECT_FALSE(fake_.files.Has("/data/OLD/OHOME.TXT"));
  years = Data({"years", "--file"});
  EXPECT_EQ(years.status, 1);
  EXPECT_EQ(years.err, "checkbook years: THERE IS NO D:OHOME.TXT TO FILE. NOTHING WAS CHANGED.\n");
  EXPECT_EQ(Data({"years", "--all"}).status, 2);
}

TEST_F(YearsTest, TheExportsRefuseWhatIsNoPeriod) {
  struct Case {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"export", "ledger", "--year", "1986"},
       "--year, --from and --to are for checks and journal"},
      {{"export", "journal", "--year", "1986", "--to", "010187"}, "--year or --from and --to"},
      {{"export", "checks", "--from", "13/01/86"}, "--from '13/01/86': "},
      {{"export", "--year", "1986"}, "one table is wanted"},
  };
  for (const Case& c : cases) {
    const Ran ran = Data(c.args);
    EXPECT_EQ(ran.status, 2) << testing::PrintToString(c.args);
    EXPECT_TRUE(Has(ran.err, c.err)) << ran.err;
    EXPECT_EQ(ran.out, "");
  }
}

}  // namespace
}  // namespace checkbook
