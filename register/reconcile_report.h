// The report of a finished reconciliation: the statement's date and balance,
// the reconciled balance the account started from, the entries the finish
// cleared with their totals, the cleared balance and the difference, and the
// entries still outstanding up to the statement's date as the register holds
// them now. Lines of at most 78 characters, for the screen or the printer.
#ifndef CHECKBOOK_REGISTER_RECONCILE_REPORT_H_
#define CHECKBOOK_REGISTER_RECONCILE_REPORT_H_

#include <string>
#include <vector>

#include "book/account_records.h"
#include "book/reconcile_file.h"
#include "foundation/platform.h"

namespace checkbook::check_register {

std::vector<std::string> ReconcileReport(const AccountRecords& records, const std::string& account,
                                         const FinishedReconciliation& last);

// The lines on the printer, 60 to a page of 66. Ok, or why the printer failed.
Status PrintReport(Printer& printer, const std::vector<std::string>& lines);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_RECONCILE_REPORT_H_
