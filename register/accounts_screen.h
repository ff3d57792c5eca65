// The book's accounts, behind O on the register: each with its balance,
// reconciled balance and latest entry, the current one marked. Enter on
// another account makes it the current one, as KELBRIN's choice 7 does, and
// starts REGISTER again on it; on one not initialized it offers ALLOCATE
// (Y), which initializes the account now current and returns to the main
// menu. E or ESC goes back to the register.
#ifndef CHECKBOOK_REGISTER_ACCOUNTS_SCREEN_H_
#define CHECKBOOK_REGISTER_ACCOUNTS_SCREEN_H_

#include <string>

#include "register/ui.h"

namespace checkbook::check_register {

// kGoOn back to the register, `*message` saying what became of a choice;
// kInputEnded when input ended, and also once REGISTER or ALLOCATE is
// started in this program's place: this run then has nothing more to show
// or write.
Flow OtherAccounts(Ui& ui, std::string* message);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_ACCOUNTS_SCREEN_H_
