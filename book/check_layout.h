// Where each field of a check entry goes on the user's pre-printed check
// forms, as the check printing format of HELP.DAT record 13 says: the
// what-to-print codes and the check-record field each names, and the lines of
// one check laid out from its values. KELBRIN's sample check and the printing
// of real checks share it.
#ifndef CHECKBOOK_BOOK_CHECK_LAYOUT_H_
#define CHECKBOOK_BOOK_CHECK_LAYOUT_H_

#include <array>
#include <string>
#include <vector>

#include "book/account_records.h"
#include "book/split_entry.h"
#include "foundation/help_records.h"
#include "foundation/status.h"

namespace checkbook {

// A what-to-print code: the check-record field it prints and the sample
// check's value for it.
struct WhatToPrint {
  int code;
  const char* name;
  int field;  // the field's number in the check record
  const char* sample;
};
constexpr int kCodes = 7;
extern const WhatToPrint kWhatToPrint[kCodes];  // codes 1 to 7 in order
extern const char kSampleTypedAmount[];

// The width of a check line, and the longest check that can be laid out.
constexpr int kCheckWidth = 79;
constexpr int kMaxCheckLength = 255;

// What one check prints: the value of each code (values[code - 1]) and the
// amount in words.
struct CheckValues {
  std::array<std::string, kCodes> values;
  std::string typed_amount;
};
// The sample check's: each code's sample and kSampleTypedAmount.
CheckValues SampleValues();

// The what-to-print code of the amount in figures.
constexpr int kAmountCode = 4;
constexpr char kFillMark = '*';

// The check's lines, one per line of the check length, each exactly
// kCheckWidth characters: the typed amount placed at item 8's line and
// column, then each of items 1 to 7 with a code of 1 to 7 in turn, a later
// one over an earlier. Characters beyond the width are dropped; an item whose
// line lies outside the check or whose column is 0 is left out. No lines for
// a check length outside 1 to kMaxCheckLength. With `fill`, the amount in
// figures and the typed amount are followed by asterisks to the end of their
// room, so that nothing can be written in after them: to column 79, or to
// the column before the next item placed to their right on their line.
std::vector<std::string> LayOutCheck(const CheckFormatRecord& format, const CheckValues& values,
                                     bool fill = false);

// What check entry `span` of the register prints: its number without the
// padding, its date as MM/DD/YY, payee, the amount in figures with two
// decimals and in words (a split entry's total), and the first record's
// ledger code, description and customer account; each without blanks at
// either end, a control byte as a blank. InvalidArgument, naming the check,
// for an amount that no check writes in words (below 0 or above 999,999.99).
Status EntryCheckValues(const AccountRecords& records, EntrySpan span, CheckValues* values);

// The first-check test: every value X's across its field's whole width (the
// amount across its largest, 999999.99), the typed amount to column 79, so
// that the form shows each field's room.
CheckValues TestCheckValues();

// The alignment page: one line per line of the check, each a rule of its 79
// columns ("." a column, "+" every fifth, the tens digit every tenth) with
// the line's number over its first three columns. None for a check length
// outside 1 to kMaxCheckLength.
std::vector<std::string> AlignmentLines(int check_length);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_CHECK_LAYOUT_H_
