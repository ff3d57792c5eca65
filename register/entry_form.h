// The entry form: a new entry or a change to one, field by field in the
// check file's order (kind, number, date, payee, amount, ledger account,
// description, customer account; the reconcile mark when changing), each a
// line entry with its default shown. Enter keeps the default, the up arrow
// goes back a field, Ctrl-S saves with the defaults of the fields left, ESC
// or END cancels the whole entry, and nothing is written before the save.
// The four entries before it stay in view above the form.
#ifndef CHECKBOOK_REGISTER_ENTRY_FORM_H_
#define CHECKBOOK_REGISTER_ENTRY_FORM_H_

#include <string>

#include "register/ui.h"

namespace checkbook::check_register {

struct FormResult {
  Flow flow = Flow::kGoOn;
  int record = 0;       // the entry saved; 0 when none was
  std::string message;  // what happened, for the register's message line
};

// A new entry; `kind` is its kind letter, or 0 to ask it first. On a
// register without entries this is the balance-forward entry (record 2):
// the opening balance, which may be 0 or below.
FormResult AddEntry(Ui& ui, char kind);

// A change to entry `record` (2 to the last).
FormResult ChangeEntry(Ui& ui, int record);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_ENTRY_FORM_H_
