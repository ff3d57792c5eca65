// Rebuilds the index files from scratch: the ghost, check, phone and deposit
// indices from the check file (menu choice 1), the ledger index from the
// ledger file (choice 4). Each index goes through its sort work file on the
// default drive: entries in file order into the work file, their keys sorted
// with the key sort, the work records copied in sorted order into index
// records 2 on, the index's own EOF pointer set in record 1 (its other bytes
// kept), and the work file deleted.
#ifndef CHECKBOOK_BOOK_REBUILD_INDEX_BUILDER_H_
#define CHECKBOOK_BOOK_REBUILD_INDEX_BUILDER_H_

#include "book/rebuild/session.h"
#include "foundation/flow.h"

namespace checkbook::rebuild {

// Both return ok when every index is written. Otherwise they stop when the
// catalogue failed (the program must end); else they go on, the session
// having said what failed and which files were and were not changed. Index
// entries past the new EOF pointer stay in the file, no longer reached.
Outcome BuildCheckIndices(Session& session);
Outcome BuildLedgerIndex(Session& session);

// Ok when none of the account's files is a sort work file. Otherwise (an
// account named IX on drives in the data folder) a rebuild would write over
// them and delete them: the session says which and that nothing was changed,
// and the result is the refusal. Both builders above refuse so first.
Status CheckWorkFilesApart(Session& session);

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_BOOK_REBUILD_INDEX_BUILDER_H_
