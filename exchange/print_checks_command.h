// `checkbook print-checks`: the register's checks onto the user's forms, on
// the printer or into a PDF, with the book's check format:
//   checkbook print-checks [--unprinted | --from N [--to M] | --record R]
//                          [--pdf FILE] [--preview] [--test] [--align]
//                          [--again] [--confirm]
// Run in process by `checkbook`, through the data tool's DataCommand.
#ifndef CHECKBOOK_EXCHANGE_PRINT_CHECKS_COMMAND_H_
#define CHECKBOOK_EXCHANGE_PRINT_CHECKS_COMMAND_H_

#include <string>
#include <vector>

#include "exchange/reply.h"
#include "foundation/platform.h"

namespace checkbook::exchange {

// `args` start with "print-checks". The checks print in number order; a
// check printed before is refused unless --again; once printed, they are
// recorded as printed with --confirm or when the user answers Y on the
// console (any other key, or no input at all, leaves them unprinted, exit
// 1). --preview writes the lines to standard output instead and records
// nothing; --test prints a check of X's first and asks whether it sits
// right (into a PDF, which is printed later, the test check goes alone);
// --align prints the alignment page alone. A preview's lines go out on
// `out` as they are written.
int PrintChecks(Platform& platform, const std::vector<std::string>& args, const Reply& reply,
                Output& out);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_PRINT_CHECKS_COMMAND_H_
