// A run of checks printed from the register: the check entries of the
// account with what is known of their printing, the ones chosen laid out
// with the book's check format one after the other, and what the
// printed-checks file is to record once the user says they came out right.
// REGISTER's print screen and `checkbook print-checks` share it.
#ifndef CHECKBOOK_BOOK_CHECK_RUN_H_
#define CHECKBOOK_BOOK_CHECK_RUN_H_

#include <string>
#include <vector>

#include "book/account_records.h"
#include "book/check_layout.h"
#include "book/printed_checks.h"
#include "book/split_entry.h"
#include "foundation/help_records.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

// A check entry (kind C; a split one by its first record).
struct RegisterCheck {
  EntrySpan span;
  int number = 0;          // its check number; 0 when it has none
  bool voided = false;     // REGISTER's void (book/entry_rules.h)
  std::string printed_on;  // MMDDYY of its last printing; "" never
};

// Every check entry of the register, in record order.
std::vector<RegisterCheck> RegisterChecks(const AccountRecords& records,
                                          const PrintedChecks& printed);

// In the order checks print onto numbered forms: by number, those without
// one last, then by record.
void SortForPrinting(std::vector<RegisterCheck>* checks);

// "CHECK 105", "CHECKS 105 AND 107", "CHECKS 105 TO 108" (numbers that follow
// one another), "4 CHECKS, 105 TO 112"; a check without a number by its
// record ("THE CHECK OF RECORD 12", "CHECKS 105 AND RECORD 12").
std::string NameChecks(const std::vector<RegisterCheck>& checks);

// HELP.DAT's check printing format (record 13).
Status ReadCheckFormat(Files& files, CheckFormatRecord* format);
// Ok when the format lays out a check; else InvalidArgument saying what
// mends it: a check length of 0 prints nothing.
Status CheckFormatPrints(const CheckFormatRecord& format);

struct CheckRun {
  std::vector<RegisterCheck> checks;  // in the order they print
  int check_length = 0;
  std::vector<std::string> lines;     // every check's, check_length each
  std::vector<PrintedCheck> printed;  // what a confirmation records
};

// Lays out `checks` (in the order given) with `format`; `today` dates their
// printing. InvalidArgument, naming it, for a check whose amount no check
// writes, and for a format that prints nothing.
Status LayOutRun(const CheckFormatRecord& format, bool fill, const AccountRecords& records,
                 const std::vector<RegisterCheck>& checks, const std::string& today, CheckRun* run);

// One check of X's (check_layout.h) with the same format: the first-check
// test.
Status LayOutTestCheck(const CheckFormatRecord& format, bool fill, CheckRun* run);

// The alignment page for the format's check length.
Status LayOutAlignment(const CheckFormatRecord& format, CheckRun* run);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_CHECK_RUN_H_
