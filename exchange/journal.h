// `checkbook export journal`: the account as a plain-text journal that the
// ledger and hledger accounting tools read. One transaction an entry, in
// record order:
//   2024-01-05 * (1042) CORNER MARKET
//       ; GROCERIES
//       Expenses:FD:2000 GROCERIES                      62.40
//       Assets:Checking:HOME                           -62.40
// the date with its four-digit year (19xx for 80-99, 20xx for 00-79), * for
// a reconciled entry, the check number as the code, the payee, the
// description (and the customer account) as comments, a posting to the
// ledger account, named by its class, code and name, and one to the checking
// account. Amount out of the account (C, W, S, P) goes to the ledger account;
// money in comes from it. A ghost entry, which the balances do not count, and
// an entry without a valid date are written as comments.
#ifndef CHECKBOOK_EXCHANGE_JOURNAL_H_
#define CHECKBOOK_EXCHANGE_JOURNAL_H_

#include <string>

#include "book/account_records.h"
#include "foundation/ledger_file.h"
#include "foundation/startup_settings.h"

namespace checkbook::exchange {

// The journal's account for a ledger record: "Income:DP:1000 SALARY";
// the top by class: DP Income, TX Deductions, IN and LN Other, C... Capital,
// any other class Expenses.
std::string JournalAccount(const LedgerRecord& account);
// The checking account's name: "Assets:Checking:HOME".
std::string CheckingAccount(const StartupSettings& settings);

// The whole journal, UTF-8 with line feeds.
std::string Journal(const AccountRecords& records, const StartupSettings& settings);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_JOURNAL_H_
