// Money moved between two accounts of the book from the shell, for scripts:
//   checkbook transfer --from HOME --to SAVINGS --amount A [--date D]
//                      [--number N] [--description T]
// A withdrawal in the account it comes from (a check, with --number) and a
// deposit in the one it goes to, as one change of the book (book/transfer.h).
// It prints both records; on any error one line, and nothing is changed.
#ifndef CHECKBOOK_EXCHANGE_TRANSFER_COMMAND_H_
#define CHECKBOOK_EXCHANGE_TRANSFER_COMMAND_H_

#include <string>
#include <vector>

#include "foundation/platform.h"

namespace checkbook::exchange {

// `args` are the words after "transfer". `*out` gets one line for each side,
// `*err` the one line of a refusal and a note for each transfer ledger
// account made. Returns the exit status: 0 when the transfer was saved, 1
// when it was refused or could not be saved, 2 for a command line that is
// not one.
int TransferCommand(Platform& platform, const std::vector<std::string>& args, std::string* out,
                    std::string* err);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_TRANSFER_COMMAND_H_
