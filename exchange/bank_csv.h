// `checkbook import csv FILE [--rules RULES] [--ledger CODE] [--dry-run]
// [--show]`: a bank's CSV export as it comes, read by its rules file
// (bank_rules.h), each row a transaction for the bank statement import
// (ofx_import.h), which enters them, cuts what is too long and skips what an
// earlier import brought in.
//
// A row's bank id is the rules' account, its date, amount and payee and its
// count among the rows of the file alike in all three, so the same export
// imported twice adds nothing. The ledger code comes, first to last, from the
// rules file's own if blocks, the book's payee rules, the payee's last entry,
// the rules file's `ledger` rule, then `--ledger`. Rows that nothing places
// stop the import, all of them named in the one refusal.
#ifndef CHECKBOOK_EXCHANGE_BANK_CSV_H_
#define CHECKBOOK_EXCHANGE_BANK_CSV_H_

#include <string>
#include <string_view>
#include <vector>

#include "book/account_session.h"
#include "exchange/bank_rules.h"
#include "exchange/statement.h"

namespace checkbook::exchange {

// The rules file of `csv_path` when none is given: its whole name and
// ".rules".
std::string DefaultRulesPath(const std::string& csv_path);

// The account a file's rows come from when its rules name none: the file's
// name without its folder and extension.
std::string AccountOfPath(const std::string& csv_path);

// The rows of `text` as `rules` read them, their text UTF-8; `*lines` gets
// each one's line. InvalidArgument naming `name` and the line (and the column
// of a field) for a row the rules do not fit, and for a byte the rules'
// encoding has no character for.
Status ReadBankCsv(std::string_view text, const CsvRules& rules, const std::string& account,
                   std::string_view name, Statement* statement, std::vector<int>* lines);

// InvalidArgument naming the rule's file and line for a block whose ledger
// code no ledger account of `records` has.
Status CheckRuleLedgers(const AccountRecords& records, const PayeeRules& rules);

struct BankCsvOptions {
  std::string ledger;  // --ledger, "" for none
  bool dry_run = false;
  bool show = false;  // the first rows as they would be entered
};

// Imports `statement` (read by ReadBankCsv) into the session's account, as
// ImportStatement does; with `show` writes nothing. `book_rules` are the
// book's payee rules.
Status ImportBankCsv(AccountSession& session, const Statement& statement,
                     const std::vector<int>& lines, const CsvRules& rules,
                     const PayeeRules& book_rules, const BankCsvOptions& options,
                     std::string* report);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_BANK_CSV_H_
