// An entry's date that is most likely a slip: on or before the balance
// forward's date (a year already split, whose entries the register no longer
// holds, since the split carries its date into record 2), or more than a year
// after today. REGISTER asks before it saves such an entry.
#ifndef CHECKBOOK_REGISTER_DATE_QUESTION_H_
#define CHECKBOOK_REGISTER_DATE_QUESTION_H_

#include <string>
#include <string_view>

#include "book/account_records.h"

namespace checkbook::check_register {

// The question for entry `record` dated `mmddyy` (both MMDDYY, as the
// fields hold them; `today` the clock's), without its "(Y/N)"; "" when the
// date asks none. The balance forward (record 2) is asked only about a date
// ahead.
std::string DateQuestion(const AccountRecords& records, int record, std::string_view mmddyy,
                         std::string_view today);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_DATE_QUESTION_H_
