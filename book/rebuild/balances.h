// Menu choice 3: the account balance and the reconcile balance of the check
// file's header record, recomputed from its entries, with the HELP file's
// current date as the date of both.
#ifndef CHECKBOOK_BOOK_REBUILD_BALANCES_H_
#define CHECKBOOK_BOOK_REBUILD_BALANCES_H_

#include "book/rebuild/session.h"
#include "foundation/amount.h"
#include "foundation/check_file.h"
#include "foundation/flow.h"

namespace checkbook::rebuild {

struct Balances {
  Amount account;    // the signed sum of every entry but the ghosts
  Amount reconcile;  // the same over the reconciled entries
  bool fits = true;  // false once a sum left MBF's range
};

// Adds `entry` into `*b`, each sum rounded once to MBF's 56 bits: ghosts are
// skipped, C, W, S and P count negative, everything else positive. Returns
// false for a ghost entry, which the progress line does not show.
bool AddEntry(CheckEntryView entry, Balances* b);

// Returns ok once the header record holds the new balances. Otherwise it
// stops when the catalogue failed (the program must end); else it goes on,
// the session having said what failed; the header record then keeps its old
// balances (a check file without a header record is refused, nothing written).
Outcome CalculateBalances(Session& session);

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_BOOK_REBUILD_BALANCES_H_
