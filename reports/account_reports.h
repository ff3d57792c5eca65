// Reports 1 to 3: the summary of the ledger accounts with their totals, the
// transactions of one account found by its code, and the transactions of
// every account in code order; and the listing of one account's chain that
// the income statement also writes.
#ifndef CHECKBOOK_REPORTS_ACCOUNT_REPORTS_H_
#define CHECKBOOK_REPORTS_ACCOUNT_REPORTS_H_

#include "book/account_summary.h"
#include "book/ledger_listing.h"
#include "reports/report_output.h"

namespace checkbook::reports {

// The account's name, its entries and its stored total; nothing for an
// account without entries. A chain that came back to an entry already listed
// ends with the line "CHAIN BROKEN AT RECORD n - RUN REBUILD" before the
// total. Stops before the total when the abort request is raised, and leaves
// the request raised. False when input ended.
bool ListAccount(ReportOutput& out, const LedgerListing& listing);

// The summary of report 1 or 5: the period's heading, when a period was
// asked for, and a line an account. False when input ended.
bool WriteSummary(ReportOutput& out, const AccountSummary& summary);

// One account's block of report 3: its entries and its total line, on a
// page of its own when `separate_pages`. Sets `*aborted` when the abort
// request stopped it; false when input ended.
bool AccountBlock(ReportOutput& out, const LedgerListing& listing, bool separate_pages,
                  bool* aborted);

// "1. LIST SUMMARY OF ACCOUNTS"
Flow SummaryOfAccounts(Reporting& r);
// "2. LIST ALL TRANSACTIONS FOR ONE ACCOUNT"
Flow OneAccount(Reporting& r);
// "3. LIST ALL TRANSACTIONS BY ACCOUNT"
Flow AllAccounts(Reporting& r);

}  // namespace checkbook::reports

#endif  // CHECKBOOK_REPORTS_ACCOUNT_REPORTS_H_
