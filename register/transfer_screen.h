// REGISTER's transfer form (T): money between this account and another of
// the book, field by field as the entry form asks: the other account, which
// way the money goes, a check's number (none for a withdrawal), the date,
// the amount and the description. The save writes a withdrawal or check in
// the account the money comes from and a deposit in the other, as one change
// of the book (book/transfer.h); nothing is written before it.
#ifndef CHECKBOOK_REGISTER_TRANSFER_SCREEN_H_
#define CHECKBOOK_REGISTER_TRANSFER_SCREEN_H_

#include "register/entry_form.h"
#include "register/ui.h"

namespace checkbook::check_register {

// The form, then the transfer saved; `record` of the result is this
// account's side.
FormResult Transfer(Ui& ui);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_TRANSFER_SCREEN_H_
