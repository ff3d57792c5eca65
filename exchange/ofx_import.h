// `checkbook import ofx FILE [--ledger CODE] [--dry-run]`: a bank statement
// download into the register. Each transaction becomes an entry of its kind:
// money in a deposit (D); money out a check (C, with its number) when the bank
// says CHECK or gives a number, a service charge (S) for FEE and SRVCHG, a
// phone payment (P) for PAYMENT and REPEATPMT, a withdrawal (W) otherwise.
// Payee and memo (the description) are cut to their fields with a line saying
// so. The payee rules name payee, ledger code, kind or description first;
// else the ledger code is that of the payee's last entry, else `--ledger`'s.
// A transaction already in the register is skipped and counted: one whose
// bank id an earlier import recorded (in the bank id file beside the check
// file), or one with the same number, date and signed amount as an entry not
// yet matched; importing one download twice adds nothing.
#ifndef CHECKBOOK_EXCHANGE_OFX_IMPORT_H_
#define CHECKBOOK_EXCHANGE_OFX_IMPORT_H_

#include <string>

#include "book/account_book.h"
#include "book/account_session.h"
#include "exchange/bank_rules.h"
#include "exchange/statement.h"

namespace checkbook::exchange {

struct OfxOptions {
  std::string ledger;  // the default ledger code; "" for none
  bool dry_run = false;
  // Placed before the payee's history; null for none.
  const PayeeRules* rules = nullptr;
};

// The file of bank ids imported into the account: on the checkbook drive, `C`,
// the account name and `.BID`, 64-byte records of one id each.
FileSpec BankIdFile(const AccountBook& account);

// `*report`: a line per transaction added, cut or skipped, and the counts.
// Every transaction is judged before anything is written; a refusal ends
// "NOTHING WAS CHANGED." With `dry_run` nothing is written at all.
Status ImportStatement(AccountSession& session, const Statement& statement,
                       const OfxOptions& options, std::string* report);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_OFX_IMPORT_H_
