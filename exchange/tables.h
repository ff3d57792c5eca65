// The three tables the data tool moves in and out as CSV, their columns, and
// what a row becomes in the account files (with REGISTER's own rules for
// every field) or a record becomes as a row:
//   checks: kind, number, date, payee, amount, ledger, description,
//           reconciled, account, part
//   ledger: code, name, class
//   groups: code, title
// Rows are UTF-8 text; the files hold code page 437.
#ifndef CHECKBOOK_EXCHANGE_TABLES_H_
#define CHECKBOOK_EXCHANGE_TABLES_H_

#include <string>
#include <string_view>
#include <vector>

#include "book/account_records.h"
#include "exchange/csv.h"
#include "foundation/amount.h"
#include "foundation/check_file.h"
#include "foundation/ledger_file.h"
#include "foundation/status.h"

namespace checkbook::exchange {

enum class Table { kChecks, kLedger, kGroups };

// "checks", "ledger", "groups"; false for another word.
bool TableNamed(std::string_view word, Table* table);
const char* TableName(Table table);
const std::vector<std::string>& Columns(Table table);

// The values of one data row in the table's column order, whatever order the
// header gave them in.
struct Row {
  int line = 0;
  std::vector<std::string> values;
};

// The header row (the first) and the data rows after it, every value
// translated to code page 437. The checks' part column may be missing (a
// file from before split entries): every row's part is then empty.
// InvalidArgument naming the line (and the column) for a header that lacks a
// column or names one twice or an unknown
// one, a row with fewer or more fields than the header, and a character the
// files cannot hold.
Status ReadTable(Table table, const std::vector<CsvRow>& csv, std::vector<Row>* rows);

// Text from outside the book (a CSV field, a value on the command line) as
// the code page 437 bytes the files hold. InvalidArgument for a byte that is
// not UTF-8, a character the code page lacks, and a control character or
// line end, which no field holds (an export could not be read back).
Status TextFromOutside(std::string_view utf8, std::string* cp437);

// "line 4, column 3 (date): " followed by `why`.
std::string Where(Table table, const Row& row, size_t column, std::string_view why);

// A row of the checks table as the entry it becomes. `forward`: the row
// becomes record 2, the balance brought forward, whose amount may be 0 or
// below and whose ledger code may be blank. Any other amount is positive, or
// 0 for a voided entry. The ledger code must be one of `codes` (made once
// for every row). InvalidArgument from the field's rule, `*column` the
// column at fault.
Status EntryFromRow(const LedgerCodes& codes, bool forward, const Row& row, CheckEntry* entry,
                    size_t* column);
Status LedgerFromRow(const Row& row, LedgerRecord* account, size_t* column);

// The checks table's part column, in Columns() order.
constexpr size_t kPartColumn = 9;

// A checks row's part: 0 when empty (an entry not split), else 1 to
// kMaxSplitLines, the row's place among its split entry's records.
// InvalidArgument, `*column` the part's.
Status PartOfRow(const Row& row, int* part, size_t* column);
// Ok when `part`, read from a row, has the shared fields (number, date,
// payee, reconciled, account) of `head`, its split entry's first record read
// from line `head_line`; else InvalidArgument, `*column` the first that
// differs.
Status SharesFields(const CheckEntry& head, int head_line, const CheckEntry& part, size_t* column);
// The part column's value for record `record` of `records`: "" for a record
// of an entry not split, else its place in its entry, from 1.
std::string PartText(const AccountRecords& records, int record);
Status GroupFromRow(const Row& row, GroupRecord* group, size_t* column);

// The record as a row of values, UTF-8, in the table's column order (an
// entry's but its part, which PartText gives from its place). Read
// back by the *FromRow functions it gives the same bytes for every record
// REGISTER, `checkbook add` or an import writes (chain links, pointers and
// totals aside, which a rebuild sets).
std::vector<std::string> EntryRow(const CheckEntry& entry);
// The same into `*row`, whose strings are used again: an export fills one
// for every record.
void EntryRow(const CheckEntry& entry, std::vector<std::string>* row);
std::vector<std::string> LedgerRow(const LedgerRecord& account);
std::vector<std::string> GroupRow(const GroupRecord& group);

// An amount to two decimals, rounded to nearest ("-12.50", "0.00"): for an
// amount that was typed with at most two decimals, the text typed.
std::string CentsText(const Amount& amount);
// YYYY-MM-DD for an MMDDYY that names a day (Date's century window); ""
// for anything else.
std::string IsoDate(std::string_view mmddyy);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_TABLES_H_
