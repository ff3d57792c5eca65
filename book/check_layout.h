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

#include "foundation/help_records.h"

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

// The check's lines, one per line of the check length, each exactly
// kCheckWidth characters: the typed amount placed at item 8's line and
// column, then each of items 1 to 7 with a code of 1 to 7 in turn, a later
// one over an earlier. Characters beyond the width are dropped; an item whose
// line lies outside the check or whose column is 0 is left out. No lines for
// a check length outside 1 to kMaxCheckLength.
std::vector<std::string> LayOutCheck(const CheckFormatRecord& format, const CheckValues& values);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_CHECK_LAYOUT_H_
