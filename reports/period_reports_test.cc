// The reports over dates asked for: D at the output question, the dates,
// and each report over them, the archive of past years with the register.
#include <gtest/gtest.h>

#include "foundation/bytes_testing.h"
#include "reports/reports_testing.h"

namespace checkbook::reports {
namespace {

bool Has(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

// The standard book with 1986 archived: its old checks file in the year's
// folder, as a first split of 1986 leaves it.
TestBook ArchivedBook() { return StandardBook(); }

void Archive1986(FakeFiles& files) {
  const std::string header = CheckHeader().bytes();
  auto entry = [](const char* kind, const char* date, double amount, const char* payee,
                  const char* ledger) {
    return TestEntry{kind, "", date, payee, amount, ledger, "", "R "}.Record().bytes();
  };
  files.SetContents("D:1986/OHOME.TXT",
                    JoinRecords({header, entry("D ", "010186", 900, "BALANCE FORWARD", "1000"),
                                 entry("D ", "061586", 2400, "ACME CORP", "1000"),
                                 entry("C ", "121286", 80, "FOOD MART", "2000")}));
}

ReportsRun RunWithArchive(std::string_view keys) {
  ReportsRun run;
  ArchivedBook().Install(run.fake->files);
  Archive1986(run.fake->files);
  run.fake->console.Type(keys);
  run.status = reports::Run(run.fake->platform);
  return run;
}

TEST(PeriodReportsTest, TheDatesAreANewAnswerToTheOutputQuestion) {
  // 1, D, a date that is none, a year; then the screen.
  ReportsRun run = RunWithArchive("1D\r023087\r1986\r1\r");
  const std::string out = run.Output();
  EXPECT_TRUE(Has(out, "FEBRUARY 1987 HAS 28 DAYS.")) << out;
  EXPECT_TRUE(Has(out, "DATES: 1986\r\nOUTPUT TO 1) SCREEN OR 2) PRINTER? ")) << out;
  EXPECT_TRUE(MatchesGolden(run.Screen(), "period_summary.txt"));
}

TEST(PeriodReportsTest, TheLastDateIsNeverBeforeTheFirst) {
  ReportsRun run = RunWithArchive("1D\r020187\r013187\r\r1\r");
  EXPECT_TRUE(Has(run.Output(), "THE LAST DATE IS BEFORE THE FIRST.\r\n")) << run.Output();
  EXPECT_TRUE(Has(run.Output(), "DATES: 02/01/1987 ON\r\n")) << run.Output();
}

// Each report over a range that crosses from the archive's 1986 into the
// register's 1987, against sums worked out by hand: the archive's balance
// forward is no transaction of the range.
TEST(PeriodReportsTest, EachReportOverARangeAcrossTheYears) {
  struct Case {
    const char* keys;  // after D and the dates 06/01/86 to 01/10/87
    std::vector<std::string> shown;
  } cases[] = {
      {"1\r",
       {"SALARY                         $4900.00", "GROCERIES                       $165.40",
        "CONSULTING                        $0.00"}},
      {"1\r2000\r",
       {"GROCERIES", "C 00101 010787 FOOD MART                $85.40",
        "C       121286 FOOD MART                $80.00", "ACCOUNT TOTAL ==>    $165.40"}},
      {"1\r",  // report 4: no question of its own
       {"INCOME ITEMS FOR 06/01/1986 TO 01/10/1987", "TOTAL INCOME ==>   $4900.00",
        "RENT                            $650.00"}},
      {"1\r", {"PERIOD: 06/01/1986 TO 01/10/1987", "MEDICAL                           $0.00"}},
      {"1\rFOOD\r\r", {"TOTAL ==>    $165.40"}},
      {"1\r123\r", {"==> INCOME   $2500.00  EXPENSE      $0.00   TOTAL   $2500.00"}},
  };
  const char reports[] = {'1', '2', '4', '5', '6', '7'};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string keys = std::string(1, reports[i]) + "D\r060186\r011087\r" + cases[i].keys;
    ReportsRun run = RunWithArchive(keys);
    for (const std::string& line : cases[i].shown) {
      EXPECT_TRUE(Has(run.Output(), line)) << reports[i] << ": " << line << "\n" << run.Screen();
    }
    EXPECT_FALSE(Has(run.Output(), "ENTER CHOICE")) << reports[i];
  }
}

// A register whose entries all went to the archive still lists the
// archive's over dates: report 6 goes on to its questions.
TEST(PeriodReportsTest, ARegisterWithoutEntriesStillHasItsArchive) {
  TestBook book = StandardBook();
  book.entries.resize(1);
  for (bool archived : {false, true}) {
    ReportsRun run;
    book.Install(run.fake->files);
    if (archived) Archive1986(run.fake->files);
    run.fake->console.Type("6D\r1986\r1\rACME\r\r");
    run.status = reports::Run(run.fake->platform);
    EXPECT_EQ(Has(run.Output(), "ENTER PAYEE YOU WANT LISTED"), archived);
    EXPECT_EQ(Has(run.Output(), "D       061586 ACME CORP              $2400.00"), archived)
        << run.Screen();
  }
}

}  // namespace
}  // namespace checkbook::reports
