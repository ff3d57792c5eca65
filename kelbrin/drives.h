// The three drive letters of HELP.DAT record 6: the drives of the check file,
// of the ledger and index files, and of the old checks file.
#ifndef CHECKBOOK_KELBRIN_DRIVES_H_
#define CHECKBOOK_KELBRIN_DRIVES_H_

#include "kelbrin/session.h"

namespace checkbook::kelbrin {

// Shows each stored letter and asks for a new one; "ANY ERRORS" answered
// exactly Y asks all three again, dropping the answers. Otherwise the first
// character of each answer is stored as typed (neither checked nor
// upper-cased); an empty answer keeps the stored letter.
Outcome EditDrives(Session& s);

}  // namespace checkbook::kelbrin

#endif  // CHECKBOOK_KELBRIN_DRIVES_H_
