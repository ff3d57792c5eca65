/*
 * Tests periods and the command line options that make them. The period tests check headings and
 * the days on either side of each end; the option tests run whole argument lists through Options,
 * which drives PeriodOptions as a command would. Accepted lists must give the expected period and
 * no message, refused ones the exact message.
 */
#include "book/period.h"

#include <gtest/gtest.h>

namespace checkbook {
namespace {

// Dereferences without a check, so the day must exist.
Date Day(int y, int m, int d) { return *Date::FromYmd(y, m, d); }

// Two-digit years run from 1980 to 2079, which the open ranges show: from 12/31/2026 on, "010179"
// is held because it means 2079, while "010180" means 1980 and is not. The two 1999 ranges differ
// by one day, and only the full year is shortened to "1999".
TEST(PeriodTest, WhatAPeriodHoldsAndHowItIsShown) {
  struct Case {
    Period period;
    const char* shown;
    std::vector<std::pair<const char*, bool>> dates;  // MMDDYY fields, held or not
  } cases[] = {
      {Period::Year(1986),
       "1986",
       {{"010186", true}, {"123186", true}, {"123185", false}, {"010187", false}}},
      {{Day(1986, 7, 1), Day(1987, 6, 30)},
       "07/01/1986 TO 06/30/1987",
       {{"063086", false}, {"070186", true}, {"063087", true}, {"070187", false}}},
      {{Day(2026, 12, 31), std::nullopt},
       "12/31/2026 ON",
       {{"123126", true}, {"010179", true}, {"123026", false}, {"010180", false}}},
      {{std::nullopt, Day(1980, 1, 1)}, "UP TO 01/01/1980", {{"010180", true}, {"010280", false}}},
      {{}, "EVERY DATE", {{"070487", true}, {"123179", true}}},
      // A calendar year given as a range is still the year.
      {{Day(1999, 1, 1), Day(1999, 12, 31)}, "1999", {{"061599", true}}},
      {{Day(1999, 1, 1), Day(1999, 12, 30)}, "01/01/1999 TO 12/30/1999", {{"123199", false}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.period.Shown(), c.shown);
    for (auto [date, held] : c.dates)
      EXPECT_EQ(c.period.Holds(date), held) << c.shown << " " << date;
  }
}

// A date field that names no day is in no period, not even one open at
// both ends: the reports cannot place it.
TEST(PeriodTest, AFieldThatNamesNoDayIsInNone) {
  // Each field fails in its own way, such as all blanks, February 30 or a letter among the digits.
  for (const char* field : {"      ", "023087", "13018X", "1301  ", "00008 "}) {
    EXPECT_FALSE(Period{}.Holds(field)) << field;
    EXPECT_FALSE(Period::Year(1987).Holds(field)) << field;
  }
}

// Walks the arguments until one is refused. No period comes back both for a refusal and for an
// empty command line, so callers tell them apart by `*refused`, which is written only on failure.
std::optional<Period> Options(const std::vector<std::string>& args, std::string* refused) {
  PeriodOptions options;
  // Take leaves `i` on the option's value and ++i then moves to the next word: for "--year 1986",
  // `i` goes from 0 to 1 inside Take and to 2 here.
  for (size_t i = 0; i < args.size(); ++i) {
    Status s;
    if (!options.Take(args, &i, &s)) {
      *refused = "not an option: " + args[i];
      return std::nullopt;
    }
    if (!s.ok()) {
      *refused = s.message();
      return std::nullopt;
    }
  }
  std::optional<Period> period;
  Status s = options.Result(&period);
  if (!s.ok()) *refused = s.message();
  return period;
}

// The dates come in three spellings, 070186, 1987-06-30 and 6/30/87, and --to may stand before
// --from. A range that starts and ends on the same day is accepted.
TEST(PeriodOptionsTest, TheOptionsOfACommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::optional<Period> period;
  } cases[] = {
      {{}, std::nullopt},
      {{"--year", "1986"}, Period::Year(1986)},
      {{"--from", "070186"}, Period{Day(1986, 7, 1), std::nullopt}},
      {{"--to", "1987-06-30"}, Period{std::nullopt, Day(1987, 6, 30)}},
      {{"--to", "6/30/87", "--from", "07/01/86"}, Period{Day(1986, 7, 1), Day(1987, 6, 30)}},
      {{"--from", "070186", "--to", "070186"}, Period{Day(1986, 7, 1), Day(1986, 7, 1)}},
      {{"--year", "1986", "--year", "2079"}, Period::Year(2079)},  // the last one given
  };
  for (const Case& c : cases) {
    std::string refused;
    EXPECT_EQ(Options(c.args, &refused), c.period) << testing::PrintToString(c.args);
    // Checked as well as the period, because an expected nullopt would also match a refusal.
    EXPECT_EQ(refused, "") << testing::PrintToString(c.args);
  }
}

// The messages from a missing or bad value come from Take; the last three cases have good values
// and are refused by Result, which sees them together. 1979 and 2080 lie just outside the years
// allowed.
TEST(PeriodOptionsTest, RefusedCommandLines) {
  struct Case {
    std::vector<std::string> args;
    const char* refused;
  } cases[] = {
      {{"--year"}, "--year needs a year"},
      {{"--from"}, "--from needs a date"},
      {{"--year", "86"}, "--year takes a four-digit year, 1980 to 2079, not '86'"},
      {{"--year", "1979"}, "--year takes a four-digit year, 1980 to 2079, not '1979'"},
      {{"--year", "2080"}, "--year takes a four-digit year, 1980 to 2079, not '2080'"},
      {{"--from", "023087"}, "--from '023087': FEBRUARY 1987 HAS 28 DAYS."},
      {{"--to", "yesterday"}, "--to 'yesterday': A DATE IS MMDDYY, MM/DD/YY OR YYYY-MM-DD."},
      {{"--year", "1986", "--from", "010186"}, "--year or --from and --to, not both"},
      {{"--to", "123186", "--year", "1986"}, "--year or --from and --to, not both"},
      {{"--from", "070187", "--to", "063087"}, "--from 1987-07-01 is after --to 1987-06-30"},
  };
  for (const Case& c : cases) {
    std::string refused;
    // The period returned is ignored, as only the message matters here.
    Options(c.args, &refused);
    EXPECT_EQ(refused, c.refused) << testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace checkbook
