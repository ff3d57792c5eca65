// Reports 1 to 3: the summary of the ledger accounts with their totals, the
// transactions of one account found by its code, and the transactions of
// every account in code order; and the two steps they rest on, the look-up
// of a code in the ledger index and the listing of one account's chain.
#ifndef CHECKBOOK_REPORTS_ACCOUNT_REPORTS_H_
#define CHECKBOOK_REPORTS_ACCOUNT_REPORTS_H_

#include <string>
#include <string_view>
#include <vector>

#include "book/account_files.h"
#include "foundation/ledger_file.h"
#include "reports/report_output.h"

namespace checkbook::reports {

// The binary search of the ledger index on the first L characters of each
// code, L the length of `wanted`; where one text is a prefix of the other the
// shorter is the smaller, bytes compare unsigned. codes[i] is the code in
// index record i + 2. Returns the index record found, or 0. A shorter text
// finds the first code beginning with it that the search probes.
int FindLedgerCode(const std::vector<std::string>& codes, std::string_view wanted);

// The account's name, the entries of its chain newest first, and its stored
// total; nothing for an account without entries. A chain that comes back to
// an entry already listed stops there with the line "CHAIN BROKEN AT RECORD
// n - RUN REBUILD" before the total. Stops before the total when
// the abort request is raised, and leaves the request raised. False when
// input ended.
bool ListAccount(Reporting& r, const AccountFiles& files, const LedgerRecord& account);

// "1. LIST SUMMARY OF ACCOUNTS"
Flow SummaryOfAccounts(Reporting& r);
// "2. LIST ALL TRANSACTIONS FOR ONE ACCOUNT"
Flow OneAccount(Reporting& r);
// "3. LIST ALL TRANSACTIONS BY ACCOUNT"
Flow AllAccounts(Reporting& r);

}  // namespace checkbook::reports

#endif  // CHECKBOOK_REPORTS_ACCOUNT_REPORTS_H_
