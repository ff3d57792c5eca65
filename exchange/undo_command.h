// Changes taken back from the shell, newest first:
//   checkbook undo          the last change of typed data, as it was before it
//   checkbook undo --list   the changes that can be taken back, newest first
// A change is an entry, a ledger account or a group saved, changed or
// deleted, a whole import or a reconcile finish (book/undo_history.h).
#ifndef CHECKBOOK_EXCHANGE_UNDO_COMMAND_H_
#define CHECKBOOK_EXCHANGE_UNDO_COMMAND_H_

#include <string>
#include <vector>

#include "foundation/platform.h"

namespace checkbook::exchange {

// `args` are the words after "undo". Exit status 0 when a change was taken
// back (or listed), 1 when there was none or it could not be, 2 for a
// command line that is not one.
int UndoCommand(Platform& platform, const std::vector<std::string>& args, std::string* out,
                std::string* err);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_UNDO_COMMAND_H_
