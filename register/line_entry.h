// REGISTER's line entry: a prompt on one row, the default in brackets after
// it, and the answer typed behind "? " as the suite's line entries take it.
// Enter on an empty answer keeps the default; ESC, or END typed alone,
// cancels; the up arrow goes back to the field before. Where the caller
// proposes completions (payees typed before), the first one is shown after
// what was typed and Enter takes it; Tab offers the next, Backspace or Delete
// drops the proposal.
#ifndef CHECKBOOK_REGISTER_LINE_ENTRY_H_
#define CHECKBOOK_REGISTER_LINE_ENTRY_H_

#include <functional>
#include <string>
#include <vector>

#include "foundation/console.h"
#include "register/canvas.h"

namespace checkbook::check_register {

constexpr char kSaveKey = 19;  // Ctrl-S

struct LinePrompt {
  int row = 24;
  std::string label;         // "PAYEE"
  std::string default_text;  // shown in brackets; none when empty
  std::string initial;       // already typed: a refused answer back for mending
  // Completions of what is typed, best first; empty for none.
  std::function<std::vector<std::string>(const std::string& typed)> propose;
  // Called when the proposal changes ("" for none), to show what comes with it.
  std::function<void(const std::string& proposal)> on_proposal;
  bool list_key = false;  // "?" on an empty answer asks for a list
  bool day_keys = false;  // "+" and "-" on an empty answer move the default a day
  bool save_key = false;  // Ctrl-S takes the answer and asks for the save
  // "/" on an empty answer ends it as kSlash (a split's lines opened or
  // ended); with `slash_after_text`, after what is typed too, which comes
  // with it (an amount before a split).
  bool slash_key = false;
  bool slash_after_text = false;
  bool delete_key = false;  // Delete on an empty answer, nothing offered: kDelete
  // Called with what is typed whenever it changes, to show what it makes.
  std::function<void(const std::string& typed)> on_typed;
  // Letters (given in capitals, taken in either case) that on an empty answer
  // end it at once as a command: kKey, with the letter in `key`.
  std::string command_keys;
};

enum class LineExit {
  kAccept,
  kSave,
  kBack,
  kCancel,
  kList,
  kNextDay,
  kPreviousDay,
  kKey,
  kSlash,
  kDelete,
  kEnded
};

struct LineAnswer {
  LineExit exit = LineExit::kEnded;
  std::string text;    // what was typed, a taken proposal, or the default
  bool typed = false;  // false: Enter on an empty answer kept the default
  char key = 0;        // the command letter of kKey, in capitals
};

LineAnswer AskLine(Screen& screen, Canvas& canvas, const LinePrompt& prompt);

// A key answer on `row` (what the keys mean on the row below): the
// question, then one key. Y or y is yes; nullopt once input has ended.
std::optional<bool> AskYes(Screen& screen, Canvas& canvas, int row, const std::string& question);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_LINE_ENTRY_H_
