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
bool Moves(CheckEntryView entry, std::string_view year);

// True when a moved entry's signed Amount goes into the balance forward:
// every kind but those whose letter is G.
bool CountsInBalanceForward(CheckEntryView entry);

// What a split does to the register, worked out before any file is touched.
// The records stay as they were read until both files are made from them:
// the old checks file's a piece at a time, then the new register's closed up
// in their own bytes, so that neither needs a buffer of its own.
struct SplitPlan {
  std::string records;      // the register's records as read
  std::vector<bool> moves;  // by record, from record 1: the entries that move
  SplitKind kind = SplitKind::kFirst;
  Amount balance_forward;
  int moved = 0;
};

// `records` are the register's records 1 to the last in use, one after the
// other, at least two. `on_entry(r)` is called as entry r (3 on) is examined.
// InvalidArgument, and `plan` not to be used, when the balance forward cannot
// be stored as an amount.
Status PlanSplit(std::string records, SplitKind kind, std::string_view year,
                 const std::function<void(int)>& on_entry, SplitPlan* plan);

// The old checks file's records from record 1, handed to `write` in order, at
// most `piece_records` (at least 1) at a time: for a first split records 1
// and 2 as they are, then the moved entries; for a secondary split the moved
// entries alone. The first failure of `write` ends it and is returned.
// `plan.records` must be as PlanSplit left them.
Status SendOldChecks(const SplitPlan& plan, size_t piece_records,
                     const std::function<Status(std::string_view)>& write);

// The new register, made of `plan`'s records, which it takes: record 1,
// record 2 with the balance forward in its Amount, and the staying entries in
// their order.
std::string TakeNewRegister(SplitPlan* plan);

}  // namespace checkbook::split

#endif  // CHECKBOOK_SPLIT_YEAR_SELECTION_H_
