// The account list of HELP.DAT (eight slots) and, with each account, the two
// EOF records that its check file and ledger file need in the catalogue.
#ifndef CHECKBOOK_KELBRIN_ACCOUNTS_H_
#define CHECKBOOK_KELBRIN_ACCOUNTS_H_

#include "kelbrin/session.h"

namespace checkbook::kelbrin {

// Shows the eight slots and adds or deletes an account by slot number until
// END or end.
//
// A name typed on an empty slot (upper-cased, cut or filled to 7 characters)
// looks up the EOF record of its check file (`C` and the 7 characters) and of
// its ledger file (`L`). One in use is said as "This account ALREADY EXISTS;
// you can't use it" for a moment (a key ends the moment and is taken), and
// the other name is still created. For a name not found, or found free, the
// first free EOF record of the first, then the second catalogue range is
// taken, or else the record after the second range, which then grows in
// records 6 and 12; it gets the name, end-of-file pointer 1 (check file) or
// 0, free pointer 0, bit 0 of its availability byte set (bits 1-7 kept), LRL
// 85 and date 000000. Then the slot takes the name and the flag "0". The EOF
// records are written before the slot, so that no slot ever names an account
// without them.
//
// Refused with one line, nothing written: a name whose files would be one of
// REBUILD's sort work files on some drive (account IX), a catalogue range
// that runs past the end of HELP.DAT, and an account whose EOF records cannot
// all be made (growing the second range is refused when it is not set, or
// the record after it lies within the first range, among records 1-13 or
// beyond 32767). A name that begins with another account's, or is the start
// of one, is said in one line and added.
//
// An empty (or all-blank) name, or a name typed on a slot in use, asks
// "Does this mean you want to kill this account"; Y or y blanks the slot's
// name, its flag kept, then frees both EOF records of the slot's account
// (availability bit 0 cleared, the name kept). A range past the end of
// HELP.DAT refuses it as above.
Outcome EditAccountList(Session& s);

}  // namespace checkbook::kelbrin

#endif  // CHECKBOOK_KELBRIN_ACCOUNTS_H_
