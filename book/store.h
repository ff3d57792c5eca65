// The book's one write path: every change of an entry, a ledger account or a
// group, from REGISTER's screens and from the shell alike, goes through here,
// and each leaves the files as REBUILD's complete rebuild would: the new or
// changed record is written whole and flushed; then the end-of-file pointer
// moves in the catalogue, stamped with HELP.DAT's current date; then the
// indices, the ledger chains and totals and both balances are rebuilt. Each
// is one change of the book (book/journal.h), under its lock: when any step
// fails, or a kill cuts it off, every file is put back as it was, so a change
// is in whole or not at all. A caller's own change around several of them
// (an import, a reconcile finish) makes them one.
#ifndef CHECKBOOK_BOOK_STORE_H_
#define CHECKBOOK_BOOK_STORE_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/account_book.h"
#include "book/account_records.h"
#include "book/append_update.h"
#include "book/journal.h"
#include "foundation/catalogue.h"
#include "foundation/check_file.h"
#include "foundation/ledger_file.h"
#include "foundation/platform.h"
#include "foundation/record_io.h"
#include "foundation/status.h"

namespace checkbook {

// The most records a data file can hold: record numbers are 2-byte integers.
constexpr int kMaxRecords = kRecordLimit;
// The ledger index's own pointer, one past its last entry, must fit too.
constexpr int kMaxLedgerAccounts = kMaxRecords - 1;

constexpr char kRegisterFull[] =
    "THE CHECK FILE IS FULL: 32,767 RECORDS. SPLIT (MAIN MENU 3) MOVES A YEAR OUT.";

class Store {
 public:
  // All outlive the store; `current_date` (HELP.DAT's, MMDDYY) stamps the
  // catalogue and dates the balances.
  Store(BookFiles& files, Catalogue& catalogue, const AccountBook& book, std::string current_date);

  // Reads the register, the ledger file and the group file whole. NotFound,
  // naming the file, when the check file, the group file or an index is
  // missing, or the ledger file while its pointer says it has records.
  // With `numbers_only`, a book its last update left whole gets the numbers
  // of its entries from its indices instead of its entries (for a command
  // that only adds one); any other book is read whole.
  Status Load(AccountRecords* book, bool numbers_only = false);

  // Writes `entries` from the end-of-file pointer plus one on (over whatever
  // stale records lie there), moves the pointer past them; `*first` gets the
  // record number of the first. A register that would pass kMaxRecords is
  // refused, nothing written.
  Status AddEntries(const std::vector<CheckEntry>& entries, int* first);
  // Rewrites entry `record` (2 to the pointer) in place. With `was`, the
  // entry as the caller read it, refused under the book's lock when the
  // record is no longer that (its chain link aside): another session changed
  // it meanwhile.
  Status ChangeEntry(int record, const CheckEntry& entry, const CheckEntry* was = nullptr);
  // Rewrites the register without entry `record` (3 to the pointer): the
  // header and the balance-forward entry stay. `was` as for ChangeEntry.
  Status DeleteEntry(int record, const CheckEntry* was = nullptr);

  // Entries `first` to `last` (3 to the pointer) replaced by `entries`, as
  // many or not: a split entry changed, voided or deleted whole (none for a
  // deletion). A change of the count rewrites the register aside and puts it
  // in place in one rename; the later entries move with it. With `was`, the
  // records as the caller read them, refused under the book's lock when one
  // is no longer that. `what` names the change ("ENTRY 12 CHANGED").
  Status ReplaceEntries(int first, int last, const std::vector<CheckEntry>& entries,
                        const std::vector<CheckEntry>* was, const std::string& what);

  // A reconcile mark to write: entry `record` as the caller read it gets
  // `mark` (two bytes).
  struct MarkChange {
    int record = 0;
    CheckEntry entry;
    std::string mark;
  };
  // Writes every mark in one rewrite of the register (aside, then a single
  // rename), so that a kill leaves all of them or none, then rebuilds, which
  // sets the header's reconcile balance and date. Refused, nothing written,
  // when an entry is no longer what the caller read (its mark and chain link
  // aside). The register's date of change is set whenever `changes` is not
  // empty, though the marks be in place already (a run cut off after writing
  // them); with nothing to write it only rebuilds.
  Status SetReconcileMarks(const std::vector<MarkChange>& changes);

  // The ledger file the same way; a code already used is refused.
  Status AddLedger(const LedgerRecord& account, int* record);
  // Several at once, with one rebuild: all or nothing, each code new.
  Status AddLedgers(const std::vector<LedgerRecord>& accounts, int* first);
  Status ChangeLedger(int record, const LedgerRecord& account);
  // Refused while an entry posts to the account.
  Status DeleteLedger(int record);

  // The group file, whose own pointer in record 1 moves with it.
  Status AddGroup(const GroupRecord& group, int* record);
  // Several at once: all or nothing, each code new.
  Status AddGroups(const std::vector<GroupRecord>& groups, int* first);
  Status ChangeGroup(int record, const GroupRecord& group);
  Status DeleteGroup(int record);

  // The newest change of the history taken back (book/undo_history.h); a
  // book written since by a REBUILD is rebuilt after it (`*rebuilt`).
  Status UndoLast(std::string* what, bool* rebuilt);

  const AccountBook& account_book() const { return book_; }
  BookFiles& files() { return files_; }
  const std::string& current_date() const { return current_date_; }

  // True once the catalogue refused for good (a name not found, a unit
  // already open): the program must end at once, without starting CHECKS,
  // after showing stop_lines().
  bool stopped() const { return stopped_; }
  const std::vector<std::string>& stop_lines() const { return stop_lines_; }

 private:
  // Registers the check file's or the ledger file's unit; `*end` gets the
  // end-of-file pointer held to what the file holds.
  Status RegisterUnit(int unit, const std::string& name, const FileSpec& file, int* end);
  // Releases the unit; with `new_pointer` 0 or more the pointer is set and
  // stamped with the current date.
  Status ReleaseUnit(int unit, int new_pointer);
  // The file rewritten as `bytes` aside and put in its place in one rename.
  Status RewriteAside(const FileSpec& file, SideFile work, const std::string& bytes);
  // Ok when record `record` of the register's bytes is `was`, its chain link
  // aside.
  static Status StillAsRead(std::string_view bytes, int record, const CheckEntry* was);
  // The unit's file, records 1 to `end`, every one of them.
  Status ReadWhole(const FileSpec& file, int end, std::string* bytes);
  // Takes `record` out of `bytes` (the file's records 1 to `end`), puts the
  // rest in the file's place and moves the pointer one back; the unit is
  // released either way.
  Status CutRecord(int unit, const FileSpec& file, SideFile work, int record, int end,
                   std::string bytes);
  // Writes `bytes`, `n` whole records, after record `end`, flushed, and only
  // then moves the pointer past them; the unit is released either way.
  Status Append(int unit, const FileSpec& file, int end, int n, const std::string& bytes);
  // After the change itself is written: the complete rebuild, quiet.
  // `nothing` begins the message when it fails ("NOTHING WAS SAVED: ").
  Status Rebuild(const std::string& nothing);
  // One change of the book: begun (the book's lock, the journal), done by
  // `body`, committed; taken back whole when any step of it fails. A change
  // that `rebuilds` runs under the rebuild mark from its first write.
  Status Transact(std::string_view what, const std::function<Status()>& body, bool rebuilds = true);
  // Before the first write of a change that ends in the complete rebuild.
  Status BeginRebuild();

  // The numbers of the entries, from the indices (EntryNumbers).
  Status LoadNumbers(int check_end, EntryNumbers* numbers);
  // Whether the book is as its last update left it (book/update_stamp.h),
  // and its stamp written after an update.
  Status UpdatedLast(int check_end, int ledger_end, bool* fresh, bool* stamped = nullptr);
  Status WriteStamp();
  // For entries about to be appended after record `end`: their chain links
  // set and the writes that follow planned and journaled (`*updated`), when
  // the book is as its last update left it.
  Status UpdateAfterAppend(int end, std::vector<CheckEntry>* entries, bool* updated);
  // The planned writes, then the stamp.
  Status WritePending();
  // The ledger file's end-of-file pointer, and whether the book is as its
  // last update left it, for a register ending at `check_end`.
  Status WholeSinceUpdate(int check_end, int* ledger_end, bool* fresh);
  // The planned writes (and `writes`) journaled with one push to the disk.
  Status JournalPlanned(const std::vector<RecordWrite>& planned,
                        std::vector<BookFiles::Write> writes = {});
  Status ApplyPending();
  // Records `first` on replaced in place by `entries` (their chain links
  // set), and all that follows written, when the book is as its last update
  // left it (`*updated`); `end` is the register's end-of-file pointer.
  Status UpdateInPlace(int first, int end, std::vector<CheckEntry>* entries, bool* updated,
                       std::string read = "");
  // The register, records 1 to `end`: as read before the change when this
  // is its first step, else read now.
  Status TakeRegister(int end, std::string* bytes);
  // Records `first` to `last` of `bytes` (the register to its pointer
  // `end`, which it becomes without them) deleted and all that follows
  // written, when the book is as its last update left it (`*updated`); the
  // unit stays registered.
  Status DeleteInPlace(int first, int last, int end, std::string* bytes, bool* updated);
  // The register's pointer moved to `new_end` and the stamp written.
  Status AfterDeletion(int new_end, const std::string& nothing);

  BookFiles& files_;
  Catalogue& catalogue_;
  const AccountBook& book_;
  std::string current_date_;
  std::vector<std::string> stop_lines_;
  bool stopped_ = false;
  std::vector<RecordWrite> pending_;
  bool looked_ = false;  // the change's step looked at the update stamp
  struct Loaded {
    int end = 0;
    std::string bytes;
  };
  std::optional<Loaded> loaded_, current_loaded_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_STORE_H_
