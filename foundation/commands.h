// The words of `checkbook`'s command line, one entry a command: the one
// table that the front door's usage and help texts and the data commands'
// refusals of a command line are made from. A new program or command of the
// suite is one more entry here.
#ifndef CHECKBOOK_FOUNDATION_COMMANDS_H_
#define CHECKBOOK_FOUNDATION_COMMANDS_H_

#include <span>
#include <string_view>

namespace checkbook {

enum class CommandKind {
  kBookMaker,  // makes a book and ends (new, demo)
  kProgram,    // starts a program of the suite
  kReconcile,  // REGISTER's reconcile mode alone
  kEntry,      // the register from the shell (add, change, void, delete, transfer, undo)
  kData,       // a data command, run in process (import, export, show, ..., years, print-checks)
  kReport,     // a report of REPORTS as printer text, run in process
};

struct CommandWord {
  const char* word;
  CommandKind kind;
  const char* program;  // the program it starts, or null
  const char* usage;    // a data command's whole usage, for its refusals; "" for the others
  const char* args;     // after the word in `checkbook --help`: " [DIR]"
  const char* summary;  // its line there
  const char* help;     // `checkbook WORD --help`: what it does, which keys leave it
};

// In the order `checkbook --help` lists them.
std::span<const CommandWord> Commands();
// The command of this word; null for none.
const CommandWord* FindCommand(std::string_view word);
// Whether the command works on one account (the current one, or the one
// `--account NAME` names): every command but new, demo, kelbrin and accounts.
bool WorksOnOneAccount(const CommandWord& c);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_COMMANDS_H_
