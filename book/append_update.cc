/*
 * Plans the record writes that bring the ledger, the balances and the indices up to date after
 * entries are appended, replaced or deleted, with the result a complete rebuild would give.
 * Nothing is written here: the functions read the files and collect writes in an AppendUpdate.
 * When a total or balance does not fit, they return ok with `possible` false and no writes.
 * PlanAppend() adds to what is stored, while PlanReplace() and PlanDelete() edit the caller's
 * register bytes in place and recompute only the chains, balances and indices affected. Only
 * PlanReplace() plans writes of the register entries themselves; the others hand the changed
 * entries or bytes back.
 */
#include "book/append_update.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "book/rebuild/balances.h"
#include "book/rebuild/key_sort.h"
#include "foundation/index_file.h"
#include "foundation/ledger_file.h"

namespace checkbook {

namespace {

// The balances into the header, dated, as the rebuild's balance step sets
// them.
void SetBalances(const rebuild::Balances& b, const std::string& date, CheckHeader* header) {
  header->set_balance(b.account);
  header->set_reconcile_balance(b.reconcile);
  header->set_balance_date(date);
  header->set_reconcile_date(date);
}

// The bytes from the first record that differs on: nothing when none does.
void WriteChanged(const FileSpec& file, const std::string& was, const std::string& now,
                  std::vector<RecordWrite>* writes) {
  const auto length = static_cast<size_t>(file.record_length);
  size_t at = 0;
  // A record beyond the end of `was` counts as different, so a file that grows is written from its
  // first new record at the latest.
  while (at < now.size() && at + length <= was.size() &&
         was.compare(at, length, now, at, length) == 0) {
    at += length;
  }
  // Also reached when `now` is the shorter one and matches as far as it goes.
  if (at >= now.size()) return;
  // Record numbers start at 1. If the first two records agree, `at` is two lengths and the write
  // starts at record 3 and runs to the end of `now`.
  writes->push_back({file, static_cast<int>(at / length) + 1, now.substr(at)});
}

// Links each new entry into its ledger account's chain and adds it to the
// total there, as the complete rebuild's scan would meet it last.
Status PlanChains(Files& files, const AccountBook& book, int check_end, int ledger_end,
                  std::vector<CheckEntry>* entries, AppendUpdate* update) {
  const FileSpec file = book.ledger_file();
  std::string was;
  CHECKBOOK_RETURN_IF_ERROR(ReadRecords(files, file, 1, ledger_end, IfMissing::kEmpty, &was));
  std::string now = was;
  const auto length = static_cast<size_t>(kLedgerRecordLength);
  // A code may stand in more than one ledger record, so it maps to a list of offsets; the records
  // of one code are given the same pointer and total below.
  std::map<std::string, std::vector<size_t>> records_of_code;
  for (size_t at = 0; at + length <= now.size(); at += length) {
    records_of_code[now.substr(at + LedgerRecord::kCodeOffset, LedgerRecord::kCodeWidth)].push_back(
        at);
  }
  for (size_t i = 0; i < entries->size(); ++i) {
    CheckEntry& entry = (*entries)[i];
    auto it = records_of_code.find(entry.ledger_account());
    // An entry whose code no ledger account has joins no chain and keeps the link it came with.
    if (it == records_of_code.end()) continue;
    // Read from `now`, so that an earlier entry of the same append is seen. With check_end 19 and
    // a ledger pointer of 17, two entries on one code become records 20 and 21: the first links to
    // 17, the second to 20, and the pointer ends at 21.
    LedgerRecord first(now.substr(it->second.front(), length));
    entry.set_chain_link(first.ledger_pointer());
    Amount total = first.total();
    // A total that cannot be held is no error of the files; the flag tells the caller that this
    // way of updating does not work.
    if (!total.Add(entry.amount()).ok()) {
      update->possible = false;
      return Status::Ok();
    }
    for (size_t at : it->second) {
      LedgerRecord record(now.substr(at, length));
      record.set_ledger_pointer(check_end + static_cast<int>(i) + 1);
      record.set_total(total);
      now.replace(at, length, record.bytes());
    }
  }
  WriteChanged(file, was, now, &update->writes);
  return Status::Ok();
}

Status PlanBalances(Files& files, const AccountBook& book, const std::string& current_date,
                    const std::vector<CheckEntry>& entries, AppendUpdate* update) {
  const FileSpec file = book.check_file();
  std::string bytes;
  // Only the header is read. The new entries are added to the stored balances, so the cost does
  // not grow with the register.
  CHECKBOOK_RETURN_IF_ERROR(ReadRecords(files, file, 1, 1, IfMissing::kNotFound, &bytes));
  CheckHeader header(bytes);
  rebuild::Balances b{header.balance(), header.reconcile_balance(), true};
  for (const CheckEntry& e : entries) rebuild::AddEntry(e.view(), &b);
  if (!b.fits) {
    update->possible = false;
    return Status::Ok();
  }
  SetBalances(b, current_date, &header);
  WriteChanged(file, bytes, header.bytes(), &update->writes);
  return Status::Ok();
}

// An index file's bytes, all its records.
Status ReadIndexFile(Files& files, const FileSpec& file, std::string* bytes) {
  return ReadRecords(files, file, 1, kRecordLimit, IfMissing::kEmpty, bytes);
}

// The index as the rebuild writes it from its entries in the order its scan
// of the register meets them, over the file as it is (`was`).
void PlanSorted(const FileSpec& file, IndexKind kind, const std::string& was,
                const std::vector<std::string>& scan, AppendUpdate* update) {
  const IndexLayout& layout = GetIndexLayout(kind);
  const auto length = static_cast<size_t>(layout.record_length);
  // An existing header is kept and only its pointer changed; a file too short to hold one gets a
  // fresh header.
  IndexHeader header =
      was.size() >= length ? IndexHeader(kind, was.substr(0, length)) : IndexHeader::Fresh(kind);
  std::vector<std::string_view> keys;
  keys.reserve(scan.size());
  for (const std::string& bytes : scan) {
    // The keys are views into the strings of `scan`, which therefore has to stay unchanged until
    // the sort is done.
    keys.push_back(std::string_view(bytes).substr(0, static_cast<size_t>(layout.key_width)));
  }
  // The same sort as the rebuild's, fed the keys in the same order, so that entries with equal
  // keys also end up where the rebuild puts them.
  const std::vector<uint32_t> order = rebuild::KeySortOrder(keys, [](int) {});
  // The pointer is the last record in use, counting the header as record 1: three entries give 4.
  header.set_pointer(static_cast<int>(scan.size()) + 1);
  std::string now = header.bytes();
  now.reserve(length * (scan.size() + 1));
  for (uint32_t k : order) now += scan[k];
  WriteChanged(file, was, now, &update->writes);
}

// One index: its entries as the scan met them (in record order), the new
// ones after them, sorted as the rebuild sorts them.
Status PlanIndex(Files& files, const AccountBook& book, IndexKind kind,
                 const std::vector<IndexEntry>& added, AppendUpdate* update) {
  const FileSpec file = book.index_file(kind);
  const auto length = static_cast<size_t>(file.record_length);
  std::string was;
  CHECKBOOK_RETURN_IF_ERROR(ReadIndexFile(files, file, &was));
  // A file without a whole header counts as an index with no entries, which a pointer of 1 stands
  // for.
  const int pointer = was.size() >= length ? IndexHeader(kind, was.substr(0, length)).pointer() : 1;
  // Bounded both by what the file holds and by what the header says is in use. Records past the
  // pointer are leftovers and are not taken up; a pointer below 1 is treated as 1.
  const size_t in_use = std::min(was.size() / length, static_cast<size_t>(std::max(pointer, 1)));
  // Record numbers are distinct and below the limit: placed, not sorted.
  std::vector<std::string_view> by_record(kRecordLimit + 1);
  // The file is in key order, while the sort needs scan order. Putting each entry in the slot of
  // its record number restores that order in one pass. The slots are views into `was`.
  for (size_t r = 1; r < in_use; ++r) {
    const std::string_view bytes = std::string_view(was).substr(r * length, length);
    const int record = IndexEntry::Decode(kind, bytes).record();
    // A record number outside the table is dropped rather than used as an index.
    if (record >= 0 && record <= kRecordLimit) by_record[static_cast<size_t>(record)] = bytes;
  }
  std::vector<std::string> scan;
  scan.reserve(in_use + added.size());
  for (std::string_view bytes : by_record) {
    // An empty slot is a record that this index has no entry for.
    if (!bytes.empty()) scan.emplace_back(bytes);
  }
  // The new entries have the highest record numbers, so appending them keeps the scan order.
  for (const IndexEntry& e : added) scan.push_back(e.Encode());
  PlanSorted(file, kind, was, scan, update);
  return Status::Ok();
}

// The phone number the scan met last: that of the phone index's entry of
// the highest record, since a repeat of it was not indexed.
Status LastPhone(Files& files, const AccountBook& book, std::optional<std::string>* number) {
  IndexContents index;
  CHECKBOOK_RETURN_IF_ERROR(LoadIndex(files, book.index_file(IndexKind::kPhone), IndexKind::kPhone,
                                      IfMissing::kEmpty, &index));
  // Record numbers start above 0, so an empty index leaves `*number` unset, which equals no phone
  // number.
  int highest = 0;
  for (const IndexEntry& e : index.entries) {
    if (e.record() > highest) {
      highest = e.record();
      *number = e.key();
    }
  }
  return Status::Ok();
}

Status PlanIndices(Files& files, const AccountBook& book, int check_end,
                   const std::vector<CheckEntry>& entries, AppendUpdate* update) {
  // Only kinds that gain an entry appear in the map, so the other index files are neither read nor
  // written.
  std::map<IndexKind, std::vector<IndexEntry>> added;
  std::optional<std::string> last_phone;
  bool phone_read = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    const CheckEntry& e = entries[i];
    const int record = check_end + static_cast<int>(i) + 1;
    const std::optional<IndexKind> kind = EntryIndex(e.kind_letter());
    // Some kinds of entry belong to no index.
    if (!kind) continue;
    if (*kind == IndexKind::kDeposit) {
      // Deposits are indexed by date and kind letter, not by number.
      added[*kind].push_back(IndexEntry::Deposit(e.DateKey(), e.kind_letter(), record));
      continue;
    }
    if (*kind == IndexKind::kPhone) {
      // The phone index is read at most once, and only when a phone entry is appended. After that
      // last_phone follows the new entries: if the last indexed number is 900, then appending 900,
      // 901, 901 adds just the first 901.
      if (!phone_read) CHECKBOOK_RETURN_IF_ERROR(LastPhone(files, book, &last_phone));
      phone_read = true;
      // A run of phone entries with one number is indexed by its first.
      if (last_phone == e.check_number()) continue;
      last_phone = e.check_number();
    }
    added[*kind].emplace_back(*kind, e.check_number(), record);
  }
  for (const auto& [kind, list] : added) {
    CHECKBOOK_RETURN_IF_ERROR(PlanIndex(files, book, kind, list, update));
  }
  return Status::Ok();
}

// Each run of records that differ, written on its own.
void WriteRuns(const FileSpec& file, const std::string& was, const std::string& now,
               std::vector<RecordWrite>* writes) {
  const auto length = static_cast<size_t>(file.record_length);
  // A record that lies wholly or partly past the end of `was` counts as different.
  auto differs = [&](size_t at) {
    return at + length > was.size() || was.compare(at, length, now, at, length) != 0;
  };
  for (size_t at = 0; at < now.size();) {
    if (!differs(at)) {
      at += length;
      continue;
    }
    // Unchanged records between runs are not written: if 2, 3 and 7 differ, there is one write of
    // two records at 2 and one of a single record at 7. WriteChanged() would write from 2 to the
    // end.
    size_t end = at;
    while (end < now.size() && differs(end)) end += length;
    writes->push_back({file, static_cast<int>(at / length) + 1, now.substr(at, end - at)});
    at = end;
  }
}

// The header has the length of an entry, so the register is one row of equal records with the
// header as record 1.
constexpr size_t kEntry = kCheckRecordLength;

// `record` counts from 1. The result is a view into `bytes`: it shows later changes made in place
// and must not be used after the string is resized.
std::string_view RecordOf(const std::string& bytes, int record) {
  return std::string_view(bytes).substr(static_cast<size_t>(record - 1) * kEntry, kEntry);
}

// The chains of every code the replaced records had or have, linked again
// and totalled over the whole register, as the rebuild's scan does.
Status RelinkChains(Files& files, const AccountBook& book, int ledger_end,
                    const std::vector<std::string>& codes, std::string* now,
                    std::vector<bool>* dirty, AppendUpdate* update) {
  const FileSpec file = book.ledger_file();
  std::string was;
  CHECKBOOK_RETURN_IF_ERROR(ReadRecords(files, file, 1, ledger_end, IfMissing::kEmpty, &was));
  const auto length = static_cast<size_t>(kLedgerRecordLength);
  struct Chain {
    std::vector<size_t> records;  // in the ledger file
    int head = 0;
    Amount total;
  };
  std::map<std::string, Chain> chains;
  for (size_t at = 0; at + length <= was.size(); at += length) {
    const std::string code = was.substr(at + LedgerRecord::kCodeOffset, LedgerRecord::kCodeWidth);
    // Codes without a ledger record get no chain here, and a code listed twice does no harm.
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) {
      chains[code].records.push_back(at);
    }
  }
  const int end = static_cast<int>(now->size() / kEntry);
  // Record 1 is the header. When no code needs relinking, the register is not walked at all.
  for (int r = 2; r <= end && !chains.empty(); ++r) {
    const CheckEntryView entry(RecordOf(*now, r));
    auto it = chains.find(std::string(entry.ledger_account()));
    if (it == chains.end()) continue;
    Chain& chain = it->second;
    // An entry links to the one before it on its code, and 0 ends the chain. Entries 4, 9 and 15
    // get the links 0, 4 and 9, and the ledger pointer becomes 15. Only links that really change
    // mark the record dirty.
    if (entry.chain_link() != chain.head) {
      CheckEntry::SetChainLink(now, static_cast<size_t>(r - 1) * kEntry, chain.head);
      (*dirty)[static_cast<size_t>(r)] = true;
    }
    chain.head = r;
    // The view is made anew, since the link may just have been written into these bytes. If the
    // total does not fit, `*now` may already hold new links.
    if (!chain.total.Add(CheckEntryView(RecordOf(*now, r)).amount()).ok()) {
      update->possible = false;
      return Status::Ok();
    }
  }
  std::string ledger = was;
  // A code that has lost its last entry still has its chain here, with head 0 and a fresh total,
  // so its ledger record is reset as well.
  for (const auto& [code, chain] : chains) {
    for (size_t at : chain.records) {
      LedgerRecord record(ledger.substr(at, length));
      record.set_ledger_pointer(chain.head);
      record.set_total(chain.total);
      ledger.replace(at, length, record.bytes());
    }
  }
  WriteRuns(file, was, ledger, &update->writes);
  return Status::Ok();
}

// What an entry adds to the balances.
bool SameInBalances(CheckEntryView a, CheckEntryView b) {
  // The amounts are compared as their 8 stored bytes. A change of payee or date alone therefore
  // leaves the balances as they are.
  auto amount = [](CheckEntryView e) { return e.bytes().substr(CheckEntry::kAmountOffset, 8); };
  return a.IsGhost() == b.IsGhost() && a.IsDebit() == b.IsDebit() &&
         a.IsReconciled() == b.IsReconciled() && amount(a) == amount(b);
}

bool Resummed(const std::string& now, rebuild::Balances* b) {
  const int end = static_cast<int>(now.size() / kEntry);
  // Adds to what `*b` already holds, so the caller passes fresh balances for a sum over the whole
  // register.
  for (int r = 2; r <= end; ++r) rebuild::AddEntry(CheckEntryView(RecordOf(now, r)), b);
  return b->fits;
}

// Whether the replaced records change what index `kind` holds.
bool IndexChanges(IndexKind kind, const std::vector<CheckEntry>& old,
                  const std::vector<CheckEntry>& now) {
  // `old` and `now` are parallel: the same position is the same record before and after.
  for (size_t i = 0; i < old.size(); ++i) {
    const CheckEntry &a = old[i], &b = now[i];
    if (EntryIndex(a.kind_letter()) != kind && EntryIndex(b.kind_letter()) != kind) continue;
    // Errs towards true: a deposit with only a new number is replanned too, and the comparison
    // with the file then finds nothing to write.
    if (a.kind_letter() != b.kind_letter() || a.check_number() != b.check_number()) return true;
    if (kind == IndexKind::kDeposit && a.date() != b.date()) return true;
  }
  return false;
}

// The work sequence of one index, as the rebuild's scan makes it.
std::vector<std::string> ScanFor(IndexKind kind, const std::string& now) {
  std::vector<std::string> scan;
  std::optional<std::string_view> last_phone;
  const int end = static_cast<int>(now.size() / kEntry);
  // `r` is the number stored in the index entry, so `now` must already have its final record
  // order.
  for (int r = 2; r <= end; ++r) {
    const CheckEntryView e(RecordOf(now, r));
    if (EntryIndex(e.kind_letter()) != kind) continue;
    if (kind == IndexKind::kDeposit) {
      scan.push_back(IndexEntry::Deposit(e.DateKey(), e.kind_letter(), r).Encode());
      continue;
    }
    if (kind == IndexKind::kPhone) {
      // A run of phone entries with one number is indexed by its first.
      if (last_phone == e.check_number()) continue;
      last_phone = e.check_number();
    }
    scan.push_back(IndexEntry(kind, e.check_number(), r).Encode());
  }
  return scan;
}

// The ledger pointers and chain links of the codes a deletion left alone,
// moved up with the records past it.
void MoveUp(const std::set<std::string>& known, const std::set<std::string>& relinked, int last,
            int count, std::string* now, std::string* ledger) {
  // With records 5 and 6 deleted, `last` is 6 and `count` 2: a pointer to 9 becomes 7 and one to 4
  // stays. No pointer into the gap reaches this, because the codes of deleted records are relinked
  // instead.
  auto moved = [&](int record) { return record > last ? record - count : record; };
  const int end = static_cast<int>(now->size() / kEntry);
  for (int r = 2; r <= end; ++r) {
    const CheckEntryView e(RecordOf(*now, r));
    const std::string code(e.ledger_account());
    // Links of relinked codes already use the new numbers and would be moved twice. An entry with
    // a code no ledger account has keeps its link untouched.
    if (!known.count(code) || relinked.count(code)) continue;
    if (moved(e.chain_link()) != e.chain_link()) {
      CheckEntry::SetChainLink(now, static_cast<size_t>(r - 1) * kEntry, moved(e.chain_link()));
    }
  }
  const auto length = static_cast<size_t>(kLedgerRecordLength);
  for (size_t at = 0; at + length <= ledger->size(); at += length) {
    LedgerRecord record(ledger->substr(at, length));
    if (relinked.count(record.code())) continue;
    record.set_ledger_pointer(moved(record.ledger_pointer()));
    ledger->replace(at, length, record.bytes());
  }
}

// An index none of the deleted records was in: its order stays, since the
// keys the sort met are the same, and its record numbers move up.
Status MoveIndexUp(Files& files, const AccountBook& book, IndexKind kind, int last, int count,
                   AppendUpdate* update) {
  const FileSpec file = book.index_file(kind);
  const auto length = static_cast<size_t>(file.record_length);
  std::string was;
  CHECKBOOK_RETURN_IF_ERROR(ReadIndexFile(files, file, &was));
  // No whole header means no entries to renumber.
  if (was.size() < length) return Status::Ok();
  const int pointer = IndexHeader(kind, was.substr(0, length)).pointer();
  const size_t in_use = std::min(was.size() / length, static_cast<size_t>(std::max(pointer, 1)));
  std::string now = was;
  for (size_t r = 1; r < in_use; ++r) {
    const IndexEntry e = IndexEntry::Decode(kind, std::string_view(was).substr(r * length, length));
    // Entries up to the deleted range keep their record numbers.
    if (e.record() <= last) continue;
    now.replace(r * length, length, IndexEntry(kind, e.key(), e.record() - count).Encode());
  }
  WriteChanged(file, was, now, &update->writes);
  return Status::Ok();
}

}  // namespace

// Deletes records `first` to `last`, both included, from the register bytes. The plan holds ledger
// and index writes only; the shortened register, with its new links and header, is left in
// `*register_bytes`. `first` is at least 2, as record 1 is the header.
Status PlanDelete(Files& files, const AccountBook& book, std::string* register_bytes,
                  int ledger_end, const std::string& current_date, int first, int last,
                  AppendUpdate* update) {
  *update = AppendUpdate();
  std::string& now = *register_bytes;
  const int count = last - first + 1;
  std::vector<CheckEntry> gone;
  // Copied before the erase, which would leave views pointing at other records.
  for (int r = first; r <= last; ++r) gone.emplace_back(std::string(RecordOf(now, r)));
  now.erase(static_cast<size_t>(first - 1) * kEntry, static_cast<size_t>(count) * kEntry);
  const FileSpec ledger_file = book.ledger_file();
  std::string ledger;
  CHECKBOOK_RETURN_IF_ERROR(
      ReadRecords(files, ledger_file, 1, ledger_end, IfMissing::kEmpty, &ledger));
  std::set<std::string> known, relinked;
  for (size_t at = 0; at + kLedgerRecordLength <= ledger.size(); at += kLedgerRecordLength) {
    known.insert(ledger.substr(at + LedgerRecord::kCodeOffset, LedgerRecord::kCodeWidth));
  }
  bool counted = false;
  for (const CheckEntry& e : gone) {
    if (known.count(e.ledger_account())) relinked.insert(e.ledger_account());
    // Ghosts are in no balance, so deleting nothing but ghosts leaves the stored balances valid.
    counted = counted || !e.IsGhost();
  }
  // The codes the deleted records posted to: linked and totalled again; the
  // others only moved up, in the ledger as written after the relinking.
  std::vector<bool> dirty(now.size() / kEntry + 1, false);
  // Runs after the erase, so the links and pointers it sets are in the new numbering. `dirty` is
  // needed for the call and not read afterwards.
  CHECKBOOK_RETURN_IF_ERROR(RelinkChains(files, book, ledger_end,
                                         {relinked.begin(), relinked.end()}, &now, &dirty, update));
  if (!update->possible) return Status::Ok();
  // The relinked records are applied to a copy of the ledger, MoveUp() adjusts the others in it,
  // and one comparison with the original then yields the writes. The first set is cleared so that
  // no ledger record is planned twice.
  std::string relinked_ledger = ledger;
  for (const RecordWrite& w : update->writes) {
    relinked_ledger.replace(static_cast<size_t>(w.first - 1) * kLedgerRecordLength, w.bytes.size(),
                            w.bytes);
  }
  update->writes.clear();
  MoveUp(known, relinked, last, count, &now, &relinked_ledger);
  WriteRuns(ledger_file, ledger, relinked_ledger, &update->writes);
  CheckHeader header(now.substr(0, kEntry));
  rebuild::Balances b{header.balance(), header.reconcile_balance(), true};
  if (counted) {
    // Summed afresh over the remaining records instead of subtracting the deleted ones.
    b = rebuild::Balances();
    if (!Resummed(now, &b)) {
      update->possible = false;
      update->writes.clear();
      return Status::Ok();
    }
  }
  SetBalances(b, current_date, &header);
  now.replace(0, kEntry, header.bytes());
  for (IndexKind kind :
       {IndexKind::kCheck, IndexKind::kGhost, IndexKind::kPhone, IndexKind::kDeposit}) {
    // Asks for the kind of entry, not for an entry in the index, because deleting an unindexed
    // phone entry matters too. With phone numbers 900, 901, 900, deleting 901 joins two runs, and
    // the second 900 loses its index entry.
    const bool held = std::any_of(gone.begin(), gone.end(), [&](const CheckEntry& e) {
      return EntryIndex(e.kind_letter()) == kind;
    });
    if (!held) {
      CHECKBOOK_RETURN_IF_ERROR(MoveIndexUp(files, book, kind, last, count, update));
      continue;
    }
    const FileSpec file = book.index_file(kind);
    std::string was;
    CHECKBOOK_RETURN_IF_ERROR(ReadIndexFile(files, file, &was));
    // Uses `now` after the erase, so the entries get their new record numbers without a separate
    // move.
    PlanSorted(file, kind, was, ScanFor(kind, now), update);
  }
  return Status::Ok();
}

// Replaces the records from `first` on with `entries`, one for one, so no record number changes.
// On return both the register bytes and `entries` carry the final chain links, provided the update
// is possible.
Status PlanReplace(Files& files, const AccountBook& book, std::string* register_bytes,
                   int ledger_end, const std::string& current_date, int first,
                   std::vector<CheckEntry>* entries, AppendUpdate* update) {
  *update = AppendUpdate();
  // Changed where it stands, each record changed marked: one copy of the
  // register, not two.
  std::string& now = *register_bytes;
  std::vector<bool> dirty(now.size() / kEntry + 1, false);
  std::vector<CheckEntry> old;
  std::vector<std::string> codes;
  std::set<std::string> known;
  {
    // The block frees the ledger bytes before RelinkChains() reads the file again.
    std::string ledger;
    CHECKBOOK_RETURN_IF_ERROR(
        ReadRecords(files, book.ledger_file(), 1, ledger_end, IfMissing::kEmpty, &ledger));
    for (size_t at = 0; at + kLedgerRecordLength <= ledger.size(); at += kLedgerRecordLength) {
      known.insert(ledger.substr(at + LedgerRecord::kCodeOffset, LedgerRecord::kCodeWidth));
    }
  }
  bool same_balances = true;
  for (size_t i = 0; i < entries->size(); ++i) {
    const int r = first + static_cast<int>(i);
    old.emplace_back(std::string(RecordOf(now, r)));
    CheckEntry& entry = (*entries)[i];
    // The same code and amount: the same place on the same chain. A code no
    // ledger account has keeps the link it is given, as in the rebuild.
    if (known.count(entry.ledger_account()) &&
        entry.ledger_account() == old.back().ledger_account() &&
        entry.bytes().compare(CheckEntry::kAmountOffset, 8, old.back().bytes(),
                              CheckEntry::kAmountOffset, 8) == 0) {
      // A new payee, for example, does not disturb the chain, so the code need not be relinked on
      // this entry's account.
      entry.set_chain_link(old.back().chain_link());
    } else {
      // An entry moved from one code to another leaves one chain and joins the other, so both are
      // relinked. RelinkChains() passes over codes without a ledger account.
      codes.push_back(old.back().ledger_account());
      codes.push_back(entry.ledger_account());
    }
    // Compared after the link is set, so an entry that is the same in the end is not written.
    if (RecordOf(now, r) != entry.bytes()) {
      now.replace(static_cast<size_t>(r - 1) * kEntry, kEntry, entry.bytes());
      dirty[static_cast<size_t>(r)] = true;
    }
    same_balances = same_balances && SameInBalances(old.back().view(), (*entries)[i].view());
  }
  CHECKBOOK_RETURN_IF_ERROR(RelinkChains(files, book, ledger_end, codes, &now, &dirty, update));
  CheckHeader header(now.substr(0, kEntry));
  rebuild::Balances b{header.balance(), header.reconcile_balance(), true};
  if (update->possible && !same_balances) {
    // Resummed only when an entry counts differently than before; otherwise the header's balances
    // stand and only the dates are set.
    b = rebuild::Balances();
    update->possible = Resummed(now, &b);
  }
  if (!update->possible) {
    update->writes.clear();
    return Status::Ok();
  }
  SetBalances(b, current_date, &header);
  if (RecordOf(now, 1) != header.bytes()) {
    now.replace(0, kEntry, header.bytes());
    dirty[1] = true;
  }
  // Read back because RelinkChains() sets the links in the register bytes, not in the caller's
  // entries.
  for (size_t i = 0; i < entries->size(); ++i) {
    (*entries)[i] = CheckEntry(std::string(RecordOf(now, first + static_cast<int>(i))));
  }
  for (IndexKind kind :
       {IndexKind::kCheck, IndexKind::kGhost, IndexKind::kPhone, IndexKind::kDeposit}) {
    if (!IndexChanges(kind, old, *entries)) continue;
    const FileSpec file = book.index_file(kind);
    std::string was;
    CHECKBOOK_RETURN_IF_ERROR(ReadIndexFile(files, file, &was));
    PlanSorted(file, kind, was, ScanFor(kind, now), update);
  }
  // Each run of changed records, written on its own.
  for (size_t r = 1; r < dirty.size();) {
    if (!dirty[r]) {
      ++r;
      continue;
    }
    size_t end = r;
    while (end < dirty.size() && dirty[end]) ++end;
    update->writes.push_back(
        {book.check_file(), static_cast<int>(r), now.substr((r - 1) * kEntry, (end - r) * kEntry)});
    r = end;
  }
  return Status::Ok();
}

// The entries become records check_end + 1 onwards. Their own records are not among the writes;
// `entries` comes back with the chain links set, ready for the caller to write.
Status PlanAppend(Files& files, const AccountBook& book, int check_end, int ledger_end,
                  const std::string& current_date, std::vector<CheckEntry>* entries,
                  AppendUpdate* update) {
  *update = AppendUpdate();
  // The chains come first: if a ledger total does not fit, the balances and indices need not be
  // worked out.
  CHECKBOOK_RETURN_IF_ERROR(PlanChains(files, book, check_end, ledger_end, entries, update));
  if (update->possible) {
    CHECKBOOK_RETURN_IF_ERROR(PlanBalances(files, book, current_date, *entries, update));
  }
  if (update->possible) {
    CHECKBOOK_RETURN_IF_ERROR(PlanIndices(files, book, check_end, *entries, update));
  }
  // A plan that failed halfway may hold writes from an earlier step, and applying those alone
  // would leave the files disagreeing.
  if (!update->possible) update->writes.clear();
  return Status::Ok();
}

}  // namespace checkbook
