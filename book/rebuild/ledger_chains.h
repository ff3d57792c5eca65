// Menu choice 2: every ledger chain and ledger total rebuilt from the check
// file. For each ledger record the entries whose Ledger Account equals its
// code in all four bytes are linked from the newest to the oldest (the chain
// link of the oldest is 0), the ledger pointer names the newest (0 for none),
// and the ledger total is the plain sum of their Amounts in record order, no
// sign for the kind, ghost entries included. Entries that name no ledger code
// are not written, so they keep their old links.
#ifndef CHECKBOOK_BOOK_REBUILD_LEDGER_CHAINS_H_
#define CHECKBOOK_BOOK_REBUILD_LEDGER_CHAINS_H_

#include <string>
#include <vector>

#include "book/rebuild/session.h"
#include "foundation/flow.h"
#include "foundation/status.h"

namespace checkbook::rebuild {

// The chains over records already in memory: the one place that says how an
// account's entries are chained, for REBUILD and for every book a test or a
// program builds. `ledger` holds ledger records
// from record 1, `entries` check-file entries from record 2; both are
// rewritten in place. `*posted[i]` tells whether entry i (record i + 2) is to
// be written back: it is on a chain, and its link changed (an entry whose
// bytes stay as they were need not be written). InvalidArgument, changing
// nothing, when a ledger total is too large for the ledger file.
Status LinkChains(std::string* ledger, std::string* entries, std::vector<bool>* posted);

// Returns ok once the chains, pointers and totals are written. Otherwise it
// stops when the catalogue failed (the program must end); else it goes on,
// the session having said what failed and what was and was not changed.
Outcome SetLedgerPointers(Session& session);

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_BOOK_REBUILD_LEDGER_CHAINS_H_
