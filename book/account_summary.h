// The ledger accounts with their stored totals in code order: every account
// (report 1), or the itemized deductions alone (report 5); or with their
// totals over a period.
#ifndef CHECKBOOK_BOOK_ACCOUNT_SUMMARY_H_
#define CHECKBOOK_BOOK_ACCOUNT_SUMMARY_H_

#include <vector>

#include "book/account_files.h"
#include "book/report_figures.h"

namespace checkbook {

struct AccountSummary {
  bool index_empty = false;  // the ledger index holds no account at all
  // Name and stored total of each account listed; an index entry naming a
  // record the ledger file lacks is no account.
  std::vector<AccountLine> accounts;
};

// Every account. Needs the index and the ledger file loaded.
AccountSummary BuildAccountSummary(const AccountFiles& files);

// The accounts whose class code marks an itemized deduction. Needs the index
// and the ledger file loaded.
AccountSummary BuildDeductionSummary(const AccountFiles& files);

// The same over a period: each account with the sum of the period's entries
// posted to it in the place of its stored total.
AccountSummary BuildPeriodSummary(const AccountFiles& files, const PeriodLedger& period);
AccountSummary BuildPeriodDeductionSummary(const AccountFiles& files, const PeriodLedger& period);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_ACCOUNT_SUMMARY_H_
