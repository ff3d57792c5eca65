// The lines of a split entry, typed in the entry form after "/" at its
// amount: one line a ledger account, each with its kind (the entry's by
// default), ledger code, amount and description, asked field by field as
// the form asks its own. The kind is skipped going forward and reached with
// the up arrow. The frame shows the entry as it will be, the lines, and
// under them their signed sum, which becomes the entry's amount; with a
// target (an amount typed before "/") the remainder too, worked out as the
// amount is typed, and offered as the next line's amount.
//
// Enter on the ledger code of a new, empty line ends the lines, and so does
// "/" (taking what is typed); Delete on an empty answer drops the line;
// Ctrl-S ends them and saves the entry; ESC or END goes back to the form
// with the lines as they were. Fewer than two lines, a ghost's kind, a code
// or an amount the form would refuse are refused on one line. Lines that
// come short of a target are asked about before they are taken.
#ifndef CHECKBOOK_REGISTER_SPLIT_FORM_H_
#define CHECKBOOK_REGISTER_SPLIT_FORM_H_

#include <string>
#include <vector>

#include "book/split_entry.h"
#include "foundation/amount.h"
#include "register/ui.h"

namespace checkbook::check_register {

struct SplitStart {
  std::string title;  // the form's, for the heading
  int record = 0;     // the entry's first record
  CheckEntry head;    // the entry as the form holds it (kind, number, date, payee)
  // The lines to begin with; a line without a ledger code or an amount is
  // still to be typed.
  std::vector<SplitLine> lines;
  bool has_target = false;
  Amount target;          // signed as the entry's kind signs it
  Amount balance_before;  // the running balance before the entry
};

struct SplitEnd {
  Flow flow = Flow::kGoOn;
  bool taken = false;  // false: the form keeps the lines it had
  bool save = false;   // Ctrl-S: the form saves at once
  std::vector<SplitLine> lines;
};

SplitEnd EditSplit(Ui& ui, const SplitStart& start);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_SPLIT_FORM_H_
