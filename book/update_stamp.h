// The update stamp ("B:CHOME.UPS"): the book's files as the last update of
// its indices, chains, totals and balances left them, so that the next
// change can tell that nothing else wrote them since and update only what it
// changes. It names the check file, the ledger file and the five indices
// with what the platform says of each (Files::Stamp) and both end-of-file
// pointers. It is written outside the journal: a change taken back rewrites
// the files it names, which then no longer match it.
#ifndef CHECKBOOK_BOOK_UPDATE_STAMP_H_
#define CHECKBOOK_BOOK_UPDATE_STAMP_H_

#include <string>

#include "book/account_book.h"
#include "book/journal.h"
#include "foundation/catalogue.h"
#include "foundation/status.h"

namespace checkbook {

// What the stamp would say now; "" when a file cannot tell its writes apart.
Status CurrentUpdateStamp(Files& files, const AccountBook& book, int check_end, int ledger_end,
                          std::string* stamp);
// Whether the stamp kept is what the files are now (`*fresh`), and whether
// there is one at all (`*stamped`).
Status UpdatedLast(Files& files, const AccountBook& book, int check_end, int ledger_end,
                   bool* fresh, bool* stamped = nullptr);
// The stamp of the files as they are now, after an update that left them
// as the complete rebuild would.
Status WriteUpdateStamp(BookFiles& files, const AccountBook& book, int check_end, int ledger_end);
// The same after REBUILD's complete rebuild, the pointers read from the
// catalogue as the rebuild read them.
Status StampAfterRebuild(BookFiles& files, Catalogue& catalogue, const AccountBook& book);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_UPDATE_STAMP_H_
