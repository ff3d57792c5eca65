#include "split/year_selection.h"

namespace checkbook::split {

namespace {

constexpr size_t kLength = kCheckRecordLength;

}  // namespace

bool Moves(CheckEntryView entry, std::string_view year) {
  if (entry.year() != year) return false;
  return entry.IsReconciled() || entry.kind() == "G ";
}

bool CountsInBalanceForward(CheckEntryView entry) { return !entry.IsGhost(); }

Status PlanSplit(std::string records, SplitKind kind, std::string_view year,
                 const std::function<void(int)>& on_entry, SplitPlan* plan) {
  *plan = SplitPlan();
  const size_t count = records.size() / kLength;
  if (count < 2) {
    return Status::InvalidArgument("the register has no balance-forward entry (record 2)");
  }
  CheckEntry forward(records.substr(kLength, kLength));
  plan->balance_forward = forward.amount();
  // Room for every entry that could move, taken once: a buffer that grows by
  // doubling copies what it holds and touches fresh pages each time, and the
  // pages of room no entry fills are never touched.
  plan->old_checks.reserve(records.size());
  if (kind == SplitKind::kFirst) plan->old_checks.assign(records, 0, 2 * kLength);
  // The staying entries close up in the register's own bytes: each goes to a
  // place at or before its own, which has been looked at already.
  size_t kept = 2;
  for (size_t i = 2; i < count; ++i) {
    if (on_entry) on_entry(static_cast<int>(i + 1));
    const CheckEntryView entry(std::string_view(records).substr(i * kLength, kLength));
    if (!Moves(entry, year)) {
      if (kept != i) records.replace(kept * kLength, kLength, entry.bytes());
      ++kept;
      continue;
    }
    plan->old_checks.append(entry.bytes());
    ++plan->moved;
    if (!CountsInBalanceForward(entry)) continue;
    const Amount signed_amount = entry.IsDebit() ? -entry.amount() : entry.amount();
    if (!plan->balance_forward.Add(signed_amount).ok()) {
      return Status::InvalidArgument("the balance forward is too large for an amount");
    }
  }
  records.resize(kept * kLength);
  plan->kept = std::move(records);
  // An amount read and written back keeps its bytes (those of a zero with
  // stray mantissa bytes aside), so record 2 changes only when its value did.
  if (plan->balance_forward == forward.amount()) return Status::Ok();
  forward.set_amount(plan->balance_forward);
  plan->kept.replace(kLength, kLength, forward.bytes());
  return Status::Ok();
}

}  // namespace checkbook::split
