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
// fills the slot with the flag "0", then looks up the EOF record of its check
// file (`C` and the 7 characters) and of its ledger file (`L`). One in use is
// said as "This account ALREADY EXISTS; you can't use it" for a moment (a key
// ends the moment and is taken), and the other name is still created. For a
// name not found, or found free, the first free EOF record of the first, then
// the second catalogue range is taken, or else the record after the second
// range, which then grows in records 12 and 6; it gets the name, end-of-file
// pointer 1 (check file) or 0, free pointer 0, bit 0 of its availability
// byte set (bits 1-7 kept), LRL 85 and date 000000. Growing is refused, with
// a message, when the second range is not set or the record after it lies
// within the first range, among records 1-13 or beyond 32767.
//
// An empty (or all-blank) name, or a name typed on a slot in use, asks
// "Does this mean you want to kill this account"; Y or y frees both EOF
// records of the slot's account (availability bit 0 cleared, the name kept)
// and blanks the slot's name, its flag kept.
Result EditAccountList(Session& s);

}  // namespace checkbook::kelbrin

#endif  // CHECKBOOK_KELBRIN_ACCOUNTS_H_
