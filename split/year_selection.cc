#include "split/year_selection.h"

namespace checkbook::split {

bool Moves(const CheckEntry& entry, std::string_view year) {
  if (entry.year() != year) return false;
  return entry.IsReconciled() || entry.kind() == "G ";
}

bool CountsInBalanceForward(const CheckEntry& entry) { return !entry.IsGhost(); }

Status PlanSplit(const std::vector<std::string>& records, SplitKind kind, std::string_view year,
                 const std::function<void(int)>& on_entry, SplitPlan* plan) {
  *plan = SplitPlan();
  if (records.size() < 2) {
    return Status::InvalidArgument("the register has no balance-forward entry (record 2)");
  }
  CheckEntry forward(records[1]);
  plan->balance_forward = forward.amount();
  plan->kept = {records[0], records[1]};
  if (kind == SplitKind::kFirst) plan->old_checks = {records[0], records[1]};
  bool counted = false;
  for (size_t i = 2; i < records.size(); ++i) {
    if (on_entry) on_entry(static_cast<int>(i + 1));
    CheckEntry entry(records[i]);
    if (!Moves(entry, year)) {
      plan->kept.push_back(records[i]);
      continue;
    }
    plan->old_checks.push_back(records[i]);
    ++plan->moved;
    if (CountsInBalanceForward(entry)) {
      plan->balance_forward += entry.Sign() * entry.amount();
      counted = true;
    }
  }
  // Re-encoding an untouched amount could drop mantissa bits that a double
  // does not hold, so record 2 changes only when something was added to it.
  if (!counted) return Status::Ok();
  Status s = forward.set_amount(plan->balance_forward);
  if (!s.ok()) {
    return Status::InvalidArgument("the balance forward " + std::to_string(plan->balance_forward) +
                                   " is too large for an amount");
  }
  plan->kept[1] = forward.bytes();
  return Status::Ok();
}

}  // namespace checkbook::split
