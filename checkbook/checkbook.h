// CHECKS, the suite's main menu program, run as `checkbook`: the front door
// that starts the other programs (each returns here when the user leaves it),
// and the subcommands that start one program directly or create a book.
#ifndef CHECKBOOK_CHECKBOOK_CHECKBOOK_H_
#define CHECKBOOK_CHECKBOOK_CHECKBOOK_H_

#include <string>

#include "checkbook/command_line.h"
#include "foundation/output.h"
#include "foundation/platform.h"

namespace checkbook::checks {

// The main menu. In a data directory without HELP.DAT it first offers to
// create a new book there. Returns the exit status.
int Run(Platform& platform);

// What the command line asked for (command_line.h). A program named runs in
// this process, on the platform given, after today's date goes into
// HELP.DAT record 6 as from the menu; its exit status is the command's. A
// text answer is written to the console, though `checkbook` prints those
// without starting a platform at all.
int RunCommand(Platform& platform, const Command& command);

// A command run in process (an entry command, a data command, a report,
// reconcile), on the account its command line named when it named one; an
// entry or data command's result goes to `out` as it is made (an export is
// never held whole), its refusal to `*err`.
int RunInProcess(Platform& platform, const Command& command, Output& out, std::string* err);
// The same with the result kept in `*out`.
int RunInProcess(Platform& platform, const Command& command, std::string* out, std::string* err);

}  // namespace checkbook::checks

#endif  // CHECKBOOK_CHECKBOOK_CHECKBOOK_H_
