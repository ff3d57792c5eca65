// CHECKS, the suite's main menu program, run as `checkbook`: the front door
// that starts the other programs (each returns here when the user leaves it),
// and the subcommands that start one program directly or create a book.
#ifndef CHECKBOOK_CHECKBOOK_CHECKBOOK_H_
#define CHECKBOOK_CHECKBOOK_CHECKBOOK_H_

#include <string>
#include <vector>

#include "foundation/platform.h"

namespace checkbook::checks {

// The main menu. In a data directory without HELP.DAT it first offers to
// create a new book there. Returns the exit status.
int Run(Platform& platform);

// `args` are the command-line words after the program name:
//   (none)        the main menu
//   new           a fresh book in the data directory, without the menu
//   demo          the demo book (demo_book.h) in the data directory
//   kelbrin, allocate, rebuild, reports, split, register: that program directly
//   add KIND ...  one entry into the current account's register
int RunCommand(Platform& platform, const std::vector<std::string>& args);

// The usage text for `checkbook help`.
std::string Usage();

}  // namespace checkbook::checks

#endif  // CHECKBOOK_CHECKBOOK_CHECKBOOK_H_
