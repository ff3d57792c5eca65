/*
 * Gathers a period's entries from the archive and the register into one list, then builds the
 * ledger figures from that list.
 */
#include "book/period_book.h"

#include <algorithm>

namespace checkbook {

Status PeriodBook::Load(Files& files, const AccountBook& book, const AccountFiles& register_files,
                        int last_entry, const Period& period) {
  period_ = period;
  // Dropped before the archive is read, so a failed Load leaves no earlier figures behind;
  // ledger() may be called only after a Load that succeeded.
  entries_.clear();
  ledger_.reset();
  CHECKBOOK_RETURN_IF_ERROR(LoadArchive(files, book, &archive_));
  std::vector<CheckEntryView> register_entries;
  // Keeps entry(r) within the records loaded when `last_entry` points past them.
  const int last = std::min(last_entry, register_files.check_records());
  for (int r = 2; r <= last; ++r) register_entries.push_back(register_files.entry(r));
  entries_ = PeriodEntries(BookSources(archive_, book.check_file().name, register_entries), period);
  ledger_.emplace(entries_);
  return Status::Ok();
}

}  // namespace checkbook
