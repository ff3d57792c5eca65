// The current account of HELP.DAT record 3 and its initialize toggle.
#ifndef CHECKBOOK_KELBRIN_CURRENT_ACCOUNT_H_
#define CHECKBOOK_KELBRIN_CURRENT_ACCOUNT_H_

#include "kelbrin/session.h"

namespace checkbook::kelbrin {

// Shows the current account and the eight slot names, and makes current the
// first slot whose name begins with the typed (upper-cased) answer, copying
// its name and initialized flag into record 3. Until END or end; an empty
// answer (or blanks alone) shows the screen again, and an answer that names
// no slot says so.
Outcome ChooseCurrentAccount(Session& s);

// Shows the toggle of the current account and sets it to the first character
// typed (a blank for an empty answer) once "IS TOGGLE OKAY" is answered Y or
// y; END or end leaves it. Only record 3 changes, never the account list.
Outcome SetInitializeToggle(Session& s);

}  // namespace checkbook::kelbrin

#endif  // CHECKBOOK_KELBRIN_CURRENT_ACCOUNT_H_
