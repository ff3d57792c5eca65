// The demo book: a ready book for a first look at the suite. The account HOME
// is current and initialized, with income, expense, deduction and capital
// accounts, expense groups, and a year of checks, deposits, withdrawals,
// phone payments, a service charge and a ghost entry, the older months
// reconciled; REBUILD's complete rebuild has then made its indices, chains,
// totals and balances.
#ifndef CHECKBOOK_CHECKBOOK_DEMO_BOOK_H_
#define CHECKBOOK_CHECKBOOK_DEMO_BOOK_H_

#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook::checks {

// Writes the demo book into the data directory, dated up to today. Refuses,
// changing nothing, where a HELP.DAT exists.
Status WriteDemoBook(Platform& platform);

}  // namespace checkbook::checks

#endif  // CHECKBOOK_CHECKBOOK_DEMO_BOOK_H_
