// The data tool's subcommands, run by `checkbook`:
//   checkbook import checks|ledger|groups FILE
//   checkbook import ofx FILE [--ledger CODE] [--from-account N|--from-account-id ID]
//                             [--dry-run]
//   checkbook import csv FILE [--rules RULES] [--ledger CODE] [--dry-run] [--show]
//   checkbook export checks|ledger|groups|journal [--all-accounts]
//   checkbook export checks|journal [--year YYYY | --from D [--to D] | --to D]
//   checkbook years [--file]
//   checkbook show
//   checkbook verify
//   checkbook accounts
//   checkbook print-checks ... (print_checks_command.h)
// Each works on the current account, or on the account of the book that the
// platform's settings name (GivenAccount), as `--account NAME` gives it.
// Each writes its result on `*out` and a refusal, one line, on `*err`.
#ifndef CHECKBOOK_EXCHANGE_DATA_COMMAND_H_
#define CHECKBOOK_EXCHANGE_DATA_COMMAND_H_

#include <functional>
#include <string>
#include <vector>

#include "exchange/statement.h"
#include "foundation/output.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook::exchange {

// What the tool reads from outside the book beyond the platform's files: a
// bank statement download, which libofx reads from its path itself. IOError
// "PATH cannot be read" for a file that cannot be opened.
struct Inputs {
  std::function<Status(const std::string& path, Statement* statement)> read_statement;
};
// The real one (statement_posix.cc).
Inputs PosixInputs();

// `args` start with the subcommand ("import", "export", "show", "verify",
// "accounts", "years", "print-checks").
// Returns the exit status: 0 done, 1 refused or failed (for verify: the book
// has an inconsistency), 2 a command line that is not one. An export goes
// out on `out` as it is made; when `out` fails, what did not change the book
// fails (1) with a line saying so, and a change made stays made (0) with a
// note.
int DataCommand(Platform& platform, const Inputs& inputs, const std::vector<std::string>& args,
                Output& out, std::string* err);
// The same with the result kept in `*out`.
int DataCommand(Platform& platform, const Inputs& inputs, const std::vector<std::string>& args,
                std::string* out, std::string* err);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_DATA_COMMAND_H_
