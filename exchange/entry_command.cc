/*
 * Sends a command line to the function its first word names, through a table of words and
 * functions of one signature, and returns that function's status unchanged.
 */
#include "exchange/entry_command.h"

#include "exchange/add_command.h"
#include "exchange/change_command.h"
#include "exchange/reply.h"
#include "exchange/transfer_command.h"
#include "exchange/undo_command.h"

namespace checkbook::exchange {

int EntryCommand(Platform& p, const std::vector<std::string>& args, std::string* out,
                 std::string* err) {
  using Command = int (*)(Platform&, const std::vector<std::string>&, std::string*, std::string*);
  static constexpr struct {
    const char* word;
    Command run;
  } kCommands[] = {
      {"add", AddCommand},       {"change", ChangeCommand},     {"void", VoidCommand},
      {"delete", DeleteCommand}, {"transfer", TransferCommand}, {"undo", UndoCommand},
  };
  const std::string word = args.empty() ? "" : args[0];
  for (const auto& c : kCommands) {
    // Empty `args` give an empty word, which matches no row, so `begin() + 1` is formed only when
    // a first word exists.
    if (word == c.word) return c.run(p, {args.begin() + 1, args.end()}, out, err);
  }
  return Reply{word, out, err}.Misuse("unknown command");
}

}  // namespace checkbook::exchange
