// Every change REGISTER makes to the account's files goes through here, and
// each leaves them as REBUILD's complete rebuild would: the new or changed
// record is written whole and flushed; then the end-of-file pointer moves in
// the catalogue, stamped with HELP.DAT's current date; then the indices, the
// ledger chains and totals and both balances are rebuilt. A kill at any
// instant loses at most the change being saved: an entry beyond the pointer
// is not yet in the register, and a rewritten file (a deletion) takes the
// place of the old one in a single rename.
#ifndef CHECKBOOK_REGISTER_STORE_H_
#define CHECKBOOK_REGISTER_STORE_H_

#include <memory>
#include <string>
#include <vector>

#include "foundation/catalogue.h"
#include "foundation/check_file.h"
#include "foundation/help_file.h"
#include "foundation/ledger_file.h"
#include "foundation/platform.h"
#include "foundation/status.h"
#include "register/book.h"

namespace checkbook::check_register {

// The most records a data file can hold: record numbers are 2-byte integers.
constexpr int kMaxRecords = 32767;
// The ledger index's own pointer, one past its last entry, must fit too.
constexpr int kMaxLedgerAccounts = kMaxRecords - 1;

constexpr char kRegisterFull[] =
    "THE CHECK FILE IS FULL: 32,767 RECORDS. SPLIT (MAIN MENU 3) MOVES A YEAR OUT.";

class Store {
 public:
  // Both outlive the store.
  Store(Platform& platform, const StartupSettings& settings);
  ~Store();

  const std::string& check_file() const { return check_file_; }
  const std::string& ledger_file() const { return ledger_file_; }
  const std::string& group_file() const { return group_file_; }

  // Reads the register, the ledger file and the group file whole. NotFound,
  // naming the file, when the check file or the group file is missing, or the
  // ledger file while its pointer says it has records.
  Status Load(Book* book);

  // Writes `entries` from the end-of-file pointer plus one on (over whatever
  // stale records lie there), moves the pointer past them; `*first` gets the
  // record number of the first. A register that would pass kMaxRecords is
  // refused, nothing written.
  Status AddEntries(const std::vector<CheckEntry>& entries, int* first);
  // Rewrites entry `record` (2 to the pointer) in place.
  Status ChangeEntry(int record, const CheckEntry& entry);
  // Rewrites the register without entry `record` (3 to the pointer): the
  // header and the balance-forward entry stay.
  Status DeleteEntry(int record);

  // The ledger file the same way; a code already used is refused.
  Status AddLedger(const LedgerRecord& account, int* record);
  Status ChangeLedger(int record, const LedgerRecord& account);
  // Refused while an entry posts to the account.
  Status DeleteLedger(int record);

  // The group file, whose own pointer in record 1 moves with it.
  Status AddGroup(const GroupRecord& group, int* record);
  Status ChangeGroup(int record, const GroupRecord& group);
  Status DeleteGroup(int record);

  // True once the catalogue failed for good (a name not found, a unit already
  // open): the program must end at once, without starting CHECKS, after
  // showing fatal_lines().
  bool fatal() const { return fatal_; }
  const std::vector<std::string>& fatal_lines() const { return fatal_lines_; }

 private:
  class Quiet;

  Status RegisterUnit(int unit, const std::string& name, const std::string& file, int* end);
  Status ReleaseUnit(int unit, int new_pointer);
  Status RewriteAside(const std::string& file, const std::string& work, int record_length,
                      const std::string& bytes);
  // After the change itself is saved: the complete rebuild. `saved` says what
  // was saved, for the message when the rebuild fails.
  Status Rebuild(const std::string& saved);

  Platform& platform_;
  const StartupSettings& settings_;
  std::string check_file_, ledger_file_, group_file_;
  std::string check_name_, ledger_name_;
  std::unique_ptr<Quiet> quiet_;
  std::vector<std::string> fatal_lines_;
  bool fatal_ = false;
};

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_STORE_H_
