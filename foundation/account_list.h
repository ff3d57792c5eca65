// The book's accounts as HELP.DAT's account list (record 11) holds them: the
// slots in use, the one a command line names, and the one step that makes an
// account the current one, which KELBRIN's choice 7 and REGISTER's account
// list both take.
#ifndef CHECKBOOK_FOUNDATION_ACCOUNT_LIST_H_
#define CHECKBOOK_FOUNDATION_ACCOUNT_LIST_H_

#include <string>
#include <string_view>
#include <vector>

#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/status.h"

namespace checkbook {

struct BookAccount {
  int slot = 0;      // 1 to 8
  std::string name;  // the 7 characters as stored
  char flag = '0';   // its initialized flag
  // As the data commands take a toggle: anything but "0" (ALLOCATE's rule).
  bool initialized() const { return flag != '0'; }
};

// The slots that hold an account (a name not all blanks), in slot order.
std::vector<BookAccount> BookAccounts(const AccountListRecord& r11);

// The slot of the account a command line names: the whole name, small
// letters taken as capitals as KELBRIN takes a typed name; 0 for none (and
// for a blank name or one longer than 7 characters). Unlike KELBRIN's choice
// 7, the start of a name is no name: a command that writes must not guess.
int SlotNamed(const AccountListRecord& r11, std::string_view name);

// The refusal of a name that is no account's, naming those the book has:
// InvalidArgument "THE BOOK HAS NO ACCOUNT SAVINGS; ITS ACCOUNTS ARE HOME
// AND WORK." (or "... IT HAS NO ACCOUNTS YET: KELBRIN (MAIN MENU 5) ADDS
// ONE (6).").
Status NoSuchAccount(const AccountListRecord& r11, std::string_view name);

// Makes the account of `slot` current: its 8 bytes, name and initialized
// flag, into record 3's current account and toggle, the rest of record 3
// kept. `help` is open for writing; the caller holds the book's lock.
Status MakeCurrentAccount(HelpFile& help, const AccountListRecord& r11, int slot);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_ACCOUNT_LIST_H_
