// KELBRIN, the configuration program: edits HELP.DAT from a main menu of nine
// choices (the end-of-file file through a second menu, the initialize toggle,
// the drive letters, the two percentage tables, the account list, the current
// account, the check printing format, the clear-screen and backspace codes)
// and ends to the operating system; it starts no other program.
#ifndef CHECKBOOK_KELBRIN_KELBRIN_H_
#define CHECKBOOK_KELBRIN_KELBRIN_H_

#include "foundation/platform.h"

namespace checkbook::kelbrin {

// The whole run; returns the exit status: 0 when the user leaves with E (or
// input ends), 1 when HELP.DAT cannot be read at start (the screen says why).
int Run(Platform& platform);

}  // namespace checkbook::kelbrin

#endif  // CHECKBOOK_KELBRIN_KELBRIN_H_
