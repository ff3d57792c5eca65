// The dates a report or an export covers, beyond the register's own year to
// date: a calendar year, or a range whose either end may be open. The shell
// commands take it as --year YYYY, --from D and --to D; REPORTS asks it as an
// answer of its own.
#ifndef CHECKBOOK_BOOK_PERIOD_H_
#define CHECKBOOK_BOOK_PERIOD_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/date.h"
#include "foundation/status.h"

namespace checkbook {

// Every day from `from` (the first day the dates can name when none) to `to`
// (the last when none), both included.
struct Period {
  std::optional<Date> from, to;

  static Period Year(int year);
  // A date field (MMDDYY) within the period; one that names no day is within
  // none.
  bool Holds(std::string_view mmddyy) const;
  // As headings show it: "1986", "01/01/1986 TO 06/30/1986", "01/01/1986 ON",
  // "UP TO 06/30/1986", "EVERY DATE".
  std::string Shown() const;
  bool operator==(const Period&) const = default;
};

// The period options of a command line as they are met, then judged whole.
class PeriodOptions {
 public:
  // Takes args[*i] when it is --year, --from or --to, with the value after
  // it, and moves *i onto that value; false when it is another word. A
  // value missing or not a date (not a year of 1980 to 2079 for --year) is
  // refused at once, `*refused` saying why in one line.
  bool Take(const std::vector<std::string>& args, size_t* i, Status* refused);
  // The period asked for, none when no option was given. InvalidArgument
  // for --year beside --from or --to, and for --from after --to.
  Status Result(std::optional<Period>* period) const;
  bool given() const { return year_ || from_ || to_; }

 private:
  std::optional<int> year_;
  std::optional<Date> from_, to_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_PERIOD_H_
