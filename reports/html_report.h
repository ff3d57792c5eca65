// The HTML report: one self-contained page of the income statement, four
// charts drawn as inline SVG, the deduction summary and the ledger listings,
// every figure taken from the same models as the text reports. The figures
// are gathered from the book (GatherHtmlFigures) apart from the page written
// from them (WriteHtmlPage), so that a test can hold the page against
// either.
#ifndef CHECKBOOK_REPORTS_HTML_REPORT_H_
#define CHECKBOOK_REPORTS_HTML_REPORT_H_

#include <optional>
#include <string>
#include <vector>

#include "book/account_files.h"
#include "book/account_records.h"
#include "book/account_summary.h"
#include "book/income_statement.h"
#include "book/ledger_listing.h"
#include "book/period_book.h"
#include "book/report_figures.h"
#include "foundation/amount.h"
#include "foundation/output.h"
#include "foundation/platform.h"
#include "foundation/startup_settings.h"

namespace checkbook::reports {

struct HtmlMonth {
  int year = 0, month = 0;
  bool operator==(const HtmlMonth&) const = default;
};

// One series of a chart: an amount for each month of the period.
struct HtmlSeries {
  std::string name;
  std::vector<Amount> months;
};

struct HtmlFigures {
  std::string account;  // the account's name as the files hold it
  std::string period;   // as the text reports head it ("2026", "EVERY DATE" ...)
  PeriodStatement statement;
  AccountSummary deductions;
  // The same period a year before, when the book holds entries of it.
  std::string before_period;
  std::optional<Statement> before;
  std::optional<AccountSummary> deductions_before;
  // Every account with entries in the period, in code order.
  std::vector<LedgerListing> listings;
  std::vector<HtmlMonth> months;
  // Spending by expense group (the statement's groups, then OTHER), and the
  // income items together, month by month.
  std::vector<HtmlSeries> spending;
  HtmlSeries income;
  // The balance before the period's first entry and at each month's end,
  // ghost entries left out.
  Amount opening;
  std::vector<Amount> balance;
  // The ten largest payees of the spending, largest first.
  std::vector<AccountLine> payees;
};

// The figures of the period asked for (none: the register's year to date,
// as `checkbook report 4` gives it). `files` holds the index, the ledger, the
// check and the group files of `current`, and outlives the figures, as does
// `period`, loaded for `asked`; `disk` is read for the archive.
Status GatherHtmlFigures(Files& disk, const AccountBook& book, const AccountRecords& current,
                         const AccountFiles& files, const std::optional<Period>& asked,
                         const PeriodBook& period, const StartupSettings& settings,
                         HtmlFigures* figures);

// The page, UTF-8, on `out` as it is made.
void WriteHtmlPage(const HtmlFigures& figures, Output& out);

// The page's one script and the hash its content security policy allows it
// by ("sha256-..."), taken here from the script itself.
const std::string& HtmlScript();
std::string HtmlScriptHash();

}  // namespace checkbook::reports

#endif  // CHECKBOOK_REPORTS_HTML_REPORT_H_
