// Rebuilds the index files from scratch: the ghost, check, phone and deposit
// indices from the check file (menu choice 1), the ledger index from the
// ledger file (choice 4). Each index goes through its sort work file on the
// default drive: entries in file order into the work file, their keys sorted
// with the key sort, the work records copied in sorted order into index
// records 2 on, the index's own EOF pointer set in record 1 (its other bytes
// kept), and the work file deleted.
#ifndef CHECKBOOK_REBUILD_INDEX_BUILDER_H_
#define CHECKBOOK_REBUILD_INDEX_BUILDER_H_

#include "foundation/status.h"
#include "rebuild/session.h"

namespace checkbook::rebuild {

// Both return ok when every index is written. Otherwise, when
// session.ended() the catalogue failed and the program must end; else the
// screen says what failed and which files were and were not changed. Index
// entries past the new EOF pointer stay in the file, no longer reached.
Status BuildCheckIndices(Session& session);
Status BuildLedgerIndex(Session& session);

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_REBUILD_INDEX_BUILDER_H_
