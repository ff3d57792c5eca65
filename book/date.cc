/*
 * Turns typed or stored dates into a Date, writes them back in several forms and steps them by
 * days. The readers only split text into numbers; Make and FromYmd then decide whether the day
 * exists and lies in the window, so a new form needs no range tests of its own. Weekday and Plus
 * go through a count of days from 1970-01-01, which DaysFromCivil makes and CivilFromDays turns
 * back.
 */
#include "book/date.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace checkbook {

namespace {

constexpr char kForms[] = "A DATE IS MMDDYY, MM/DD/YY OR YYYY-MM-DD.";

const char* const kMonths[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                               "MAY",       "JUNE",     "JULY",     "AUGUST",
                               "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};

// Sunday must stay at 0, since Weekday uses its remainder as the index.
const char* const kWeekdays[] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                 "THURSDAY", "FRIDAY", "SATURDAY"};

// `text` as a number of `fewest` to `most` digits.
bool Digits(std::string_view text, size_t fewest, size_t most, int* value) {
  // The callers ask for four digits at most, so `v` cannot overflow. *value is written only when
  // the whole text is digits.
  if (text.size() < fewest || text.size() > most) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

// The three parts of `text` around exactly two `sep`s.
bool Thirds(std::string_view text, char sep, std::string_view part[3]) {
  const size_t a = text.find(sep);
  // The second search is skipped when there is no first separator, since a + 1 would then wrap to
  // 0. For "7/4/87", a is 1 and b is 3, and the parts are "7", "4" and "87".
  const size_t b = a == std::string_view::npos ? a : text.find(sep, a + 1);
  if (b == std::string_view::npos || text.find(sep, b + 1) != std::string_view::npos) {
    return false;
  }
  part[0] = text.substr(0, a);
  part[1] = text.substr(a + 1, b - a - 1);
  part[2] = text.substr(b + 1);
  return true;
}

bool SixDigits(std::string_view mmddyy, int* month, int* day, int* year) {
  int yy = 0;
  if (mmddyy.size() != 6 || !Digits(mmddyy.substr(0, 2), 2, 2, month) ||
      !Digits(mmddyy.substr(2, 2), 2, 2, day) || !Digits(mmddyy.substr(4, 2), 2, 2, &yy)) {
    return false;
  }
  *year = Date::FullYear(yy);
  return true;
}

bool SlashedForm(std::string_view typed, int* month, int* day, int* year) {
  std::string_view p[3];
  // Digits would take a year of three digits, so its size is tested for 2 or 4 beforehand.
  if (!Thirds(typed, '/', p) || !Digits(p[0], 1, 2, month) || !Digits(p[1], 1, 2, day) ||
      (p[2].size() != 2 && p[2].size() != 4) || !Digits(p[2], 2, 4, year)) {
    return false;
  }
  if (p[2].size() == 2) *year = Date::FullYear(*year);
  return true;
}

bool IsoForm(std::string_view typed, int* month, int* day, int* year) {
  std::string_view p[3];
  return Thirds(typed, '-', p) && Digits(p[0], 4, 4, year) && Digits(p[1], 1, 2, month) &&
         Digits(p[2], 1, 2, day);
}

bool Leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Whole days from 1970-01-01 to the date, by eras of 400 years that begin
// on March 1 so that a leap day ends its year.
int64_t DaysFromCivil(int year, int month, int day) {
  // January and February count to the year before, as their year begins in March.
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = y / 400;
  const int64_t year_of_era = y - era * 400;
  // (month + 9) % 12 numbers March 0 and February 11, and (153 * m + 2) / 5 is the days before
  // month m. July 4 has m = 4: 614 / 5 = 122 days for March to June, plus 3, gives 125.
  const int64_t day_of_year = (153 * ((month + 9) % 12) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // 400 years have 146097 days, and 719468 is the day number of 1970-01-01 counted from March 1 of
  // year 0.
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(int64_t days, int* year, int* month, int* day) {
  const int64_t z = days + 719468;
  const int64_t era = z / 146097;
  const int64_t day_of_era = z - era * 146097;
  // The leap days are taken out before dividing by 365; otherwise they would add up and push late
  // days of the era into the next year.
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // The reverse of the month formula: day 125 gives 627 / 153 = 4, which is July, and 125 - 122 +
  // 1 = 4 is its day. Months 10 and 11 are January and February, so they take the next calendar
  // year.
  const int64_t march_month = (5 * day_of_year + 2) / 153;
  *day = static_cast<int>(day_of_year - (153 * march_month + 2) / 5 + 1);
  *month = static_cast<int>(march_month < 10 ? march_month + 3 : march_month - 9);
  *year = static_cast<int>(year_of_era + era * 400 + (*month <= 2 ? 1 : 0));
}

}  // namespace

int Date::FullYear(int two_digits) {
  return two_digits >= 80 ? 1900 + two_digits : 2000 + two_digits;
}

int Date::DaysIn(int month, int year) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // `month` indexes the table unchecked, so Make and FromYmd test the month before they ask for
  // its days.
  return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}

Status Date::Make(int year, int month, int day, Date* date) {
  if (year < kFirstYear || year > kLastYear) {
    return Status::InvalidArgument("THE YEAR MUST LIE FROM " + std::to_string(kFirstYear) + " TO " +
                                   std::to_string(kLastYear) +
                                   ": TWO DIGITS TELL NO OTHERS APART.");
  }
  if (month < 1 || month > 12) {
    return Status::InvalidArgument("THERE IS NO MONTH " + std::to_string(month) + ".");
  }
  if (day < 1 || day > DaysIn(month, year)) {
    return Status::InvalidArgument(std::string(kMonths[month - 1]) + " " + std::to_string(year) +
                                   " HAS " + std::to_string(DaysIn(month, year)) + " DAYS.");
  }
  *date = Date(year, month, day);
  return Status::Ok();
}

std::optional<Date> Date::FromYmd(int year, int month, int day) {
  // Checked here without the message Make words: a listing reads one for
  // every entry.
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 ||
      day > DaysIn(month, year)) {
    return std::nullopt;
  }
  return Date(year, month, day);
}

std::optional<Date> Date::FromMmddyy(std::string_view mmddyy) {
  int month = 0, day = 0, year = 0;
  if (!SixDigits(mmddyy, &month, &day, &year)) return std::nullopt;
  return FromYmd(year, month, day);
}

Status Date::Parse(std::string_view typed, Date* date) {
  int month = 0, day = 0, year = 0;
  // A form that fails may already have set some of the three numbers. That does no harm, as a form
  // that succeeds sets them all.
  if (!SixDigits(typed, &month, &day, &year) && !SlashedForm(typed, &month, &day, &year) &&
      !IsoForm(typed, &month, &day, &year)) {
    return Status::InvalidArgument(kForms);
  }
  return Make(year, month, day, date);
}

std::string Date::Mmddyy() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", month_, day_, year_ % 100);
  return buf;
}

std::string Date::Slashed() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", month_, day_, year_ % 100);
  return buf;
}

std::string Date::Iso() const {
  // Digit by digit: an export writes one for every entry.
  std::string text = "0000-00-00";
  // Each number is written from the right, starting just before `end`, and the zeros it does not
  // reach are the padding. Month 7 puts '7' at index 6 and leaves '0' at index 5.
  for (auto [end, value] : {std::pair{4, year_}, {7, month_}, {10, day_}}) {
    for (int at = end; value > 0; value /= 10) {
      text[static_cast<size_t>(--at)] = static_cast<char>('0' + value % 10);
    }
  }
  return text;
}

std::string Date::Weekday() const {
  // 1970-01-01 was a Thursday, and every day of the window lies after it.
  return kWeekdays[(DaysFromCivil(year_, month_, day_) + 4) % 7];
}

std::optional<Date> Date::Plus(int days) const {
  // Added in 64 bits, so no `days` can overflow, and the window is tested before the count is
  // turned back into a date.
  const int64_t n = DaysFromCivil(year_, month_, day_) + days;
  if (n < DaysFromCivil(kFirstYear, 1, 1) || n > DaysFromCivil(kLastYear, 12, 31)) {
    return std::nullopt;
  }
  Date d;
  CivilFromDays(n, &d.year_, &d.month_, &d.day_);
  return d;
}

}  // namespace checkbook
