// A bank statement download (OFX or QFX) as the data tool uses it: the
// transactions of one or more bank accounts, read by libofx.
#ifndef CHECKBOOK_EXCHANGE_STATEMENT_H_
#define CHECKBOOK_EXCHANGE_STATEMENT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/status.h"

namespace checkbook::exchange {

struct BankTransaction {
  std::string account_id;            // the bank's account, as the download names it
  std::string bank_id;               // the bank's own id of the transaction (FITID)
  std::string type;                  // CHECK, DEP, DEBIT, FEE, ... ("" when not given)
  std::string check_number;          // as given, "" when none
  int year = 0, month = 0, day = 0;  // the date posted
  int64_t cents = 0;                 // signed: below 0 money leaves the account
  std::string payee, memo;           // UTF-8, as given
  // What a rule or the file itself settles, over what the import would
  // choose: a kind letter (0 for none) and a ledger code ("" for none).
  char kind = 0;
  std::string ledger;
  std::string customer;  // the customer account field, "" for none
};

struct Statement {
  std::vector<BankTransaction> transactions;  // in the download's order
};

// Reads the download at `path` with libofx. InvalidArgument naming the file
// for one that is no OFX or QFX download (a file that is not there included),
// or whose transaction lacks a date or an amount, or has an amount of more
// than two decimals.
Status ReadStatement(const std::string& path, Statement* statement);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_STATEMENT_H_
