// REPORTS, the report program: seven read-only reports over the current
// account's files, on the screen or the printer, chosen from a framed menu;
// E returns to CHECKS. It writes no data file and changes no byte of any file.
#ifndef CHECKBOOK_REPORTS_REPORTS_H_
#define CHECKBOOK_REPORTS_REPORTS_H_

#include "foundation/platform.h"

namespace checkbook::reports {

// The whole run; returns the exit status: 0 once CHECKS is started or when
// input ends, 1 when HELP.DAT cannot be read or the catalogue ends the
// program (the screen says why), or when CHECKS cannot be started.
int Run(Platform& platform);

}  // namespace checkbook::reports

#endif  // CHECKBOOK_REPORTS_REPORTS_H_
