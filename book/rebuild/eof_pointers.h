// Menu choice 6: the check file and the ledger file measured, and the number
// of whole records each holds (the check file's header record included)
// stored as its end-of-file pointer in the catalogue, stamped with the HELP
// file's current date.
#ifndef CHECKBOOK_BOOK_REBUILD_EOF_POINTERS_H_
#define CHECKBOOK_BOOK_REBUILD_EOF_POINTERS_H_

#include "book/rebuild/session.h"
#include "foundation/flow.h"

namespace checkbook::rebuild {

// Returns ok once both pointers are stored. Otherwise it stops when the
// catalogue failed (the program must end); else it goes on, the session having
// said what failed and which pointer was, may have been and was not stored.
// A missing file counts 0 records and is not created; a file of more than
// 32767 records, more than a pointer can name, is refused with a message and
// its pointer left as it was.
Outcome ResetEofPointers(Session& session);

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_BOOK_REBUILD_EOF_POINTERS_H_
