// Which entries of the register a year-end split moves, and what the old
// checks file and the new register hold afterwards, worked out in memory
// before any file is touched.
#ifndef CHECKBOOK_SPLIT_YEAR_SELECTION_H_
#define CHECKBOOK_SPLIT_YEAR_SELECTION_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/check_file.h"
#include "foundation/status.h"

namespace checkbook::split {

enum class SplitKind {
  kFirst = 1,      // the old checks file becomes a check file of its own
  kSecondary = 2,  // only the moved entries, for the user to append
};

// True when a split of `year` moves `entry`: its Date ends in `year` and it is
// reconciled, or its kind field is exactly "G" and a blank.
bool Moves(const CheckEntry& entry, std::string_view year);

// True when a moved entry's signed Amount goes into the balance forward:
// every kind but those whose letter is G.
bool CountsInBalanceForward(const CheckEntry& entry);

struct SplitPlan {
  std::vector<std::string> old_checks;  // from record 1
  std::vector<std::string> kept;        // the new register, from record 1
  Amount balance_forward;
  int moved = 0;
};

// `records` are the register's records 1 to the last in use, at least two.
// First split: the old checks file gets records 1 and 2 as they are, then the
// moved entries; secondary split: the moved entries alone. The new register
// keeps record 1, record 2 with the balance forward in its Amount, and the
// staying entries in their order. `on_entry(r)` is called as entry r (3 on)
// is examined. InvalidArgument, and `plan` not to be used, when the balance
// forward cannot be stored as an amount.
Status PlanSplit(const std::vector<std::string>& records, SplitKind kind, std::string_view year,
                 const std::function<void(int)>& on_entry, SplitPlan* plan);

}  // namespace checkbook::split

#endif  // CHECKBOOK_SPLIT_YEAR_SELECTION_H_
