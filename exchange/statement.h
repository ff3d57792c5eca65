// A bank statement download (OFX or QFX) as the data tool uses it: the
// transactions of one or more accounts, read by libofx in the OFX module.
#ifndef CHECKBOOK_EXCHANGE_STATEMENT_H_
#define CHECKBOOK_EXCHANGE_STATEMENT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/status.h"

namespace checkbook::exchange {

// A part of fixed amount that a payee rule splits off a transaction's entry.
struct FixedPart {
  std::string ledger;       // blank-filled to 4
  int64_t cents = 0;        // above 0, money the way the transaction's goes
  std::string description;  // UTF-8, "" for none
};

struct BankTransaction {
  std::string account_id;            // the bank's account, as the download names it
  std::string bank_id;               // the bank's own id of the transaction (FITID)
  std::string type;                  // CHECK, DEP, DEBIT, FEE, ... ("" when not given)
  std::string check_number;          // as given, "" when none
  int year = 0, month = 0, day = 0;  // the date posted
  int64_t cents = 0;                 // signed: below 0 money leaves the account
  std::string payee, memo;           // UTF-8, as given; payee the memo when NAME is missing
  // What a rule or the file itself settles, over what the import would
  // choose: a kind letter (0 for none) and a ledger code ("" for none).
  char kind = 0;
  std::string ledger;
  std::string customer;  // the customer account field, "" for none
  // A payee rule's split: its parts, and where the rule is for messages
  // ("checkbook.rules line 4").
  std::vector<FixedPart> parts;
  std::string parts_rule;
};

struct BankAccount {
  std::string account_id;  // as BankTransaction::account_id names it
  std::string bank_id;     // BANKID, "" for a card or an investment account
  std::string number;      // ACCTID
  std::string type;        // CHECKING, SAVINGS, ..., CREDITCARD, INVESTMENT, 401K
  int transactions = 0;    // of this account in the download
  // The bank's balance of the account (LEDGERBAL) and the day it stands at.
  bool has_balance = false;
  int64_t balance_cents = 0;
  int balance_year = 0, balance_month = 0, balance_day = 0;
};

struct Statement {
  std::vector<BankAccount> accounts;          // in the download's order
  std::vector<BankTransaction> transactions;  // in the download's order
  // What was read but not as a bank writes it: a recoverable error of
  // libofx and what libofx said of it (naming the transaction or the line),
  // an amount rounded to the cent, a payee taken from the memo.
  std::vector<std::string> warnings;
};

// The limits of a bank download, beyond which a file is refused unread.
constexpr int64_t kMaxDownloadBytes = 5 * 1024 * 1024;
constexpr int kMaxDownloadTransactions = 32767;
constexpr int kMaxDownloadDepth = 64;

// A cheap look at the bytes of a download before libofx reads them:
// InvalidArgument saying why for one with more transactions (<STMTTRN>) or
// tags nested deeper than the limits, or without its closing </OFX> (cut off).
Status ScanDownload(std::string_view bytes);

// What libofx said on standard error while it read `bytes` (each message
// followed by "(Above message occurred on Line L, Column C)", in the copy of
// the file from <OFX> on) as warnings: one a message, naming the transaction
// by its place among the file's <STMTTRN> and its FITID, else the line of
// the file. Notes of no use to a user (a date without its time, which
// banks may write) are left out; past `kMaxLibofxNotes` one line counts the rest.
constexpr int kMaxLibofxNotes = 20;
std::vector<std::string> LibofxNotes(std::string_view bytes, std::string_view said);

// Reads the download at `path` with libofx. IOError "PATH cannot be read"
// for a file that cannot be opened; InvalidArgument naming the file for one
// larger than kMaxDownloadBytes or refused by ScanDownload, for one that is
// no OFX or QFX download, or
// whose transaction lacks a date or an amount; IOError naming the OFX module
// when it cannot be loaded (module.h, ofx_reader.h). What libofx reads
// despite a recoverable error is kept, with a warning.
Status ReadStatement(const std::string& path, Statement* statement);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_STATEMENT_H_
