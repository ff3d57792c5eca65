// The commands that change one entry of the register from the shell: add,
// change, void and delete, run in process by `checkbook`.
#ifndef CHECKBOOK_EXCHANGE_ENTRY_COMMAND_H_
#define CHECKBOOK_EXCHANGE_ENTRY_COMMAND_H_

#include <string>
#include <vector>

#include "foundation/platform.h"

namespace checkbook::exchange {

// `args` start with the command's word. Returns its exit status (2 for a word
// that is none of them); `*out` and `*err` as the command says.
int EntryCommand(Platform& platform, const std::vector<std::string>& args, std::string* out,
                 std::string* err);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_ENTRY_COMMAND_H_
