// A fresh book: the HELP.DAT of a new data directory.
#ifndef CHECKBOOK_FOUNDATION_FRESH_BOOK_H_
#define CHECKBOOK_FOUNDATION_FRESH_BOOK_H_

#include <string_view>

#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

// The suite's own title lines and version for a fresh book.
extern const char* const kSuiteTitles[3];
extern const char kSuiteVersion[];

// Writes a fresh HELP.DAT: title lines, version, `today`, clear-screen code
// ESC [ 2 J, backspace 8, catalogue ranges 22-42 and 58-62 with free, unnamed
// EOF records, eight empty account slots, drives A, A, A. Refuses, changing
// nothing, where a HELP.DAT exists. Written aside and renamed into place, so a
// failed write leaves no half book.
Status WriteFreshHelpFile(Files& files, std::string_view today);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_FRESH_BOOK_H_
