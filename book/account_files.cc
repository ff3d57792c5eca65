/*
 * Reads the account's files into memory and answers from there, with record n at element n - 1.
 * Each Load method fills its own members and depends on no other, but the lookups need theirs done
 * first: Chain() needs LoadChecks(), and IndexedLedger() needs both LoadIndex() and LoadLedger().
 */
#include "book/account_files.h"

#include <algorithm>
#include <memory>

#include "foundation/record_io.h"

namespace checkbook {

AccountFiles::AccountFiles(Files& files, const AccountBook& book) : files_(files), book_(book) {}

Status AccountFiles::LoadIndex() {
  IndexContents index;
  // Emptied before the read, so that a failed load leaves no entries of an earlier one.
  index_.clear();
  index_end_ = 0;
  CHECKBOOK_RETURN_IF_ERROR(checkbook::LoadIndex(files_, book_.index_file(IndexKind::kLedger),
                                                 IndexKind::kLedger, IfMissing::kEmpty, &index));
  index_ = std::move(index.entries);
  index_end_ = index.end;
  return Status::Ok();
}

Status AccountFiles::LoadLedger() {
  return LoadRecords(files_, book_.ledger_file(), 1, kRecordLimit, IfMissing::kEmpty, &ledger_);
}

Status AccountFiles::LoadChecks() {
  links_.clear();
  CHECKBOOK_RETURN_IF_ERROR(
      ReadRecords(files_, book_.check_file(), 1, kRecordLimit, IfMissing::kEmpty, &checks_));
  links_.reserve(static_cast<size_t>(check_records()));
  for (int n = 1; n <= check_records(); ++n) links_.push_back(entry(n).chain_link());
  return Status::Ok();
}

Status AccountFiles::LoadGroups() {
  std::vector<GroupRecord> records;
  groups_.clear();
  CHECKBOOK_RETURN_IF_ERROR(
      LoadRecords(files_, book_.group_file(), 1, kRecordLimit, IfMissing::kEmpty, &records));
  if (records.empty()) return Status::Ok();
  // Record 1 is the header; its pointer, held to the file, ends the groups.
  const int end =
      ScanEnd(GroupHeader(records[0].bytes()).pointer(), static_cast<int64_t>(records.size()));
  // Skips the header: a pointer of 3 keeps records 2 and 3. With an end of 0, min makes the range
  // empty instead of backward.
  groups_.assign(records.begin() + std::min(1, end), records.begin() + end);
  return Status::Ok();
}

const LedgerRecord* AccountFiles::ledger(int n) const {
  if (n < 1 || n > ledger_records()) return nullptr;
  return &ledger_[static_cast<size_t>(n - 1)];
}

const LedgerRecord* AccountFiles::IndexedLedger(int record) const {
  // index() checks nothing, so `record` must lie in 2 to index_end(); the ledger number found
  // there is checked by ledger().
  return ledger(index(record).record());
}

std::vector<int> AccountFiles::Chain(int pointer, int* repeated) const {
  std::vector<int> chain;
  const int records = check_records();
  std::vector<bool> seen(static_cast<size_t>(records) + 1, false);
  int again = 0;
  // Links 9 to 5 to 2 and back to 5 give the chain 9, 5, 2 and a repeat of 5.
  for (int n = pointer; n >= 1 && n <= records; n = links_[static_cast<size_t>(n - 1)]) {
    if (seen[static_cast<size_t>(n)]) {
      again = n;
      break;
    }
    seen[static_cast<size_t>(n)] = true;
    chain.push_back(n);
    // The caller reads the entries next; asked for now, they come together.
    __builtin_prefetch(checks_.data() + static_cast<size_t>(n - 1) * kCheckRecordLength);
    __builtin_prefetch(checks_.data() + static_cast<size_t>(n - 1) * kCheckRecordLength + 64);
  }
  if (repeated) *repeated = again;
  return chain;
}

}  // namespace checkbook
