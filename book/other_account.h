// An account of the book found by its name, for a change that reaches past
// the current account (a transfer writes two): HELP.DAT's account list says
// whether the book has it and whether it is initialized; its files are named
// on the book's three drives, as the current account's are; a store of its
// own writes them through the same book files, so inside the same change.
#ifndef CHECKBOOK_BOOK_OTHER_ACCOUNT_H_
#define CHECKBOOK_BOOK_OTHER_ACCOUNT_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "book/account_book.h"
#include "book/account_records.h"
#include "book/journal.h"
#include "book/store.h"
#include "foundation/catalogue.h"
#include "foundation/platform.h"
#include "foundation/startup_settings.h"
#include "foundation/status.h"

namespace checkbook {

// An account of HELP.DAT's account list.
struct BookAccount {
  std::string name;  // as file names use it ("HOME")
  bool initialized = false;
};

// The accounts of the book, in slot order, empty slots left out. The current
// account is initialized as its toggle says, the others as their slots' flags
// say; only "0" is not (as ALLOCATE reads them).
Status ReadBookAccounts(Files& files, const StartupSettings& settings,
                        std::vector<BookAccount>* accounts);

// The account that `typed` names, small letters as capitals: its name as
// file names use it, or its slot's seven characters. InvalidArgument of one
// line, naming the book's accounts, when there is none; and when it is not
// initialized, saying what initializes it.
Status FindBookAccount(const std::vector<BookAccount>& accounts, std::string_view typed,
                       BookAccount* found);

// An account of the book opened for a change: its catalogue, its files on the
// book's drives, its store and its records as last read. Lives no longer
// than the book files it was opened over.
class OtherAccount {
 public:
  // The account `name` names (FindBookAccount), its records read. The
  // messages are one line; a missing file is named.
  static Status Open(BookFiles& files, const StartupSettings& settings, std::string_view name,
                     std::unique_ptr<OtherAccount>* out);
  OtherAccount(const OtherAccount&) = delete;
  OtherAccount& operator=(const OtherAccount&) = delete;

  const AccountBook& book() const { return book_; }
  Store& store() { return store_; }
  const AccountRecords& records() const { return records_; }
  // Reads the records again, after a change.
  Status Reload();

 private:
  OtherAccount(BookFiles& files, const StartupSettings& settings, const std::string& name);

  Catalogue catalogue_;
  AccountBook book_;
  Store store_;
  AccountRecords records_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_OTHER_ACCOUNT_H_
