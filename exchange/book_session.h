// The current account's book opened for a change from the shell, as
// `checkbook add` opens it: the start-up settings, the catalogue, REGISTER's
// store and the files read whole. Refuses a book without a current account
// and an account not initialized.
#ifndef CHECKBOOK_EXCHANGE_BOOK_SESSION_H_
#define CHECKBOOK_EXCHANGE_BOOK_SESSION_H_

#include <optional>
#include <string>

#include "book/account_book.h"
#include "foundation/catalogue.h"
#include "foundation/platform.h"
#include "foundation/startup_settings.h"
#include "register/book.h"
#include "register/store.h"

namespace checkbook::exchange {

class BookSession {
 public:
  explicit BookSession(Platform& platform) : platform_(platform) {}
  BookSession(const BookSession&) = delete;
  BookSession& operator=(const BookSession&) = delete;

  // A message of one line that ends "NOTHING WAS CHANGED." when it fails.
  Status Open();
  // Reads the files again, after a change.
  Status Reload();

  Files& files() { return platform_.files; }
  const StartupSettings& settings() const { return settings_; }
  const AccountBook& account() const { return *account_; }
  check_register::Store& store() { return *store_; }
  const check_register::Book& book() const { return book_; }

 private:
  Platform& platform_;
  StartupSettings settings_;
  std::optional<Catalogue> catalogue_;
  std::optional<AccountBook> account_;
  std::optional<check_register::Store> store_;
  check_register::Book book_;
};

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_BOOK_SESSION_H_
