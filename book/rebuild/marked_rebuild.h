// Every rebuild operation that writes runs under the rebuild mark: the
// account is put into the mark before the first write and taken out after the
// last, so that a run cut off in between is said by every program at its
// start-up until a complete rebuild of the account has finished.
// CompleteRebuild runs so by itself; a program that runs one step alone
// (index_builder.h, ledger_chains.h, balances.h, eof_pointers.h), as
// REBUILD's menu does, runs it through RunUnderRebuildMark.
#ifndef CHECKBOOK_BOOK_REBUILD_MARKED_REBUILD_H_
#define CHECKBOOK_BOOK_REBUILD_MARKED_REBUILD_H_

#include "book/rebuild/session.h"
#include "foundation/flow.h"

namespace checkbook::rebuild {

enum class MarkedRun {
  kPart,      // one step (REBUILD's choices 1 to 4 and 6)
  kComplete,  // the complete rebuild: once it finishes, the account is sound again
};

// Runs `operation` with the session's account in the mark. When the mark
// cannot be written the operation does not run: the session says so and that
// nothing was changed. Afterwards the account is taken out of the mark, unless
// an earlier run of it had left it there and this is not a complete rebuild
// that finished: the files are then still part old, part new. A mark that
// cannot be taken out is said too; the operation's own outcome comes first.
Outcome RunUnderRebuildMark(Session& session, MarkedRun run, Outcome (*operation)(Session&));

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_BOOK_REBUILD_MARKED_REBUILD_H_
