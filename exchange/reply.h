// How the data commands answer: the result on standard output, a refusal as
// one line "checkbook WORD: why." on standard error, and the exit status.
// Both are UTF-8 whatever CHECKBOOK_CHARSET says, as what the commands read
// is: the book's text that a message quotes as the files hold it (the book's
// own messages serve the screens too) is shown as UTF-8. Control characters
// are shown as "?", so that a hostile account name or payee cannot move a
// terminal's cursor, retitle its window or cut a line short; the line ends
// stay.
#ifndef CHECKBOOK_EXCHANGE_REPLY_H_
#define CHECKBOOK_EXCHANGE_REPLY_H_

#include <string>
#include <string_view>

#include "foundation/output.h"

namespace checkbook::exchange {

// 0 is the change made (or nothing to change); 1 nothing changed; 2 a command
// line that is not one.
constexpr int kDone = 0, kRefused = 1, kUsage = 2;

// `why` ending with its full stop, once: a reason that is a sentence of its
// own ("A CHECK NEEDS ITS NUMBER.") or a clause ("the row has 2 fields").
std::string Sentence(std::string_view why);

struct Reply {
  std::string word;  // "import", "change", ...
  std::string* out;
  std::string* err;

  // The line of a refusal, ended with its full stop; returns `status`.
  int Fail(std::string_view why, int status = kRefused) const;
  // A command line that is not one: `why`, then the command's usage.
  int Misuse(std::string_view why) const;
  // A line on standard error beside the result: "checkbook WORD: NOTE what".
  void Note(std::string_view what) const;
  // Lines of a result, each with its line end.
  void Say(std::string_view lines) const;
};

// Lines shown as Reply::Say shows them, written on `out` as they come: for a
// result too long to hold whole.
void WriteShown(std::string_view lines, Output& out);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_REPLY_H_
