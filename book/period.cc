/*
 * Turns --year, --from and --to into a Period, tests date fields against it and words it for
 * headings. PeriodOptions works in two steps: Take is called for each word of the command line and
 * refuses a bad value at once, then Result judges the options together. An end that was not given
 * stays empty, and Holds and Shown treat it as open.
 */
#include "book/period.h"

#include <cstdio>

namespace checkbook {

namespace {

// "07/04/1987": a period spans centuries, so its ends show theirs.
std::string DayShown(const Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month(), d.day(), d.year());
  return buf;
}

// The exact length and the digits-only test rule out signs and blanks. `*year` may be changed even
// when the answer is false, so it counts only on true.
bool FourDigitYear(std::string_view text, int* year) {
  if (text.size() != 4) return false;
  *year = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    *year = *year * 10 + (c - '0');
  }
  return *year >= Date::kFirstYear && *year <= Date::kLastYear;
}

}  // namespace

Period Period::Year(int year) { return {Date::FromYmd(year, 1, 1), Date::FromYmd(year, 12, 31)}; }

// The field becomes a full date before comparing, as MMDDYY text would sort by month first. A
// field that is no date fails even when both ends are open.
bool Period::Holds(std::string_view mmddyy) const {
  const std::optional<Date> d = Date::FromMmddyy(mmddyy);
  return d && (!from || *d >= *from) && (!to || *d <= *to);
}

std::string Period::Shown() const {
  // A range typed as 01/01/1986 to 12/31/1986 equals Year(1986) and is shown as "1986". Both ends
  // are tested first because from->year() needs a value.
  if (from && to && from->year() == to->year() && *this == Year(from->year())) {
    return std::to_string(from->year());
  }
  if (from && to) return DayShown(*from) + " TO " + DayShown(*to);
  if (from) return DayShown(*from) + " ON";
  if (to) return "UP TO " + DayShown(*to);
  return "EVERY DATE";
}

// True means that the word was one of the three options, not that it was accepted: callers must
// look at `*refused` as well.
bool PeriodOptions::Take(const std::vector<std::string>& args, size_t* i, Status* refused) {
  const std::string& word = args[*i];
  if (word != "--year" && word != "--from" && word != "--to") return false;
  *refused = Status::Ok();
  if (*i + 1 >= args.size()) {
    *refused =
        Status::InvalidArgument(word + (word == "--year" ? " needs a year" : " needs a date"));
    return true;
  }
  // Moves `*i` onto the value, so the caller's own step goes past it. The next word is taken as
  // the value whatever it looks like, even another option.
  const std::string& value = args[++*i];
  if (word == "--year") {
    int year = 0;
    if (!FourDigitYear(value, &year)) {
      *refused = Status::InvalidArgument("--year takes a four-digit year, " +
                                         std::to_string(Date::kFirstYear) + " to " +
                                         std::to_string(Date::kLastYear) + ", not '" + value + "'");
    } else {
      // A repeated option replaces the earlier one.
      year_ = year;
    }
    return true;
  }
  Date d;
  Status s = Date::Parse(value, &d);
  if (!s.ok()) {
    *refused = Status::InvalidArgument(word + " '" + value + "': " + s.message());
    return true;
  }
  (word == "--from" ? from_ : to_) = d;
  return true;
}

Status PeriodOptions::Result(std::optional<Period>* period) const {
  period->reset();
  // Judged here and not in Take, since the options may come in either order.
  if (year_ && (from_ || to_)) {
    return Status::InvalidArgument("--year or --from and --to, not both");
  }
  // Equal ends pass and give a period of one day.
  if (from_ && to_ && *from_ > *to_) {
    return Status::InvalidArgument("--from " + from_->Iso() + " is after --to " + to_->Iso());
  }
  if (year_) {
    *period = Period::Year(*year_);
  } else if (from_ || to_) {
    *period = Period{from_, to_};
  }
  return Status::Ok();
}

}  // namespace checkbook
