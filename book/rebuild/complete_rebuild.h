// REBUILD's complete rebuild (menu choice 5) as one call: the ledger index,
// then the check, ghost, phone and deposit indices, then the ledger chains and
// totals, then the account and reconcile balances. With a quiet session (no
// screen) it is how a program rebuilds a book whose entries it has written;
// the files come out byte for byte as REBUILD's choice 5 leaves them.
#ifndef CHECKBOOK_BOOK_REBUILD_COMPLETE_REBUILD_H_
#define CHECKBOOK_BOOK_REBUILD_COMPLETE_REBUILD_H_

#include "book/rebuild/session.h"
#include "foundation/flow.h"

namespace checkbook::rebuild {

// Ok once every step is done. The first step that fails ends it: it stops
// when the catalogue failed; otherwise it goes on, the session having said
// what failed and that the later steps were not run. It runs under the
// rebuild mark (book/marked_rebuild.h), and once it has finished the mark
// no longer names the account, whatever cut-off run had left it there.
Outcome CompleteRebuild(Session& session);

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_BOOK_REBUILD_COMPLETE_REBUILD_H_
