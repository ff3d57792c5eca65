// REBUILD, the rebuild program: recreates the current account's index files,
// ledger chains and totals, account and reconcile balances, and the
// end-of-file pointers of its check file and ledger file, from a framed menu
// of six choices; E returns to CHECKS.
#ifndef CHECKBOOK_REBUILD_REBUILD_H_
#define CHECKBOOK_REBUILD_REBUILD_H_

#include "foundation/platform.h"

namespace checkbook::rebuild {

// The menu lines inside the frame, choice 1 to 6.
extern const char* const kMenuLines[6];

// The whole run; returns the exit status: 0 once CHECKS is started or when
// input ends, 1 when HELP.DAT cannot be read or the catalogue fails (then the
// program ends without starting CHECKS, as its messages say).
int Run(Platform& platform);

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_REBUILD_REBUILD_H_
