// Menu choice 2: every ledger chain and ledger total rebuilt from the check
// file. For each ledger record the entries whose Ledger Account equals its
// code in all four bytes are linked from the newest to the oldest (the chain
// link of the oldest is 0), the ledger pointer names the newest (0 for none),
// and the ledger total is the plain sum of their Amounts in record order, no
// sign for the kind, ghost entries included. Entries that name no ledger code
// are not written, so they keep their old links.
#ifndef CHECKBOOK_REBUILD_LEDGER_CHAINS_H_
#define CHECKBOOK_REBUILD_LEDGER_CHAINS_H_

#include <string>
#include <vector>

#include "foundation/status.h"
#include "rebuild/session.h"

namespace checkbook::rebuild {

// The chains over records already in memory. `ledger` holds ledger records
// from record 1, `entries` check-file entries from record 2; both are
// rewritten in place. `*posted[i]` tells whether entry i (record i + 2) is on
// a chain, i.e. whether it is to be written back. InvalidArgument, changing
// nothing, when a ledger total is too large for the ledger file.
Status LinkChains(std::string* ledger, std::string* entries, std::vector<bool>* posted);

// Returns ok once the chains, pointers and totals are written. Otherwise,
// when session.ended() the catalogue failed and the program must end; else
// the screen says what failed and what was and was not changed.
Status SetLedgerPointers(Session& session);

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_REBUILD_LEDGER_CHAINS_H_
