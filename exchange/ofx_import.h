// `checkbook import ofx FILE [--ledger CODE] [--from-account N|--from-account-id
// ID] [--dry-run]`: a bank statement download into the register. Each
// transaction becomes an entry of its kind: money in a deposit (D); money out
// a check (C, with its number) when the bank says CHECK or gives a number, a
// service charge (S) for FEE and SRVCHG, a phone payment (P) for PAYMENT and
// REPEATPMT, a withdrawal (W) otherwise. Payee and memo (the description) are
// cut to their fields with a line saying so.
// A transaction is matched with a register entry, each entry at most once: a
// check with a check of its number and signed amount at any date, any other
// with an entry of its signed amount within 7 days whose payee agrees, the
// nearest date first. A match is not added; its bank id is recorded (in the
// bank id file beside the check file) like an added one's, and a transaction
// whose id is recorded is skipped. A split entry is one entry of its records'
// signed sum, matched and tied at its first record; its parts are none. A
// payee rule's split makes the added entry a split entry (bank_rules.h).
// A check whose number the register has with
// another amount is a conflict, left out. A ghost entry is matched by none: a
// check of its number and amount is added beside it, with a line saying so.
// Only an added entry needs a ledger code: the payee rules' first, else that
// of the payee's last entry, else `--ledger`'s; the transactions that none
// places are named all at once.
// With the bank's balance in the download (LEDGERBAL), the entries the
// download shows cleared by that day are offered, with that balance, as a
// statement to the next reconcile (the reconcile file's offer), and the
// report says whether they agree.
#ifndef CHECKBOOK_EXCHANGE_OFX_IMPORT_H_
#define CHECKBOOK_EXCHANGE_OFX_IMPORT_H_

#include <functional>
#include <string>

#include "book/account_book.h"
#include "book/account_session.h"
#include "exchange/bank_rules.h"
#include "exchange/statement.h"

namespace checkbook::exchange {

struct OfxOptions {
  std::string ledger;  // the default ledger code; "" for none
  bool dry_run = false;
  // The account of a download of several (or of a card or investment
  // statement): its number in the download's list, from 1, or its id.
  int from_account = 0;  // 0 for none
  std::string from_account_id;
  // Placed before the payee's history; null for none.
  const PayeeRules* rules = nullptr;
  // How the refusal of transactions that nothing gives a ledger code names
  // one (by its index in the statement) and says them all; null for the
  // download's own wording.
  std::function<std::string(size_t index, const BankTransaction& t)> name;
  std::function<std::string(int count, const std::string& list)> unplaced;
};

// The file of bank ids imported into the account: on the checkbook drive, `C`,
// the account name and `.BID`, 64-byte records of one id each.
FileSpec BankIdFile(const AccountBook& account);

// `*report`: a line per transaction added, cut or skipped, and the counts.
// Every transaction is judged before anything is written; a refusal ends
// "NOTHING WAS CHANGED." With `dry_run` nothing is written at all, and the
// report is made even when the import would be refused (as it is then).
Status ImportStatement(AccountSession& session, const Statement& statement,
                       const OfxOptions& options, std::string* report);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_OFX_IMPORT_H_
