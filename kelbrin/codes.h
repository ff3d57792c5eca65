// The terminal's clear-screen code (up to four bytes) and backspace code in
// HELP.DAT record 7, with which every program clears the screen and blinks
// its cursor.
#ifndef CHECKBOOK_KELBRIN_CODES_H_
#define CHECKBOOK_KELBRIN_CODES_H_

#include "kelbrin/session.h"

namespace checkbook::kelbrin {

// Shows both codes as decimal byte values (a stored length above 4 as 0,
// with no codes) and edits them until E or e. From each showing on, KELBRIN
// itself clears the screen and blinks with the codes shown. C or c asks for
// a length of 1 to 4 and then each byte, B or b for the backspace byte (an
// empty answer keeps it); a length or a byte out of range is asked again.
// Each change is written at once and changes only its own bytes.
Outcome EditCodes(Session& s);

}  // namespace checkbook::kelbrin

#endif  // CHECKBOOK_KELBRIN_CODES_H_
