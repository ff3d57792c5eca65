/*
 * Tests an entry's date against the balance forward's, then against a year from today, and words
 * the first doubt as a question.
 */
#include "register/date_question.h"

#include "book/date.h"
#include "foundation/check_file.h"

namespace checkbook::check_register {

std::string DateQuestion(const AccountRecords& records, int record, std::string_view mmddyy,
                         std::string_view today) {
  const std::optional<Date> date = Date::FromMmddyy(mmddyy);
  if (!date) return "";
  if (record != 2 && records.has_balance_forward()) {
    const std::optional<Date> forward = Date::FromMmddyy(records.entry(2).date());
    // Equal dates ask too: a forward of 03/31/24 questions 03/31/24, not 04/01/24.
    if (forward && *date <= *forward) {
      return date->Slashed() + " IS NOT AFTER THE BALANCE FORWARD'S " + forward->Slashed() +
             ". SAVE IT ANYWAY";
    }
  }
  const std::optional<Date> now = Date::FromMmddyy(today);
  if (!now) return "";
  // A year on: the same day (the 1st of March for the 29th of February).
  std::optional<Date> limit = Date::FromYmd(now->year() + 1, now->month(), now->day());
  if (!limit) limit = Date::FromYmd(now->year() + 1, 3, 1);
  // The limit itself passes: on 05/10/24, 05/10/25 asks nothing and 05/11/25 does.
  if (limit && *date > *limit) {
    return date->Slashed() + " IS MORE THAN A YEAR AFTER TODAY. SAVE IT ANYWAY";
  }
  return "";
}

}  // namespace checkbook::check_register
