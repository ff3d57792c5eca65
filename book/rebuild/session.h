// What REBUILD's operations share for one run: the files, the catalogue, the
// account book and the current date, and where they say what they do. With a
// screen they show REBUILD's progress lines and messages; without one they
// run quietly, for a program that rebuilds a book it has just written.
#ifndef CHECKBOOK_BOOK_REBUILD_SESSION_H_
#define CHECKBOOK_BOOK_REBUILD_SESSION_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/account_book.h"
#include "foundation/catalogue.h"
#include "foundation/console.h"
#include "foundation/flow.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook::rebuild {

class Session {
 public:
  // All parts are owned by the caller and outlive the session. `screen` null
  // runs quietly: nothing is shown, and a failure's lines are only kept.
  // `current_date` (MMDDYY) dates the balances.
  // `clock` paces the progress lines; without one only a counter's first and
  // last values are drawn.
  Session(Files& files, Catalogue& catalogue, const AccountBook& book, std::string current_date,
          Screen* screen, Clock* clock = nullptr);

  Files& files() { return *files_; }
  // The files the operations use from now on, until set again; returns the
  // ones used before.
  Files& UseFiles(Files& files);
  Catalogue& catalogue() { return catalogue_; }
  const AccountBook& book() const { return book_; }
  const std::string& current_date() const { return current_date_; }

  bool quiet() const { return screen_ == nullptr; }
  // The screen's output, or one that shows nothing.
  LineOutput& out() { return screen_ ? screen_->out() : silent_; }
  // Clears the screen; nothing when quiet.
  void Clear();
  // The backspace code that progress lines use.
  char backspace() const { return screen_ ? screen_->setup().backspace : '\b'; }
  Clock& clock() { return *clock_; }

  // Registers `unit` under `name` (data form). On failure the catalogue's
  // lines (or why HELP.DAT could not be used) are shown and the run must
  // stop at once, without starting CHECKS: stopped() is true.
  Status Register(int unit, std::string_view name);
  // Releases `unit`; a failure (HELP.DAT not writable) is returned, and
  // `*wrote` (when given) tells whether HELP.DAT may hold the new pointer.
  Status Release(int unit, bool* wrote = nullptr);
  bool stopped() const { return stopped_; }

  // Says why an operation failed, on a line of its own, then `what`: one line
  // each on what was and was not changed. The lines are kept in failure().
  void ReportFailure(const Status& s, const std::vector<std::string>& what);
  // One more line of the failure just reported.
  void ReportMore(const std::string& line);
  // The lines of the last failure reported; empty when none was.
  const std::vector<std::string>& failure() const { return failure_; }

  // How an operation that ended with `s` ends: it stops when the catalogue
  // failed, and goes on otherwise with `s` to say.
  Outcome Ends(Status s) const;

  // While on, the check file's entries that one operation read (and wrote
  // back) are handed to the next that reads them, for operations run one
  // after another that nothing else writes the check file between. Off
  // forgets what was handed on.
  void HandOnEntries(bool on);
  // Keeps records `first` to `last` as read, `bytes`, for the next reader;
  // nothing when handing on is off.
  void HandOn(int first, int last, std::string bytes);
  // The records `first` to `last` handed on, if they were; they are taken.
  bool TakeHandedOn(int first, int last, std::string* bytes);

 private:
  Files* files_;
  Catalogue& catalogue_;
  const AccountBook& book_;
  std::string current_date_;
  Screen* screen_;
  Clock* clock_;
  LineOutput silent_{[](std::string_view) {}};
  bool stopped_ = false;
  std::vector<std::string> failure_;
  bool hand_on_ = false;
  struct HandedOn {
    int first = 0, last = 0;
    std::string bytes;
  };
  std::optional<HandedOn> handed_on_;
};

// Ok when the account's check file is there; NotFound saying that it is
// missing, naming it, when it is not: a register that is not there is not an
// empty one, and the operations that work from it change nothing then. A
// drive that cannot be used is its own error.
Status RequireCheckFile(Session& session);

// The check file's records `first` to `last` (held to its real end, as
// ReadRecords reads), after RequireCheckFile.
Status ReadCheckFile(Session& session, int first, int last, std::string* bytes);

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_BOOK_REBUILD_SESSION_H_
