// Report 4's figures, the income statement: income items, the expense groups
// of the ledger group file, other expenses with the first-year depreciation
// and the investment credit on capital items, the totals, and for the year to
// date the listing of every capital item. The arithmetic is pure
// (BuildStatement); BuildPeriodStatement reads it from the account files.
#ifndef CHECKBOOK_BOOK_INCOME_STATEMENT_H_
#define CHECKBOOK_BOOK_INCOME_STATEMENT_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "book/account_files.h"
#include "book/ledger_listing.h"
#include "book/period.h"
#include "book/report_figures.h"
#include "foundation/amount.h"
#include "foundation/check_file.h"
#include "foundation/ledger_file.h"
#include "foundation/startup_settings.h"

namespace checkbook {

// One ledger record as the statement sees it; `amount` is its ledger total
// for the year to date, its month sum for one month.
struct StatementAccount {
  std::string name;
  std::string class_code;
  Amount amount;
};

struct StatementInput {
  std::vector<StatementAccount> ledger;  // ledger record n at [n - 1]
  int last_record = 0;              // the ledger file's end-of-file pointer, at most ledger.size()
  std::vector<int> index;           // ledger record numbers in code order, each within ledger
  std::vector<GroupRecord> groups;  // in record order
  // The HELP file's rates as REPORTS holds them: single precision.
  std::array<float, 4> credit{}, depreciation{};
};

struct StatementGroup {
  std::string title;
  std::vector<AccountLine> lines;
  Amount subtotal;
};

// The sums of amounts are exact amounts, each term added in the order the
// statement lists it. The depreciation and the credit are products of an
// amount and a single-precision rate: doubles, added into the expense total
// as the amount their double is.
struct Statement {
  std::vector<AccountLine> income;
  Amount income_total;
  std::vector<StatementGroup> groups;
  bool other = false;  // the statement has an OTHER section
  double depreciation = 0, credit = 0;
  std::vector<AccountLine> other_lines;
  Amount expense_total;      // depreciation included
  std::vector<int> capital;  // ledger records listed among the capital items
  Amount net() const;
};

// Sorts the accounts into the statement: every account appears at most once
// among income, groups and OTHER, each marked when it is placed or left out.
Statement BuildStatement(const StatementInput& in);

// The Amounts of `entries` whose Date begins with `month` and ends with
// `year` (two characters each, compared as text), added in their order.
Amount MonthSum(const std::vector<CheckEntryView>& entries, std::string_view month,
                std::string_view year);

// The year test: at least 2 characters, and a numeric value within 1 of the
// two-digit year of `current_date` (MMDDYY), earlier or later.
bool YearAccepted(std::string_view year, std::string_view current_date);

// "JANUARY" to "DECEMBER" for a month value 1 to 12, "" otherwise.
std::string MonthName(std::string_view month);

// The year of the heading from the year typed: a two-digit year 00 to 79 is
// 2000 to 2079 and 80 to 99 is 1980 to 1999; any other text follows "19" as
// typed ("87X" gives "1987X").
std::string HeadingYear(std::string_view year);

// The statement asked for: the year to date, one month, or a period of any
// dates (a past year's, say), whose amounts are the sums of its entries.
struct StatementPeriod {
  bool one_month = false;
  // One month's answers as typed; the sums take their first two characters
  // as dates hold them.
  std::string month, year;
  // A period's entries by ledger code; the statement is then the period's,
  // with its capital items listed as the year to date lists them. Outlives
  // the statement.
  const PeriodLedger* range = nullptr;
};

// The statement of the account files for a period, with what the files add
// to its arithmetic.
struct PeriodStatement {
  bool one_month = false;
  bool range = false;  // a period of any dates
  // One month: its name (MonthName) and year (HeadingYear) as the statement
  // is headed.
  std::string month_name, year;
  Statement statement;
  // One month: the entries where a ledger chain came back on itself, which
  // ended its month sum, in ledger record order.
  std::vector<int> chains_broken_at;
  // The year to date and a period: the listing of each of statement.capital,
  // in order.
  std::vector<LedgerListing> capital_items;
};

// Needs the index, the ledger file, the check file (not for a period of
// any dates) and the group file loaded. `last_record` is the ledger file's end-of-file pointer, at
// most its records; the rates are the start-up settings'.
PeriodStatement BuildPeriodStatement(const AccountFiles& files, int last_record,
                                     const StatementPeriod& period,
                                     const StartupSettings& settings);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_INCOME_STATEMENT_H_
