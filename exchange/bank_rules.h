// What a bank's export means to the import: the rules file of a bank CSV
// (`bank.csv.rules`) and the payee rules of the book (`checkbook.rules`).
// Plain text, one rule a line, blank lines and lines beginning "#" ignored.
// A mistake is an InvalidArgument naming the file and its line. Pure: the
// caller reads the files.
#ifndef CHECKBOOK_EXCHANGE_BANK_RULES_H_
#define CHECKBOOK_EXCHANGE_BANK_RULES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/statement.h"
#include "foundation/status.h"

namespace checkbook::exchange {

// A block: `if TEXT` lines (any of them matches), then indented lines
// `payee P`, `ledger CODE`, `kind K`, `description T` setting what they name,
// and `split CODE=AMOUNT[=DESCRIPTION]` lines, each a part of that fixed
// amount split off the entry (the rest stays on the entry's own code).
struct PayeeRule {
  std::string file;                   // the rules file's name, for messages
  int line = 0;                       // of its first `if`
  std::vector<std::string> patterns;  // in capitals
  std::string payee, description;     // "" for not named
  std::string ledger;                 // blank-filled to 4; "" for not named
  char kind = 0;                      // 0 for not named
  std::vector<FixedPart> split;       // in the block's order; none for no split
};

struct PayeeRules {
  std::vector<PayeeRule> blocks;  // in the file's order
};

// The first block with a pattern found, in any case, in `payee` or `memo`;
// null for none.
const PayeeRule* FindPayeeRule(const PayeeRules& rules, std::string_view payee,
                               std::string_view memo);

// `t` with what the first matching block of `rules` (may be null) names; a
// kind C only for a transaction with a check number 1-99999. A block's split
// becomes the transaction's parts.
BankTransaction Placed(const PayeeRules* rules, const BankTransaction& t);

// `checkbook.rules`: only blocks. `name` is the file's name for messages.
Status ParsePayeeRules(std::string_view text, std::string_view name, PayeeRules* rules);

enum class Column {
  kSkip,
  kDate,
  kNumber,
  kPayee,
  kDescription,
  kAmount,
  kIn,
  kOut,
  kKind,
  kLedger,
  kCustomer
};

enum class DateFormat { kMdy, kDmy, kMdyy, kDmyy, kIso, kCompact, kDotted };

// A bank CSV's rules file.
struct CsvRules {
  int skip = 0;          // lines before the first row
  char separator = ',';  // ',', ';' or '\t'
  bool windows_1252 = false;
  std::vector<Column> fields;  // the columns in order
  DateFormat date_format = DateFormat::kMdy;
  bool out_positive = false;  // a positive amount is money out
  std::string ledger;         // blank-filled to 4; "" for none
  std::string account;        // "" for the file's name without its extension
  PayeeRules payee_rules;     // this file's own blocks
};

// Needs `fields` with a date, and an amount or both in and out.
Status ParseCsvRules(std::string_view text, std::string_view name, CsvRules* rules);

// A date as `format` spells it (one or two digits for month and day where
// the format parts them), or InvalidArgument saying why it is none.
Status ParseBankDate(std::string_view text, DateFormat format, int* year, int* month, int* day);

// "-1,234.56", "$12.00-", "12": signed cents, up to two decimals.
Status ParseBankAmount(std::string_view text, int64_t* cents);

// The name of `column` in a fields rule ("date", "_" ...).
const char* ColumnName(Column column);

// Windows-1252 bytes as UTF-8; false, with `*bad` the offset of the first
// byte the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
bool Windows1252ToUtf8(std::string_view bytes, std::string* utf8, size_t* bad);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_BANK_RULES_H_
