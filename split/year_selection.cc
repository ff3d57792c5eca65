/*
 * Works out a year-end split in memory. PlanSplit flags the moving entries, adds up the balance
 * forward and then takes the records into the plan. SendOldChecks reads them from there without
 * changing them, while TakeNewRegister moves them out and closes them up in place. So the old
 * checks must be sent before the new register is taken, and a plan yields one new register.
 */
#include "split/year_selection.h"

#include <algorithm>
#include <cstring>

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
  plan->kind = kind;
  plan->balance_forward =
      CheckEntryView(std::string_view(records).substr(kLength, kLength)).amount();
  // Indexed from 0, so moves[2] stands for record 3. The first two flags stay false, which keeps
  // records 1 and 2 in the register even when record 2 is reconciled and of the chosen year.
  plan->moves.assign(count, false);
  for (size_t i = 2; i < count; ++i) {
    if (on_entry) on_entry(static_cast<int>(i + 1));
    const CheckEntryView entry(std::string_view(records).substr(i * kLength, kLength));
    if (!Moves(entry, year)) continue;
    plan->moves[i] = true;
    ++plan->moved;
    if (!CountsInBalanceForward(entry)) continue;
    const Amount signed_amount = entry.IsDebit() ? -entry.amount() : entry.amount();
    if (!plan->balance_forward.Add(signed_amount).ok()) {
      return Status::InvalidArgument("the balance forward is too large for an amount");
    }
  }
  plan->records = std::move(records);
  return Status::Ok();
}

Status SendOldChecks(const SplitPlan& plan, size_t piece_records,
                     const std::function<Status(std::string_view)>& write) {
  const std::string_view records = plan.records;
  const size_t count = plan.moves.size();
  const size_t full = std::max<size_t>(piece_records, 1) * kLength;
  // One piece, used again and again: its pages are made once.
  std::string piece;
  piece.reserve(full);
  auto add = [&](size_t i) -> Status {
    piece.append(records.substr(i * kLength, kLength));
    if (piece.size() < full) return Status::Ok();
    Status s = write(piece);
    piece.clear();
    return s;
  };
  if (plan.kind == SplitKind::kFirst) {
    for (size_t i = 0; i < 2 && i < count; ++i) CHECKBOOK_RETURN_IF_ERROR(add(i));
  }
  for (size_t i = 2; i < count; ++i) {
    if (plan.moves[i]) CHECKBOOK_RETURN_IF_ERROR(add(i));
  }
  // Five records in pieces of two leave one to write here. When the count divides evenly nothing
  // is left, and write is not called with an empty piece.
  return piece.empty() ? Status::Ok() : write(piece);
}

std::string TakeNewRegister(SplitPlan* plan) {
  std::string records = std::move(plan->records);
  const size_t count = plan->moves.size();
  // Each staying entry goes to a place at or before its own, which has been
  // looked at already.
  size_t kept = std::min<size_t>(count, 2);
  for (size_t i = 2; i < count; ++i) {
    if (plan->moves[i]) continue;
    // kept never exceeds i, so two different places are at least one whole record apart and memcpy
    // sees no overlap. If index 2 moves, index 3 is copied to 2 and index 4 to 3.
    if (kept != i) std::memcpy(&records[kept * kLength], &records[i * kLength], kLength);
    ++kept;
  }
  records.resize(kept * kLength);
  if (kept < 2) return records;
  // An amount read and written back keeps its bytes (those of a zero with
  // stray mantissa bytes aside), so record 2 changes only when its value did.
  CheckEntry forward(records.substr(kLength, kLength));
  if (plan->balance_forward == forward.amount()) return records;
  forward.set_amount(plan->balance_forward);
  records.replace(kLength, kLength, forward.bytes());
  return records;
}

}  // namespace checkbook::split
