// The ledger accounts screen: the accounts in code order, each with its
// name, class code, what the class makes of it (income, deduction, capital
// item with its rate, neither, or the expense group it falls in), how many
// entries post to it and its total. A adds an account, N renames one, K
// changes its class, X deletes one that no entry posts to, G opens the
// groups, E goes back to the register.
#ifndef CHECKBOOK_REGISTER_LEDGER_SCREEN_H_
#define CHECKBOOK_REGISTER_LEDGER_SCREEN_H_

#include <string>

#include "register/ui.h"

namespace checkbook::check_register {

Flow LedgerAccounts(Ui& ui);

struct Pick {
  Flow flow = Flow::kGoOn;
  std::string code;     // four characters; empty when none was chosen or made
  std::string message;  // what became of a new account
};

// The same list to choose from: Enter takes the account shown, A makes a new
// one and takes it, ESC or E goes back without one.
Pick PickLedger(Ui& ui);

// The ledger account of a code typed in a form (four characters, as
// ParseLedgerCode gives it): the code itself when an account has it; for a
// new code the user is asked whether to make it (Y), and NewLedgerAccount
// makes it. An empty code comes back when none was made, with the message
// saying so.
Pick LedgerOfCode(Ui& ui, const std::string& code);

// Makes a ledger account on rows 22 to 25: asks the code (unless `code` is
// given), the name and the class, then saves it. ESC or END at any question
// makes none.
Pick NewLedgerAccount(Ui& ui, const std::string& code);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_LEDGER_SCREEN_H_
