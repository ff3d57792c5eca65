// Another account of the book than the one a command works on, opened for a
// change that reaches past it (a transfer writes two): found by its name as
// `--account NAME` finds one (ReadStartupSettings), its files named on the
// book's drives, and a store of its own that writes them through the same
// book files, so inside the same change.
#ifndef CHECKBOOK_BOOK_OTHER_ACCOUNT_H_
#define CHECKBOOK_BOOK_OTHER_ACCOUNT_H_

#include <memory>
#include <string>
#include <string_view>

#include "book/account_book.h"
#include "book/account_records.h"
#include "book/journal.h"
#include "book/store.h"
#include "foundation/catalogue.h"
#include "foundation/platform.h"
#include "foundation/startup_settings.h"
#include "foundation/status.h"

namespace checkbook {

// The start-up settings of the account `name` names (small letters as
// capitals, the whole name), as a run on it reads them. InvalidArgument of
// one line when the book has no such account or it is not initialized,
// saying what mends it.
Status NamedAccount(Files& files, std::string_view name, StartupSettings* settings);

// The account's name as the book's account list holds it, its trailing
// blanks aside ("MY ACCT", where file names take "MY"): what messages,
// payees and the links name it by, and what finds it again.
std::string ListedName(const StartupSettings& settings);

// An account of the book opened for a change: its catalogue, its files, its
// store and its records as last read. Lives no longer than the book files it
// was opened over.
class OtherAccount {
 public:
  // The account `name` names (NamedAccount), its records read; the messages
  // are one line, a missing file named.
  static Status Open(BookFiles& files, std::string_view name, std::unique_ptr<OtherAccount>* out);
  OtherAccount(const OtherAccount&) = delete;
  OtherAccount& operator=(const OtherAccount&) = delete;

  const AccountBook& book() const { return book_; }
  const std::string& name() const { return name_; }  // ListedName
  Store& store() { return store_; }
  const AccountRecords& records() const { return records_; }
  // Reads the records again, after a change.
  Status Reload();

 private:
  OtherAccount(BookFiles& files, const StartupSettings& settings);

  std::string name_;
  Catalogue catalogue_;
  AccountBook book_;
  Store store_;
  AccountRecords records_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_OTHER_ACCOUNT_H_
