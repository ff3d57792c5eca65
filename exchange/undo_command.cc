/*
 * Takes back the newest change of an account, or lists the changes that can be taken back. Both
 * uses open the account first, which also deals with a change that was cut off, and then part: the
 * list reads the history file, while the undo is left to the store's UndoLast.
 */
#include "exchange/undo_command.h"

#include "book/account_session.h"
#include "book/undo_history.h"
#include "exchange/reply.h"

namespace checkbook::exchange {

int UndoCommand(Platform& p, const std::vector<std::string>& args, std::string* out,
                std::string* err) {
  const Reply reply{"undo", out, err};
  const bool list = args.size() == 1 && args[0] == "--list";
  if (!args.empty() && !list) return reply.Misuse("unexpected argument '" + args[0] + "'");
  AccountSession session(p, "checkbook undo");
  // The history holds all an undo needs: the book is not read whole.
  Status s = session.OpenAccount();
  // Written before the status is looked at, so the recovery is reported even if the account then
  // fails to open.
  if (!session.recovered().empty()) *err += "checkbook undo: " + session.recovered() + "\n";
  if (!s.ok()) return reply.Fail(s.message());
  const std::string history = session.account().side_file(SideFile::kUndoHistory).name;
  if (list) {
    std::vector<UndoStep> steps;
    s = ReadUndoHistory(session.files(), history, &steps);
    if (!s.ok()) return reply.Fail(s.message());
    // An empty list counts as a failure, which lets a script tell it from a list by the exit
    // status.
    if (steps.empty()) return reply.Fail("THERE IS NO CHANGE TO TAKE BACK.");
    std::string lines = std::to_string(steps.size()) +
                        (steps.size() == 1 ? " CHANGE CAN" : " CHANGES CAN") +
                        " BE TAKEN BACK, NEWEST FIRST:\n";
    int n = 0;
    // The history is kept oldest first, so it is walked backwards. After voiding entry 12 and
    // deleting entry 5, the deletion is number 1.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      lines += "  " + std::to_string(++n) + ". " + it->what + "\n";
    }
    reply.Say(lines);
    return kDone;
  }
  std::string what;
  bool rebuilt = false;
  s = session.store().UndoLast(&what, &rebuilt);
  if (!s.ok()) return reply.Fail(s.message() + " NOTHING WAS CHANGED.");
  reply.Say("TAKEN BACK: " + what +
            (rebuilt ? ". A REBUILD HAD WRITTEN THE BOOK SINCE: IT IS REBUILT.\n"
                     : ". THE BOOK IS AS IT WAS BEFORE IT.\n"));
  return kDone;
}

}  // namespace checkbook::exchange
