// Every account of the book with what its register says: whether it is the
// current one, whether it is initialized, its balance and reconciled balance
// as its check file's header keeps them (REBUILD's), and the date of its
// latest entry. The figures that `checkbook accounts` and REGISTER's account
// list show, apart from their text.
#ifndef CHECKBOOK_BOOK_BOOK_ACCOUNTS_H_
#define CHECKBOOK_BOOK_BOOK_ACCOUNTS_H_

#include <optional>
#include <string>
#include <vector>

#include "book/date.h"
#include "book/journal.h"
#include "foundation/account_list.h"
#include "foundation/amount.h"
#include "foundation/status.h"

namespace checkbook {

struct AccountFigures {
  BookAccount account;
  bool current = false;  // HELP.DAT's current account
  // Why an initialized account's files could not be read (one line); ok when
  // they were, or when the account is not initialized and nothing was read.
  Status read;
  int entries = 0;  // records 2 on, to the end-of-file pointer
  Amount balance, reconciled;
  std::optional<Date> latest;  // the latest valid date of an entry; none without one

  // Read and counted: the figures mean something.
  bool figures() const { return account.initialized() && read.ok(); }
};

// The book's accounts in slot order, read in one pass under the book's
// shared lock, so that no change is seen half made. Fails (one line) only
// when HELP.DAT cannot be read; an account whose files cannot be says so in
// its own `read`.
Status ReadAccountFigures(BookFiles& files, std::vector<AccountFigures>* out);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_BOOK_ACCOUNTS_H_
