// Reports 5 to 7: the itemized deduction summary, the transactions of one
// payee (optionally of one ledger account), and the report of one customer
// account with its income, expense and total.
#ifndef CHECKBOOK_REPORTS_OTHER_REPORTS_H_
#define CHECKBOOK_REPORTS_OTHER_REPORTS_H_

#include <optional>
#include <string>

#include "book/customer_listing.h"
#include "book/payee_listing.h"
#include "foundation/console.h"
#include "reports/report_output.h"

namespace checkbook::reports {

// Up to 4 characters read key by key, echoed, without a cursor mark. The
// HELP file's backspace code (and the keys 8 and 127) takes back the last
// one, which stays on the screen until overwritten; Enter or the key with
// code 1 ends the entry with a line end. Nothing typed gives a single blank.
// A fifth character, a backspace on an empty entry and other control keys
// are ignored.
std::optional<std::string> FourCharacterEntry(Screen& screen);

// One payee's listing and total of report 6, one customer account's with its
// three totals of report 7, after the period's heading when a period was
// asked for; on a page of its own when `separate_pages`. `*aborted` when the
// abort key stopped it; false when input ended.
bool WritePayeeListing(ReportOutput& out, const PayeeListing& listing, bool separate_pages,
                       bool* aborted);
bool WriteCustomerListing(ReportOutput& out, const CustomerListing& listing, bool separate_pages,
                          bool* aborted);

// "5. LIST ITEMIZED DEDUCTION SUMMARY"
Flow DeductionSummary(Reporting& r);
// "6. LIST TRANSACTIONS FOR ONE PAYEE"
Flow OnePayee(Reporting& r);
// "7. REPORT ONE CUSTOMER ACCOUNT"
Flow CustomerAccount(Reporting& r);

}  // namespace checkbook::reports

#endif  // CHECKBOOK_REPORTS_OTHER_REPORTS_H_
