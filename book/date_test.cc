/*
 * Tests Date from its century rule up to stepping and ordering, mostly with tables of MMDDYY text
 * that Day turns into dates. The rows crowd around the edges: the turn from 79 to 80, the ends of
 * February, the century and the first and last day of the window. Most checks carry the row's
 * text, so a failure tells which row it was.
 */
#include "book/date.h"

#include <gtest/gtest.h>

#include <iterator>

namespace checkbook {
namespace {

// A bad literal is reported and the test goes on with the default Date, where value() would throw.
Date Day(const char* mmddyy) {
  std::optional<Date> d = Date::FromMmddyy(mmddyy);
  EXPECT_TRUE(d.has_value()) << mmddyy;
  return d.value_or(Date());
}

TEST(DateTest, TwoDigitYearsTakeTheirCentury) {
  // 79 and 80 stand on either side of the turn: one is 2079, the other 1980.
  struct Case {
    int two_digits;
    int year;
  } cases[] = {{0, 2000}, {26, 2026}, {79, 2079}, {80, 1980}, {87, 1987}, {99, 1999}};
  for (const Case& c : cases) EXPECT_EQ(Date::FullYear(c.two_digits), c.year) << c.two_digits;
}

TEST(DateTest, EachFormReadsAndWritesTheSameDay) {
  struct Case {
    const char* mmddyy;
    const char* slashed;
    const char* iso;
  } cases[] = {
      {"070487", "07/04/87", "1987-07-04"}, {"010180", "01/01/80", "1980-01-01"},
      {"123179", "12/31/79", "2079-12-31"}, {"123199", "12/31/99", "1999-12-31"},
      {"010100", "01/01/00", "2000-01-01"}, {"022900", "02/29/00", "2000-02-29"},
      {"022988", "02/29/88", "1988-02-29"}, {"013126", "01/31/26", "2026-01-31"},
  };
  for (const Case& c : cases) {
    const Date d = Day(c.mmddyy);
    EXPECT_EQ(d.Mmddyy(), c.mmddyy) << c.mmddyy;
    EXPECT_EQ(d.Slashed(), c.slashed) << c.mmddyy;
    EXPECT_EQ(d.Iso(), c.iso) << c.mmddyy;
    // Each written form is parsed back and must give the same day, so the writers and Parse are
    // held to each other.
    for (const char* typed : {c.mmddyy, c.slashed, c.iso}) {
      Date parsed;
      Status s = Date::Parse(typed, &parsed);
      EXPECT_TRUE(s.ok()) << typed << ": " << s.message();
      EXPECT_EQ(parsed, d) << typed;
    }
  }
}

TEST(DateTest, FebruaryHas29DaysInLeapYearsOnly) {
  struct Case {
    int year;
    // The days of February alone. 1900 and 2100 are no leap years though 4 divides them, while
    // 2000 and 2400 are, because 400 does.
    int days;
  } cases[] = {{1980, 29}, {1987, 28}, {1988, 29}, {1900, 28}, {2000, 29},
               {2001, 28}, {2076, 29}, {2079, 28}, {2100, 28}, {2400, 29}};
  for (const Case& c : cases) {
    EXPECT_EQ(Date::DaysIn(2, c.year), c.days) << c.year;
    // DaysIn answers for years outside the window, but FromYmd does not: 2400 has a February 29
    // and still makes no Date.
    EXPECT_EQ(Date::FromYmd(c.year, 2, 29).has_value(),
              c.days == 29 && c.year >= Date::kFirstYear && c.year <= Date::kLastYear)
        << c.year;
  }
}

TEST(DateTest, FieldsThatNameNoDayMakeNoDate) {
  // "022979" is 2079, which is no leap year. "7/4/87" and " 70487" are six characters long, so
  // they get past the length and are refused for what is not a digit.
  for (const char* field :
       {"022987", "022979", "023000", "043187", "123287", "130187", "000187", "010087", "7/4/87",
        " 70487", "07048A", "07048", "0704870", "", "      "}) {
    EXPECT_FALSE(Date::FromMmddyy(field).has_value()) << '"' << field << '"';
  }
}

TEST(DateTest, RefusalsSayWhyThereIsNoSuchDay) {
  struct Case {
    int year, month, day;
    const char* message;
  } cases[] = {
      {1979, 12, 31, "THE YEAR MUST LIE FROM 1980 TO 2079: TWO DIGITS TELL NO OTHERS APART."},
      {2080, 1, 1, "THE YEAR MUST LIE FROM 1980 TO 2079: TWO DIGITS TELL NO OTHERS APART."},
      {1987, 0, 1, "THERE IS NO MONTH 0."},
      {1987, 13, 1, "THERE IS NO MONTH 13."},
      {1987, 2, 29, "FEBRUARY 1987 HAS 28 DAYS."},
      {2000, 2, 30, "FEBRUARY 2000 HAS 29 DAYS."},
      {1987, 4, 31, "APRIL 1987 HAS 30 DAYS."},
      {1987, 7, 0, "JULY 1987 HAS 31 DAYS."},
  };
  for (const Case& c : cases) {
    // Starts from a known day, so the last check of the loop shows that a refused Make leaves it
    // alone.
    Date d = Day("070487");
    Status s = Date::Make(c.year, c.month, c.day, &d);
    EXPECT_TRUE(s.IsInvalidArgument()) << c.message;
    EXPECT_EQ(s.message(), c.message);
    EXPECT_EQ(d, Day("070487")) << c.message;
  }
  // Parse takes the answer as given: the blanks around it are the caller's.
  Date d;
  EXPECT_EQ(Date::Parse(" 070487", &d).message(), "A DATE IS MMDDYY, MM/DD/YY OR YYYY-MM-DD.");
}

TEST(DateTest, StepsCrossMonthsYearsAndTheCentury) {
  // The window has 100 years with 25 leap days, 36525 days in all, so 36524 steps lead from its
  // first day to its last. One more step either way leaves it.
  struct Case {
    const char* from;
    int days;
    const char* to;  // nullptr: outside the window
  } cases[] = {
      {"013187", 1, "020187"},      {"020187", -1, "013187"},   {"022888", 1, "022988"},
      {"022988", 1, "030188"},      {"022887", 1, "030187"},    {"030100", -1, "022900"},
      {"123187", 1, "010188"},      {"010188", -1, "123187"},   {"123199", 1, "010100"},
      {"010100", -1, "123199"},     {"070487", 0, "070487"},    {"010187", 365, "010188"},
      {"010188", 366, "010189"},    {"010188", -365, "010187"}, {"010180", 36524, "123179"},
      {"123179", -36524, "010180"}, {"123179", 1, nullptr},     {"010180", -1, nullptr},
  };
  for (const Case& c : cases) {
    std::optional<Date> d = Day(c.from).Plus(c.days);
    const std::string what = std::string(c.from) + " " + std::to_string(c.days);
    // An ASSERT, because the comparison below would otherwise read a null `to` when a day comes
    // back that should not.
    ASSERT_EQ(d.has_value(), c.to != nullptr) << what;
    if (d) {
      EXPECT_EQ(d->Mmddyy(), c.to) << what;
    }
  }
}

TEST(DateTest, Weekdays) {
  // January 5 to 11 of 2026 run through all seven names. The other rows try the ends of the
  // window, a leap day and the turn of the century.
  struct Case {
    const char* mmddyy;
    const char* weekday;
  } cases[] = {
      {"010526", "MONDAY"}, {"010626", "TUESDAY"},  {"010726", "WEDNESDAY"}, {"010826", "THURSDAY"},
      {"010926", "FRIDAY"}, {"011026", "SATURDAY"}, {"011126", "SUNDAY"},    {"010180", "TUESDAY"},
      {"123179", "SUNDAY"}, {"070487", "SATURDAY"}, {"022900", "TUESDAY"},   {"010100", "SATURDAY"},
  };
  for (const Case& c : cases) EXPECT_EQ(Day(c.mmddyy).Weekday(), c.weekday) << c.mmddyy;
}

TEST(DateTest, DaysOrderAcrossTheCentury) {
  // Each earlier than the next.
  const char* const ascending[] = {"010180", "123180", "010181", "063087", "070187",
                                   "070287", "123199", "010100", "022900", "123179"};
  // Stops one short of the end, since each step compares an element with the one after it.
  for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
    const Date a = Day(ascending[i]), b = Day(ascending[i + 1]);
    EXPECT_LT(a, b) << ascending[i] << " " << ascending[i + 1];
    EXPECT_GT(b, a) << ascending[i] << " " << ascending[i + 1];
    EXPECT_NE(a, b) << ascending[i] << " " << ascending[i + 1];
  }
  EXPECT_EQ(Day("070487"), *Date::FromYmd(1987, 7, 4));
}

}  // namespace
}  // namespace checkbook
