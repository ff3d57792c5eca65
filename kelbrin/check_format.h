// The check printing format of HELP.DAT record 13: where on a pre-printed
// check form each field of a check entry is printed, where the amount in
// words goes, and how many printer lines one check takes; with a sample check
// printed from fixed values to hold against the forms.
#ifndef CHECKBOOK_KELBRIN_CHECK_FORMAT_H_
#define CHECKBOOK_KELBRIN_CHECK_FORMAT_H_

#include <string>
#include <vector>

#include "foundation/help_records.h"
#include "kelbrin/session.h"

namespace checkbook::kelbrin {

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

// The width of a sample check line, and the longest check it prints.
constexpr int kSampleWidth = 79;
constexpr int kMaxCheckLength = 255;

// The sample check's lines, one per line of the check length, each exactly
// kSampleWidth characters: the typed amount placed at item 8's line and
// column, then each of items 1 to 7 with a code of 1 to 7 in turn, a later
// one over an earlier. Characters beyond the width are dropped; an item whose
// line lies outside the check or whose column is 0 is left out. No lines for
// a check length outside 1 to kMaxCheckLength.
std::vector<std::string> SampleCheck(const CheckFormatRecord& format);

// The editor: shows the format, changes an item's line or column (0 to 255)
// or what it prints (0 to 7), the check length (0 to kMaxCheckLength) or
// prints the sample check, until END or end. A number outside its range is
// refused and said under the table. Every way out saves the format into
// record 13 (its bytes 26-63 as read); an end of input saves nothing.
Result EditCheckFormat(Session& s);

}  // namespace checkbook::kelbrin

#endif  // CHECKBOOK_KELBRIN_CHECK_FORMAT_H_
