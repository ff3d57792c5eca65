// `checkbook verify`: the current account's book checked without a byte
// changed. Every inconsistency is one line:
//  - the catalogue: a name of an account that matches more than one EOF
//    record by prefix (the programs take the one of exactly that name, else
//    the first), the current account's names in neither range, the two
//    copies of the second range disagreeing;
//  - the end-of-file pointers against the files' real ends, and the internal
//    pointers of the group file and the indices;
//  - the indices against what REBUILD's complete rebuild would build from the
//    entries (entries missing, extra or out of order, their pointers);
//  - the ledger chains (one that loops, skips an entry or leaves the file),
//    the ledger pointers and totals and the header's balances against the
//    entries;
//  - two ledger records with one code, entries whose code names no account;
//  - a part of a split entry whose shared fields (number, date, payee,
//    reconcile mark, customer account) differ from its entry's first
//    record's, a part of a ghost entry, a part with no entry before it;
//  - the rebuild mark naming an account, and a sort, split or REGISTER work
//    file, left behind by an interrupted run.
// It reads a damaged book of any shape without failing.
#ifndef CHECKBOOK_EXCHANGE_VERIFY_H_
#define CHECKBOOK_EXCHANGE_VERIFY_H_

#include <string>
#include <string_view>
#include <vector>

#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook::exchange {

// `*problems` gets a line for each inconsistency, none for a sound book. A
// failed status (one line) when there is no book to check: no HELP.DAT, no
// current account, an account not initialized. With an `account` named, that
// account of the book is checked instead of the current one; one the book
// does not have is a failed status too.
Status Verify(Files& files, std::vector<std::string>* problems, std::string_view account = "");

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_VERIFY_H_
