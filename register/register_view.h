// The register's lines: one entry a line, in record order, with the running
// balance. Columns (screen columns):
//    2 the chosen line's mark      3-7  record number     9 kind letter
//   11-15 check number            17-24 date MM/DD/YY    26-45 payee
//   47-57 amount as it moves the balance (debits with a minus)
//   59-62 ledger code             64 reconciled mark    66-78 balance
// A ghost entry shows its amount without a sign and "(not counted)" for its
// balance; the balance-forward entry (record 2) shows FWD for a blank number.
// A split entry (book/split_entry.h) is one line: its first record, its
// total, SPLIT over the ledger column and the blank after it, and the
// balance after its last part. Opened, its parts follow it, one a row: the
// kind letter, the description (or the ledger account's name) indented in
// the payee's columns, the amount and the ledger code, nothing else.
#ifndef CHECKBOOK_REGISTER_REGISTER_VIEW_H_
#define CHECKBOOK_REGISTER_REGISTER_VIEW_H_

#include <string>
#include <vector>

#include "book/account_records.h"
#include "book/split_entry.h"
#include "register/list_view.h"
#include "register/ui.h"

namespace checkbook::check_register {

// The 78 inner columns of the header, of the line of an entry and of the
// line of one part (record `record`) of an opened split entry.
std::string RegisterHeader();
// `printed`: a check printed, marked after its kind.
std::string EntryLine(const AccountRecords& records, const Tally& tally, EntrySpan span,
                      bool chosen, bool printed = false);
std::string PartLine(const AccountRecords& records, int record);
// The line of an entry as a form holds it: record `record` with the first
// record `e`, its `amount` as it moves the balance (a ghost's as stored),
// SPLIT for a split one, and the balance after it.
std::string LineOf(int record, const CheckEntry& e, const Amount& amount, bool split,
                   const Amount& balance, bool chosen, bool printed = false);

// Rows first_row .. first_row + view.rows - 1: the entries `spans` as `view`
// shows them from its top row, each with the rows below it (view.below)
// its parts; item `marked` marked and in reverse video (-1 for none);
// blank framed rows after the last. The balances are `balances`' when
// given (another order's), else the register's.
void DrawEntries(Ui& ui, int first_row, const std::vector<EntrySpan>& spans, const ListView& view,
                 int marked, const Tally* balances = nullptr);

// The line about an entry: its description, customer account and ledger
// account with its name; of a split entry its ledger codes and names,
// `split_note` in parentheses after the count when not empty.
std::string EntryDetail(const AccountRecords& records, int record);
std::string EntryDetail(const AccountRecords& records, EntrySpan span,
                        const std::string& split_note);

// The item of `spans` (record order) whose records hold `record`; the last
// before it when none does, 0 for an empty list.
int SpanIndex(const std::vector<EntrySpan>& spans, int record);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_REGISTER_VIEW_H_
