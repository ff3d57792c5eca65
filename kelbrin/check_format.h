// The check printing format of HELP.DAT record 13: where on a pre-printed
// check form each field of a check entry is printed, where the amount in
// words goes, and how many printer lines one check takes; with a sample check
// printed from fixed values to hold against the forms.
#ifndef CHECKBOOK_KELBRIN_CHECK_FORMAT_H_
#define CHECKBOOK_KELBRIN_CHECK_FORMAT_H_

#include <string>
#include <vector>

#include "book/check_layout.h"
#include "foundation/help_records.h"
#include "kelbrin/session.h"

namespace checkbook::kelbrin {

// The sample check: the format's layout of the sample values.
std::vector<std::string> SampleCheck(const CheckFormatRecord& format);

// The editor: shows the format, changes an item's line or column (0 to 255)
// or what it prints (0 to 7), the check length (0 to kMaxCheckLength) or
// prints the sample check, until END or end. A number outside its range is
// refused and said under the table. Every way out saves the format into
// record 13 (its bytes 26-63 as read); an end of input saves nothing.
Outcome EditCheckFormat(Session& s);

}  // namespace checkbook::kelbrin

#endif  // CHECKBOOK_KELBRIN_CHECK_FORMAT_H_
