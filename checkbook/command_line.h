// The words after `checkbook` on its command line: what they ask for, and the
// texts that answer without a book or a terminal (usage, version, what one
// program does).
#ifndef CHECKBOOK_CHECKBOOK_COMMAND_LINE_H_
#define CHECKBOOK_CHECKBOOK_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

namespace checkbook::checks {

struct Command {
  enum class Kind {
    kMenu,       // the main menu
    kNew,        // a fresh book in `dir`, or the data directory when empty
    kDemo,       // the demo book likewise
    kStart,      // start `program` (KELBRIN, ALLOCATE, ...)
    kEntry,      // add, change, void or delete one entry of the register, from `words`
    kData,       // the data tool: import, export, show, verify, years, from `words`
    kReport,     // a report of REPORTS as printer text, from `words`
    kReconcile,  // REGISTER's reconcile mode alone
    kText,       // print `text` and exit with `exit_status`: nothing else runs
  };
  Kind kind = Kind::kMenu;
  std::string dir;
  std::string program;
  std::vector<std::string> words;  // from "add" or "import" (and the like) on
  // The account of the book that `--account NAME` named, for a command that
  // works on one (WorksOnOneAccount); "" for the current one. Not in `words`.
  std::string account;
  std::string text;
  bool to_stderr = false;
  int exit_status = 0;
};

Command ParseCommandLine(const std::vector<std::string>& args);

// The usage, as `checkbook --help` prints it.
std::string Usage();

}  // namespace checkbook::checks

#endif  // CHECKBOOK_CHECKBOOK_COMMAND_LINE_H_
