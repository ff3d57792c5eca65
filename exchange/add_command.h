// `checkbook add`, one entry from the command line, for scripts and for users
// who live in the shell:
//   checkbook add KIND --payee P --amount A --ledger CODE
//                 [--number N] [--date D] [--description T] [--account N]
//   checkbook add KIND --payee P --split [KIND:]CODE=AMOUNT[=DESCRIPTION] ...
//                 [--amount A] [--number N] [--date D] [--customer N]
// with REGISTER's own rules and defaults (the next check number, today) and
// the same consistency of the files afterwards. It gives the new record's
// number, a split entry's each; on any error one line, and nothing is
// changed.
#ifndef CHECKBOOK_EXCHANGE_ADD_COMMAND_H_
#define CHECKBOOK_EXCHANGE_ADD_COMMAND_H_

#include <string>
#include <vector>

#include "foundation/platform.h"

namespace checkbook::exchange {

// `args` are the words after "add". `*out` gets the record numbers, each
// with a line end, `*err` the one line of a refusal. Returns the exit status: 0 when the
// entry was saved, 1 when it was refused or could not be saved, 2 for a
// command line that is not one.
int AddCommand(Platform& platform, const std::vector<std::string>& args, std::string* out,
               std::string* err);

// The usage line.
std::string AddUsage();

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_ADD_COMMAND_H_
