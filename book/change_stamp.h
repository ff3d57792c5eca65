// What tells, without reading the records, whether another process changed
// an account's files since they were read: the whole records the check
// file, the ledger file and the group file hold, record 1 of the check file
// (the balances every change rebuilds) and of the group file (its own
// pointer), and the end-of-file pointers the catalogue keeps for the check
// file and the ledger file. A record rewritten in place that moves no
// balance (a memo, an account's name) can pass unseen: a change of one
// record compares that record itself again before it is written.
#ifndef CHECKBOOK_BOOK_CHANGE_STAMP_H_
#define CHECKBOOK_BOOK_CHANGE_STAMP_H_

#include <cstdint>
#include <string>

#include "book/account_book.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

struct ChangeStamp {
  int64_t check_records = -1, ledger_records = -1, group_records = -1;
  std::string check_header, group_header;
  int check_pointer = -1, ledger_pointer = -1;

  bool operator==(const ChangeStamp&) const = default;
};

// Reads the stamp of the account's files as they are now; nothing is
// written. An error (a file or an EOF record that cannot be read) leaves
// `*stamp` as it was.
Status TakeChangeStamp(Files& files, const AccountBook& book, const std::string& current_date,
                       ChangeStamp* stamp);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_CHANGE_STAMP_H_
