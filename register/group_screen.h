// The ledger groups screen: the expense groups of the income statement in
// record order, each with its code, title, and the accounts whose class code
// it is. A adds a group, Enter changes its code and title, X deletes it (its
// accounts then fall under OTHER), E goes back to the ledger accounts. The
// group file's own end-of-file pointer moves with every addition and
// deletion.
#ifndef CHECKBOOK_REGISTER_GROUP_SCREEN_H_
#define CHECKBOOK_REGISTER_GROUP_SCREEN_H_

#include "register/ui.h"

namespace checkbook::check_register {

Flow LedgerGroups(Ui& ui);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_GROUP_SCREEN_H_
