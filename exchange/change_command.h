// An entry of the register changed from the shell, for scripts, with
// REGISTER's rules and messages:
//   checkbook change REC [--kind K] [--number N] [--date D] [--payee P]
//                    [--amount A] [--ledger CODE] [--description T]
//                    [--customer N] [--allow-duplicate]
//                    [--split [KIND:]CODE=AMOUNT[=DESCRIPTION] ...]
//   checkbook void REC
//   checkbook delete REC
// REC is the record number REGISTER shows; any record of a split entry names
// the whole entry. Each prints one line saying what became of the record;
// on any error one line, and nothing is changed.
#ifndef CHECKBOOK_EXCHANGE_CHANGE_COMMAND_H_
#define CHECKBOOK_EXCHANGE_CHANGE_COMMAND_H_

#include <string>
#include <vector>

#include "foundation/platform.h"

namespace checkbook::exchange {

// `args` are the words after the command's. `*out` gets the line of what was
// done, `*err` the one line of a refusal. Returns the exit status: 0 when
// the change was saved, 1 when it was refused or could not be saved, 2 for a
// command line that is not one.
//
// change: every field not given stays as it is. --split replaces the lines
// of the entry (or splits a plain one); the shared fields of a split entry
// change in all its records, a description in REC's own.
int ChangeCommand(Platform& platform, const std::vector<std::string>& args, std::string* out,
                  std::string* err);
// void: as REGISTER voids, the amount 0 and "VOID" before the description;
// not the balance forward (record 2), nor an entry void already. A split
// entry is voided whole.
int VoidCommand(Platform& platform, const std::vector<std::string>& args, std::string* out,
                std::string* err);
// delete: the register rewritten without the entry (a split one whole), the
// later ones up; not records 1 and 2.
int DeleteCommand(Platform& platform, const std::vector<std::string>& args, std::string* out,
                  std::string* err);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_CHANGE_COMMAND_H_
