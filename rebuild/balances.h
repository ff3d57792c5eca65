// Menu choice 3: the account balance and the reconcile balance of the check
// file's header record, recomputed from its entries, with the HELP file's
// current date as the date of both.
#ifndef CHECKBOOK_REBUILD_BALANCES_H_
#define CHECKBOOK_REBUILD_BALANCES_H_

#include <string>

#include "foundation/status.h"
#include "rebuild/session.h"

namespace checkbook::rebuild {

struct Balances {
  double account = 0;    // the signed sum of every entry but the ghosts
  double reconcile = 0;  // the same over the reconciled entries
};

// Adds entry `record` (a check-file entry) into `*b`, in double precision:
// ghosts are skipped, C, W, S and P count negative, everything else positive.
// Returns false for a ghost entry, which the progress line does not show.
bool AddEntry(const std::string& record, Balances* b);

// Returns ok once the header record holds the new balances. Otherwise, when
// session.ended() the catalogue failed and the program must end; else the
// screen says what failed; the header record then keeps its old balances
// (a check file without a header record is refused, nothing written).
Status CalculateBalances(Session& session);

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_REBUILD_BALANCES_H_
