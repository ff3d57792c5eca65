// The end-of-file file editor and the catalogue reset: the repair tools for
// the EOF records of HELP.DAT.
#ifndef CHECKBOOK_KELBRIN_EOF_EDITOR_H_
#define CHECKBOOK_KELBRIN_EOF_EDITOR_H_

#include "kelbrin/session.h"

namespace checkbook::kelbrin {

// Walks every EOF record of the first, then the second catalogue range (a
// second range whose first record is 0 is skipped) and shows each on an entry
// screen where any of its eight fields can be changed. END or end moves on,
// writing the record when a line was changed; "[" ends the editor and drops
// the record on screen. Only the changed record's own field bytes are
// written. A pointer or LRL that does not fit a 2-byte integer is refused and
// said on the entry screen. A range that points past the end of HELP.DAT
// stops there.
Outcome EditEofRecords(Session& s);

// Puts the catalogue ranges back to their standard places at once: "R22" in
// record 23, ranges 22-42 and 58-62 in record 12 and the second range's copy
// in record 6. No other byte changes.
Outcome ResetCatalogue(Session& s);

}  // namespace checkbook::kelbrin

#endif  // CHECKBOOK_KELBRIN_EOF_EDITOR_H_
