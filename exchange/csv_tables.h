// `checkbook import checks|ledger|groups FILE` and `checkbook export
// checks|ledger|groups`: the tables of tables.h as CSV. An import checks every
// row before it writes anything; then it adds them all through REGISTER's
// store, which leaves the files as REBUILD's complete rebuild would.
#ifndef CHECKBOOK_EXCHANGE_CSV_TABLES_H_
#define CHECKBOOK_EXCHANGE_CSV_TABLES_H_

#include <string>
#include <string_view>

#include "book/account_session.h"
#include "exchange/tables.h"
#include "foundation/output.h"

namespace checkbook::exchange {

// `*report` gets what was added, one line. A refusal names the line and the
// column and ends "NOTHING WAS CHANGED."; every file is then as it was.
// Rows of the checks table go after the last entry; into a register without
// entries the first row becomes record 2, the balance brought forward.
Status ImportTable(AccountSession& session, Table table, std::string_view csv, std::string* report);

// The header line and one line a record, in record order, on `out`.
void WriteTable(const AccountRecords& records, Table table, Output& out);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_CSV_TABLES_H_
