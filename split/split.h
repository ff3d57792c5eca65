// SPLIT, the year-end split program: moves the finished entries of one year
// (reconciled entries and ghost entries) out of the current account's check
// file into the old checks file, carries their amounts into the
// balance-forward entry, and returns to CHECKS.
#ifndef CHECKBOOK_SPLIT_SPLIT_H_
#define CHECKBOOK_SPLIT_SPLIT_H_

#include "foundation/platform.h"

namespace checkbook::split {

// The whole run; returns the exit status: 0 once CHECKS is started after a
// split or when the user leaves, and 0 when input ends; 1 when a split could
// not be done (the screen said what was and was not changed, and CHECKS is
// started after a key), and 1 when the program had to stop at once (HELP.DAT
// unreadable at start, the check file not in the catalogue).
int Run(Platform& platform);

}  // namespace checkbook::split

#endif  // CHECKBOOK_SPLIT_SPLIT_H_
