// Money moved between two accounts of the book: a withdrawal (or a check,
// with a number) in the account it comes from and a deposit in the one it
// goes to, each posted to that account's transfer ledger account, of class
// IN, which the income statement counts neither as income nor as expense.
// The two sides are linked in each account's link file (book/transfer_links.h)
// and written as one change of the book: a kill leaves both or neither, and
// the step that takes it back is in both accounts' histories of changes.
// Then a change, void or delete of one side: it finds the other, and the
// links follow what was done to either.
#ifndef CHECKBOOK_BOOK_TRANSFER_H_
#define CHECKBOOK_BOOK_TRANSFER_H_

#include <memory>
#include <string>
#include <vector>

#include "book/account_book.h"
#include "book/account_records.h"
#include "book/journal.h"
#include "book/other_account.h"
#include "book/split_entry.h"
#include "book/transfer_links.h"
#include "foundation/check_file.h"
#include "foundation/mbf.h"
#include "foundation/startup_settings.h"
#include "foundation/status.h"

namespace checkbook {

// The transfer ledger account an account gets on its first transfer when it
// has none: code 9900 (or the first free code after it), TRANSFERS, class IN.
constexpr char kTransferCode[] = "9900";
constexpr char kTransferName[] = "TRANSFERS";
constexpr char kTransferClass[] = "IN";
// The description of a transfer typed without one.
constexpr char kTransferMemo[] = "TRANSFER";

// The ledger record (from 1) of the account's transfer ledger account: the
// first of class IN or LN named TRANSFER or TRANSFERS; 0 for none.
int FindTransferLedger(const AccountRecords& records);
// The code a new one takes: 9900 or the first free code after it; "" when
// every code to 9999 is taken.
std::string NewTransferCode(const AccountRecords& records);

struct TransferRequest {
  std::string from, to;     // the accounts as typed
  MbfBytes amount{};        // positive, as ParseAmount gives it
  std::string date;         // MMDDYY
  std::string number;       // the check's number field ("  105"); blank: a withdrawal
  std::string description;  // the description's text; empty: kTransferMemo
};

// One side as written.
struct TransferSide {
  std::string account;    // as file names use it
  int record = 0;         // in its register
  CheckEntry entry;       // as written
  std::string made_code;  // the transfer ledger account made for it; "" when it had one
};

// The payees of the two sides: "TO SAVINGS" and "FROM HOME".
std::string TransferPayee(bool to, const std::string& other_account);

// The transfer written as one change of the book: each account's transfer
// ledger account made when it has none, a balance forward of 0 first in a
// register without entries, both sides, their links. InvalidArgument of one
// line for an account not named, the same account twice, an account the book
// lacks or that is not initialized (book/other_account.h), and a check
// number that a check of the paying account has already ("CHECK 105 IS
// ALREADY RECORD 11 OF HOME."); nothing is written then. A write that fails
// takes the whole change back ("NOTHING WAS SAVED: ..."). `files` holds no
// change already.
Status MakeTransfer(BookFiles& files, const TransferRequest& request, TransferSide* from,
                    TransferSide* to);

// The other side of the transfer that an entry is one side of, in its
// account's register as the change reads it.
struct OtherSide {
  std::string here;                       // the entry's account, as the links name it
  TransferLink link;                      // the entry's own link
  std::unique_ptr<OtherAccount> account;  // the other account, opened
  EntrySpan span;                         // the other side there
  std::vector<CheckEntry> records;        // its records as read
};

// Entry `span` of the register `records` of the account `settings` are of
// (a run's start-up settings): `*side` gets its other side,
// null when it is no side of a transfer or the other side is no longer there
// (changed on its own, deleted, moved to the old checks file by a year-end
// split, its account gone from the book). Inside a change whose step goes
// into a history, the other account's history takes the step too: what
// follows writes that account's files.
Status FindOtherSide(BookFiles& files, const StartupSettings& settings,
                     const AccountRecords& records, EntrySpan span,
                     std::unique_ptr<OtherSide>* side);

// After a change of one side (`mine`: its records as written, none when it
// was deleted) and perhaps of the other (`theirs`, the same; null when it was
// left as it was), inside the same change: two sides changed together and
// both still there stay linked under their new keys; otherwise the link goes
// from both accounts. `records` is `book`'s register as it is now.
Status FollowLinks(Files& files, const AccountBook& book, const AccountRecords& records,
                   OtherSide& side, const std::vector<CheckEntry>& mine,
                   const std::vector<CheckEntry>* theirs);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_TRANSFER_H_
