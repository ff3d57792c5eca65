// The current account (or the account of the book that the command line
// named, GivenAccount) opened for a command: the start-up settings, the
// catalogue, the store and the files read whole; and the one check, with the
// one wording, of an account that a command cannot work on.
#ifndef CHECKBOOK_BOOK_ACCOUNT_SESSION_H_
#define CHECKBOOK_BOOK_ACCOUNT_SESSION_H_

#include <optional>
#include <string>

#include "book/account_book.h"
#include "book/account_records.h"
#include "book/journal.h"
#include "book/store.h"
#include "foundation/catalogue.h"
#include "foundation/platform.h"
#include "foundation/startup_settings.h"

namespace checkbook {

// InvalidArgument when there is no current account or it is not initialized,
// saying what mends it: "THERE IS NO CURRENT ACCOUNT: KELBRIN (MAIN MENU 5)
// ADDS ONE (6) AND MAKES IT CURRENT (7)." or "THE ACCOUNT HOME IS NOT
// INITIALIZED: ALLOCATE (MAIN MENU 4) INITIALIZES IT." (for an account a
// command line named, "ALLOCATE (checkbook allocate --account HOME)"); ok
// otherwise.
Status CheckCurrentAccount(const StartupSettings& settings);

class AccountSession {
 public:
  // `who` names the command in the book's lock ("checkbook add").
  explicit AccountSession(Platform& platform, std::string who = "checkbook")
      : platform_(platform), files_(platform.files, std::move(who)) {}
  AccountSession(const AccountSession&) = delete;
  AccountSession& operator=(const AccountSession&) = delete;

  // A message of one line that ends "NOTHING WAS CHANGED." when it fails.
  // First of all, a change that a program cut off is taken back; recovered()
  // then says so.
  Status Open();
  // Open() but for reading the files: for a command that reads them itself
  // (Reload) or under a change it begins at once (BeginChange).
  Status OpenAccount();
  // Open() for a command that only reads: the book's shared lock is taken
  // into `*reading` before the files are read, once, so that what else the
  // command reads under it (the archive, a report's files) is of the same
  // moment.
  Status OpenReading(std::unique_ptr<FileLock>* reading);
  // Reads the files again, after a change; `numbers_only` as Store::Load.
  Status Reload(bool numbers_only = false);
  // Takes the book for one change (its lock and journal, book/journal.h) and
  // reads the files again under it, so that what a command decides is what
  // it writes over. The change ends with Commit(); one not committed when the
  // session ends is taken back. Messages end "NOTHING WAS CHANGED.".
  Status BeginChange(std::string_view what, bool numbers_only = false);
  Status Commit();
  // Lets go of the files as read (records()), for a command that needs them
  // no more: a commit of a large book then holds less.
  void DropRecords() { records_ = AccountRecords(); }

  BookFiles& files() { return files_; }
  const std::string& recovered() const { return recovered_; }
  const StartupSettings& settings() const { return settings_; }
  const AccountBook& account() const { return *account_; }
  Store& store() { return *store_; }
  const AccountRecords& records() const { return records_; }

 private:
  Platform& platform_;
  BookFiles files_;
  std::string recovered_;
  StartupSettings settings_;
  std::optional<Catalogue> catalogue_;
  std::optional<AccountBook> account_;
  std::optional<Store> store_;
  AccountRecords records_;
  std::optional<Change> change_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_ACCOUNT_SESSION_H_
