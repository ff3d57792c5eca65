// The report tests' books, built with the suite's one test book and rebuilt
// as REBUILD leaves them, and a whole run of REPORTS over one.
#ifndef CHECKBOOK_REPORTS_REPORTS_TESTING_H_
#define CHECKBOOK_REPORTS_REPORTS_TESTING_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "book/book_testing.h"
#include "foundation/fake_platform.h"
#include "foundation/golden_testing.h"
#include "reports/reports.h"

namespace checkbook::reports {

// The book of the report tests before its data: HELP.DAT dated 02/15/87 with
// the percentages the income statement tests use, the account HOME in slot 1
// on drives B, C and D, its catalogue records last changed the day before.
inline TestBook ReportsBook() {
  TestBook b;
  b.current_date = "021587";
  b.credit = {"10", "1", "", ""};
  b.depreciation = {".2", ".15", "", ""};
  b.drives = "BCD";
  b.slot = 1;
  b.eof_date = "021487";
  return b;
}

// The book most report tests read: accounts of every class in a ledger file
// that is not in code order, three groups (one that collects nothing), and
// entries of every kind, some of them outside February 1987.
inline TestBook StandardBook() {
  TestBook b = ReportsBook();
  b.accounts = {
      {"2000", "GROCERIES", "FD"},   {"1000", "SALARY", "DP"},     {"6000", "COMPUTER", "C2"},
      {"4000", "MEDICAL", "TX"},     {"3000", "RENT", "HS"},       {"1100", "CONSULTING", "DP"},
      {"2100", "RESTAURANTS", "FD"}, {"5000", "TRANSFERS", "IN"},  {"6100", "TRUCK", "C9"},
      {"7000", "MISC", "XX"},        {"4100", "TAXES PAID", "TX"}, {"8000", "UNUSED", "FD"},
      {"5100", "CAR LOAN", "LN"},
  };
  b.groups = {{"FD", "FOOD"}, {"HS", "HOUSING"}, {"ZZ", "EMPTY GROUP"}};
  b.entries = {
      {"D ", "", "010187", "BALANCE FORWARD", 1500.00, "", "", "  ", ""},
      {"D ", "00001", "010587", "ACME CORP", 2500.00, "1000", "JANUARY PAY", "X ", "   123"},
      {"C ", "00101", "010787", "FOOD MART", 85.40, "2000", "WEEKLY SHOPPING", "X ", ""},
      {"C ", "00102", "010987", "CITY PROPERTIES", 650.00, "3000", "JANUARY RENT", "  ", ""},
      {"P ", "00103", "011287", "DR. SMITH", 120.00, "4000", "CHECKUP", "  ", ""},
      {"G ", "00104", "011587", "COMPUTER STORE", 1000.00, "6000", "DESKTOP COMPUTER AND PRINTER",
       "  ", ""},
      {"W ", "", "012087", "CASH MACHINE", 60.00, "2100", "DINNER", "  ", ""},
      {"D ", "00002", "020287", "JONES & CO", 400.00, "1100", "CONSULTING FEE", "  ", "A00123"},
      {"C ", "00105", "020587", "FOOD MART", 92.15, "2000", "", "  ", ""},
      {"S ", "", "020887", "BANK", 15.00, "7000", "SERVICE CHARGE", "  ", ""},
      {"C ", "00106", "021087", "CITY PROPERTIES", 650.00, "3000", "FEBRUARY RENT", "  ", "123   "},
      {"X ", "00107", "021187", "IRS", 300.00, "4100", "ESTIMATED TAX", "  ", ""},
      {"D ", "00003", "021287", "ACME CORP", 2500.00, "1000", "FEBRUARY PAY", "  ", "   123"},
      {"C ", "00108", "021387", "TRUCK DEALER", 800.00, "6100", "TRUCK DOWN PAYMENT", "  ", ""},
      {"C ", "00109", "021487", "food mart", 40.00, "2000", "", "  ", "   456"},
      {"  ", "00110", "021587", "SAVINGS", 200.00, "5000", "TRANSFER TO SAVINGS", "  ", "   123"},
      {"C ", "00111", "121586", "BIG BANK", 250.00, "5100", "LOAN PAYMENT", "  ", ""},
  };
  return b;
}

// One whole run of REPORTS over a fake platform holding `book`; the keys end
// where the run should stop.
struct ReportsRun {
  std::unique_ptr<FakePlatform> fake = std::make_unique<FakePlatform>();
  int status = -1;

  std::string Screen() const { return fake->console.ScreenText(); }
  const std::string& Output() const { return fake->console.output(); }
  std::string Printed(size_t job = 0) const {
    const auto& jobs = fake->printer.jobs();
    return job < jobs.size() ? PrinterText(jobs[job]) : "(no print job)";
  }
  size_t Jobs() const { return fake->printer.jobs().size(); }
};

inline ReportsRun RunReports(const TestBook& book, std::string_view keys) {
  ReportsRun run;
  book.Install(run.fake->files);
  run.fake->console.Type(keys);
  run.status = reports::Run(run.fake->platform);
  return run;
}

}  // namespace checkbook::reports

#endif  // CHECKBOOK_REPORTS_REPORTS_TESTING_H_
