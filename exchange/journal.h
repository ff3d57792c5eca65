// `checkbook export journal`: the account as a plain-text journal that the
// ledger and hledger accounting tools read, in their strict modes too. First
// the declarations, then one transaction an entry, in record order:
//   commodity $
//       format $1,000.00
//   tag customer
//   account Assets:Checking:HOME
//   account Expenses:FD:2000 GROCERIES
//
//   ; entry 5
//   2024-01-05 * (1042) CORNER MARKET
//       ; GROCERIES
//       Expenses:FD:2000 GROCERIES                          $62.40
//       Assets:Checking:HOME                               $-62.40
// The commodity, the customer tag (when an entry has a customer account) and
// every account a transaction posts to are declared. In a transaction: the
// date with its four-digit year (19xx for 80-99, 20xx for 00-79), * for a
// reconciled entry, the check number as the code, the payee as the
// description, then the description (and the customer account) as comments,
// a posting to the ledger account, named by its class, code and name, and one
// to the checking account. Without a check number, an empty code "()" stands
// before a payee that begins with "(", "*" or "!", so that neither tool reads
// it as a code or a mark; an entry without a payee has no description. A ";"
// in a payee is a blank; in the comments a blank parts a ":" from the word it
// ends and a "[" from a digit or "=" after it, which ledger would read as a
// tag or a date. Amount out of the account (C, W, S, P) goes to the ledger
// account; money in comes from it. A split entry is one transaction: a
// posting for each of its records, to that record's ledger account with its
// description as the posting's comment, and one of their sum to the checking
// account:
//   ; entry 20 (records 20 to 22, split)
//   2024-01-06 (1043) SAFEWAY
//       Expenses:FD:2000 GROCERIES                          $62.40
//           ; FOOD
//       Expenses:HS:3000 RENT                               $17.60
//       Assets:Checking:HOME                               $-80.00
// A ghost entry, which the balances do not
// count, and an entry without a valid date are written as comments.
#ifndef CHECKBOOK_EXCHANGE_JOURNAL_H_
#define CHECKBOOK_EXCHANGE_JOURNAL_H_

#include <string>
#include <string_view>
#include <vector>

#include "book/account_records.h"
#include "book/transfer_links.h"
#include "foundation/ledger_file.h"
#include "foundation/output.h"
#include "foundation/startup_settings.h"

namespace checkbook::exchange {

// The journal's account for a ledger record: "Income:DP:1000 SALARY";
// the top by class: DP Income, TX Deductions, IN and LN Other, C... Capital,
// any other class Expenses.
std::string JournalAccount(const LedgerRecord& account);
// The checking account's name: "Assets:Checking:HOME".
std::string CheckingAccount(const StartupSettings& settings);

// The whole journal on `out`, UTF-8 with line feeds, written as it is made.
// With `where`, the records are a period's (`period` as its heading shows
// it), and where[r - 2] says where record r was ("entry 12 of
// D:1986/OHOME.TXT") in its comment.
void WriteJournal(const AccountRecords& records, const StartupSettings& settings, Output& out,
                  const std::vector<std::string>* where = nullptr, std::string_view period = "");

// One journal of several accounts of the book: each account's transactions
// as Journal writes them, one account after the other, each under its own
// first comment line, and the commodity, the customer tag and every account
// declared once at the top, so that a ledger account of the same name in two
// accounts is one account of the journal; each account's checking account
// is its own (Assets:Checking:NAME). A transfer between two of them, each
// side linked to the other in its link file (book/transfer_links.h), is one
// transaction between the two checking accounts, written with the side that
// pays; the other side is a comment there:
//   ; entry 20: a transfer to SAVINGS (its entry 4 of SAVINGS)
//   1987-07-04 TO SAVINGS
//       ; TRANSFER
//       Assets:Checking:SAVINGS                            $100.00
//       Assets:Checking:HOME                              $-100.00
//   ...
//   ; entry 4: the transfer from HOME, written with its entry 20 of HOME
// Each posting has its side's cleared mark when only one side is reconciled.
struct AccountJournal {
  const AccountRecords& records;
  const StartupSettings& settings;
  std::vector<TransferLink> links;  // the account's transfer links
};
void WriteBookJournal(const std::vector<AccountJournal>& accounts, Output& out);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_JOURNAL_H_
