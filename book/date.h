// A day of the hundred years a two-digit year can name: 1980-01-01 to
// 2079-12-31. Files hold dates as MMDDYY; a Date is a day that exists, so a
// field or an answer that names none makes no Date. What files hold is read
// byte by byte elsewhere (IsDate, ShowDate, REBUILD's date key); a Date is for
// what is typed, stepped, ordered or written out with its century.
#ifndef CHECKBOOK_BOOK_DATE_H_
#define CHECKBOOK_BOOK_DATE_H_

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/status.h"

namespace checkbook {

class Date {
 public:
  static constexpr int kFirstYear = 1980;
  static constexpr int kLastYear = 2079;

  // The first day of the window, for a Date to be filled in.
  Date() = default;

  // The century window: two-digit years 80-99 are 1980-1999, 00-79 are
  // 2000-2079. `two_digits` is 0 to 99.
  static int FullYear(int two_digits);

  // The days of `month` (1-12) in `year`.
  static int DaysIn(int month, int year);

  // The day, or InvalidArgument saying in one screen line why there is none:
  // a year outside the window, a month outside 1-12, a day the month lacks.
  static Status Make(int year, int month, int day, Date* date);
  static std::optional<Date> FromYmd(int year, int month, int day);

  // Exactly six digits naming a day, as an entry's date field holds it.
  static std::optional<Date> FromMmddyy(std::string_view mmddyy);

  // A typed date without blanks around it: MMDDYY, M/D/YY or MM/DD/YY (or
  // with a four-digit year), or YYYY-MM-DD (month and day of one digit too).
  // InvalidArgument with the refusal to show otherwise; `*date` is unchanged.
  static Status Parse(std::string_view typed, Date* date);

  int year() const { return year_; }
  int month() const { return month_; }
  int day() const { return day_; }

  std::string Mmddyy() const;   // "070487"
  std::string Slashed() const;  // "07/04/87"
  std::string Iso() const;      // "1987-07-04"
  std::string Weekday() const;  // "SATURDAY"

  // The day `days` later (earlier when negative); none outside the window.
  std::optional<Date> Plus(int days) const;

  friend auto operator<=>(const Date&, const Date&) = default;

 private:
  Date(int year, int month, int day) : year_(year), month_(month), day_(day) {}

  int year_ = kFirstYear;  // full, kFirstYear to kLastYear
  int month_ = 1;
  int day_ = 1;
};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_DATE_H_
