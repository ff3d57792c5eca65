// The end-of-file file listing: every EOF record of both catalogue ranges on
// the screen, 14 lines to a page, or on the printer.
#ifndef CHECKBOOK_KELBRIN_EOF_LISTING_H_
#define CHECKBOOK_KELBRIN_EOF_LISTING_H_

#include "kelbrin/session.h"

namespace checkbook::kelbrin {

// The heading of the listing, on the screen and the printer.
extern const char kListingHeading[];

// Asks for the screen or the printer and lists the EOF records with their
// pointers, LRL and modification date (and, on the screen, availability).
// Lists nothing when the first range ends below record 22. On the screen it
// pauses at each page end and once more at the end; "[" typed at a pause ends
// the listing after one more line. On the printer, 61 entries go to a page
// and the listing ends with the page eject byte 140. A failing printer is
// said on the screen, which then waits for a key. Reads only.
Outcome ListEofRecords(Session& s);

}  // namespace checkbook::kelbrin

#endif  // CHECKBOOK_KELBRIN_EOF_LISTING_H_
