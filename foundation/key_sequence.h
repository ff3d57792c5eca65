// The escape sequences that terminals send for cursor, editing and function
// keys: ESC [ ... (CSI) and ESC O ... (SS3) as xterm, the VT220, rxvt and the
// Linux console write them. Modifiers (ESC [ 1 ; 5 A for Ctrl-Up) are read
// as the plain key.
#ifndef CHECKBOOK_FOUNDATION_KEY_SEQUENCE_H_
#define CHECKBOOK_FOUNDATION_KEY_SEQUENCE_H_

#include <string>
#include <string_view>

#include "foundation/platform.h"

namespace checkbook {

// Whether `after_esc`, the bytes after an ESC, is a whole sequence already:
// "[" or "O" then a final byte (0x40-0x7E), with "[[" taking one byte more.
bool SequenceComplete(std::string_view after_esc);

// The key a whole sequence stands for; kNone for one that is no key of the
// table (it still reads as one ESC).
NavKey DecodeKeySequence(std::string_view after_esc);

// The bytes an xterm sends for `key`, ESC included; for scripts and tests.
std::string KeySequence(NavKey key);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_KEY_SEQUENCE_H_
