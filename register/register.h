// REGISTER, the check register: the current account's entries one a line,
// in record order with the running balance, opening at the newest; the forms
// that add, change, void and delete entries; the ledger accounts and ledger
// groups behind L; reconciling with a bank statement behind R. Every change
// is saved at once and leaves the account's files as REBUILD's complete
// rebuild would. E returns to CHECKS.
#ifndef CHECKBOOK_REGISTER_REGISTER_H_
#define CHECKBOOK_REGISTER_REGISTER_H_

#include "foundation/platform.h"

namespace checkbook::check_register {

// The whole run; returns the exit status: 0 once CHECKS is started or when
// input ends, 1 when HELP.DAT cannot be read or the catalogue fails (then the
// program ends without starting CHECKS, as its messages say).
int Run(Platform& platform);

// Reconcile mode alone, as `checkbook reconcile` starts it: the same start-up,
// and leaving it ends the program (to the shell, not to CHECKS), with a line
// saying what became of the statement.
int RunReconcile(Platform& platform);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_REGISTER_H_
