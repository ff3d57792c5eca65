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
  for (size_t i = 2; i < records.size(); ++i) {
    if (on_entry) on_entry(static_cast<int>(i + 1));
    CheckEntry entry(records[i]);
    if (!Moves(entry, year)) {
      plan->kept.push_back(records[i]);
      continue;
    }
    plan->old_checks.push_back(records[i]);
    ++plan->moved;
    if (!CountsInBalanceForward(entry)) continue;
    const Amount signed_amount = entry.IsDebit() ? -entry.amount() : entry.amount();
    if (!plan->balance_forward.Add(signed_amount).ok()) {
      return Status::InvalidArgument("the balance forward is too large for an amount");
    }
  }
  // An amount read and written back keeps its bytes (those of a zero with
  // stray mantissa bytes aside), so record 2 changes only when its value did.
  if (plan->balance_forward == forward.amount()) return Status::Ok();
  forward.set_amount(plan->balance_forward);
  plan->kept[1] = forward.bytes();
  return Status::Ok();
}

}  // namespace checkbook::split
