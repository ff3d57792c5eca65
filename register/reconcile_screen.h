// Reconcile mode: the register against a bank statement. It asks for the
// statement's date (Enter takes today) and ending balance, then lists the
// outstanding entries up to that date, each with a box to tick, under the
// figures: the reconciled balance the account starts from, the ticked
// deposits and payments with their counts and sums, the cleared balance, the
// statement's balance and the difference. Space ticks the chosen entry; a
// check number typed and Enter ticks that check (or unticks it); L shows the
// later entries too; S changes the statement; F finishes; E leaves, keeping
// the session in the side file (reconcile_file.h) for the next time. At the
// statement's date U undoes the last finish and P reports it.
//
// A finish writes kStatementMark into every ticked entry in one rewrite of
// the register, and the rebuild sets the header's reconcile balance and date
// as REBUILD computes them. A difference other than 0 is offered a balance
// adjustment entry first. A finish stopped halfway is completed by the next
// reconcile: the side file says what was being finished.
#ifndef CHECKBOOK_REGISTER_RECONCILE_SCREEN_H_
#define CHECKBOOK_REGISTER_RECONCILE_SCREEN_H_

#include <string>

#include "register/ui.h"

namespace checkbook::check_register {

// Returns kGoOn when the user leaves, with `*said` what became of the
// statement (for the screen that comes next); kInputEnded or kStop as every
// screen does.
Flow Reconcile(Ui& ui, std::string* said);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_RECONCILE_SCREEN_H_
