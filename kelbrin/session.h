// What every KELBRIN operation works with, and the small steps its screens
// share. An operation opens HELP.DAT itself, reads what it needs afresh and
// closes it before it returns to its menu.
#ifndef CHECKBOOK_KELBRIN_SESSION_H_
#define CHECKBOOK_KELBRIN_SESSION_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "book/journal.h"
#include "foundation/catalogue.h"
#include "foundation/console.h"
#include "foundation/flow.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/platform.h"
#include "foundation/startup_settings.h"
#include "foundation/status.h"
#include "foundation/text.h"

namespace checkbook::kelbrin {

// The run's context. The settings are the start-up values (title line 4
// already a blank); the catalogue's unit table lives for the whole run.
struct Session {
  Platform& platform;  // over book_files
  Screen& screen;
  Catalogue& catalogue;
  const StartupSettings& settings;
  BookFiles& book_files;

  Files& files() { return platform.files; }
  LineOutput& out() { return screen.out(); }
};

// `write` as one change of the book, under its lock: in whole, or taken
// back. The editors ask their questions first, without the lock.
Status Save(Session& s, std::string_view what, const std::function<Status()>& write);

// END or end: the answer that leaves an editor.
bool IsEnd(std::string_view answer);

// The line or item 1 to `last` that an answer's numeric value names; 0 when
// it names none. A fraction names none.
int Choice(std::string_view answer, int last);

// True when `text` is all blanks (or empty).
bool IsBlank(std::string_view text);

// An empty line, "<ENTER> TO CONTINUE " and the blinking-cursor key wait.
// The key typed, or nullopt when input ended.
std::optional<char> ContinuePause(Screen& screen);

// A line entry for a whole number from `lo` to `hi`: the numeric value of the
// answer, truncated toward zero. True with `*value` set when it is in range;
// false when it is not, with `*refusal` saying so. nullopt when input ended.
std::optional<bool> RangedEntry(Screen& screen, std::string_view prompt, int lo, int hi, int* value,
                                std::string* refusal);

// Says a failed operation on the screen (what failed, and that the operation
// stopped there) and waits for a key so that it can be read. False when input
// ended.
bool ShowFailure(Screen& screen, const Status& failure);

// Says in one line why an operation did nothing, then waits for a key so
// that it can be read. Ok, or input ended.
Outcome ShowRefusal(Screen& screen, const std::string& line);

// The first failure of an operation's work `s` and of closing `help`.
Status CloseHelp(std::unique_ptr<HelpFile>* help, Status s = Status::Ok());

// The records a walk over a catalogue range visits: from `first` (at least 1)
// to `last` (at most the record limit).
struct Span {
  int first = 1, last = 0;
};
Span RangeSpan(int first, int last);

// Corruption, its message the one line to show, when a catalogue range of
// `r12` runs past the end of HELP.DAT (the second range only when its first
// record is not 0); ok when both lie within it. Every operation that walks
// the ranges asks this first, so that none stops half way.
Status CheckRangesInFile(HelpFile& help, const RangesRecord& r12);

}  // namespace checkbook::kelbrin

#endif  // CHECKBOOK_KELBRIN_SESSION_H_
