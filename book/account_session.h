// The current account's book opened for a change from the shell, as
// `checkbook add` opens it: the start-up settings, the catalogue, REGISTER's
// store and the files read whole. Refuses a book without a current account
// and an account not initialized.
#ifndef CHECKBOOK_BOOK_ACCOUNT_SESSION_H_
#define CHECKBOOK_BOOK_ACCOUNT_SESSION_H_

#include <optional>
#include <string>

#include "book/account_book.h"
#include "book/account_records.h"
#include "book/store.h"
#include "foundation/catalogue.h"
#include "foundation/platform.h"
#include "foundation/startup_settings.h"

namespace checkbook {

class AccountSession {
 public:
  explicit AccountSession(Platform& platform) : platform_(platform) {}
  AccountSession(const AccountSession&) = delete;
  AccountSession& operator=(const AccountSession&) = delete;

  // A message of one line that ends "NOTHING WAS CHANGED." when it fails.
  Status Open();
  // Reads the files again, after a change.
  Status Reload();

  Files& files() { return platform_.files; }
  const StartupSettings& settings() const { return settings_; }
  const AccountBook& account() const { return *account_; }
  Store& store() { return *store_; }
  const AccountRecords& book() const { return book_; }

 private:
  Platform& platform_;
  StartupSettings settings_;
  std::optional<Catalogue> catalogue_;
  std::optional<AccountBook> account_;
  std::optional<Store> store_;
  AccountRecords book_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_ACCOUNT_SESSION_H_
