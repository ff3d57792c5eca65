// The current account's files as the reports read them: the check file, the
// ledger file, the ledger index and the ledger group file. Each is read whole
// when a report starts and closed again at once; none is ever created or
// written. A file that is not there reads as a file without records.
//
// Damaged pointers cannot run a report off the data: the index and group
// pointers are held to the records the files really have, an index entry that
// names a ledger record the file does not hold is no account, and a ledger
// chain ends where a link leaves the check file or comes back to an entry it
// has already passed.
#ifndef CHECKBOOK_BOOK_ACCOUNT_FILES_H_
#define CHECKBOOK_BOOK_ACCOUNT_FILES_H_

#include <string>
#include <vector>

#include "book/account_book.h"
#include "foundation/check_file.h"
#include "foundation/index_file.h"
#include "foundation/ledger_file.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

class AccountFiles {
 public:
  // Both outlive this.
  AccountFiles(Files& files, const AccountBook& book);

  Status LoadIndex();
  Status LoadLedger();
  Status LoadChecks();
  Status LoadGroups();

  // Ledger index: the last record to read (its pointer, held to the file);
  // below 2 the index is empty. Entries are records 2 to index_end().
  int index_end() const { return index_end_; }
  const IndexEntry& index(int record) const { return index_[static_cast<size_t>(record - 2)]; }
  // Records 2 to index_end() in order.
  const std::vector<IndexEntry>& index_entries() const { return index_; }
  // The ledger record an index record points to; null when the ledger file
  // does not hold it.
  const LedgerRecord* IndexedLedger(int record) const;

  int ledger_records() const { return static_cast<int>(ledger_.size()); }
  // Ledger record n, or null outside the file.
  const LedgerRecord* ledger(int n) const;

  int check_records() const { return static_cast<int>(checks_.size() / kCheckRecordLength); }
  // Check-file record n, read in place; n from 1 to check_records().
  CheckEntryView entry(int n) const {
    return CheckEntryView(std::string_view(checks_).substr(
        static_cast<size_t>(n - 1) * kCheckRecordLength, kCheckRecordLength));
  }
  // The entries of a ledger chain from `pointer`, newest first, as record
  // numbers (see above for where it ends). Empty when the pointer is below 1
  // or beyond the file. `*repeated`, when given, is the record a link came
  // back to, each entry listed once before it; 0 for a chain that ends.
  std::vector<int> Chain(int pointer, int* repeated = nullptr) const;

  // Ledger group file: groups in record order (records 2 to its pointer).
  const std::vector<GroupRecord>& groups() const { return groups_; }

 private:
  Files& files_;
  const AccountBook& book_;
  int index_end_ = 0;
  std::vector<IndexEntry> index_;
  std::vector<LedgerRecord> ledger_;
  std::string checks_;  // whole records from record 1
  // Each record's chain link, read in one pass: a chain hops about the file,
  // and its hops then come from here, not from a record each.
  std::vector<int> links_;
  std::vector<GroupRecord> groups_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_ACCOUNT_FILES_H_
