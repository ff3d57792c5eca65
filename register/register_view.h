// The register's lines: one entry a line, in record order, with the running
// balance. Columns (screen columns):
//    2 the chosen line's mark      3-7  record number     9 kind letter
//   11-15 check number            17-24 date MM/DD/YY    26-45 payee
//   47-57 amount as it moves the balance (debits with a minus)
//   59-62 ledger code             64 reconciled mark    66-78 balance
// A ghost entry shows its amount without a sign and "(not counted)" for its
// balance; the balance-forward entry (record 2) shows FWD for a blank number.
#ifndef CHECKBOOK_REGISTER_REGISTER_VIEW_H_
#define CHECKBOOK_REGISTER_REGISTER_VIEW_H_

#include <string>

#include "book/account_records.h"
#include "register/ui.h"

namespace checkbook::check_register {

// The 78 inner columns of the header and of the line of entry `record`.
std::string RegisterHeader();
std::string EntryLine(const AccountRecords& records, const Tally& tally, int record, bool chosen);

// Rows first_row .. first_row + rows - 1: the entries from record `top`,
// `chosen` marked and in reverse video; blank framed rows after the last.
void DrawEntries(Ui& ui, int first_row, int rows, int top, int chosen);

// The line about an entry: its description, customer account and ledger
// account with its name.
std::string EntryDetail(const AccountRecords& records, int record);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_REGISTER_VIEW_H_
