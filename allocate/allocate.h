// ALLOCATE, the account initialization program: asks on which drives the
// current account's files live, records the drive letters in HELP.DAT,
// creates the five index files, the check file's header record and the ledger
// group file's record 1, marks the account initialized and returns to CHECKS.
#ifndef CHECKBOOK_ALLOCATE_ALLOCATE_H_
#define CHECKBOOK_ALLOCATE_ALLOCATE_H_

#include "foundation/platform.h"

namespace checkbook::allocate {

// The whole run; returns the exit status: 0 once CHECKS is started, 1 for
// every other end (nothing to do, refused, or a file that could not be
// written; the screen says which), 0 when input ends.
int Run(Platform& platform);

}  // namespace checkbook::allocate

#endif  // CHECKBOOK_ALLOCATE_ALLOCATE_H_
