// `checkbook accounts`: the book's accounts, one line each, under a header:
//   ACCOUNT  CURRENT  INITIALIZED  ENTRIES      BALANCE   RECONCILED  LAST ENTRY
//   HOME     *        yes               18      2755.00      2951.70  1987-07-03
//   WORK              no                 -            -            -  -
// the current account marked *, the balances as the check file's header keeps
// them (REBUILD's), the date of the latest entry. An account whose files
// cannot be read has the reason after its name instead of the figures. It
// changes nothing.
#ifndef CHECKBOOK_EXCHANGE_ACCOUNTS_H_
#define CHECKBOOK_EXCHANGE_ACCOUNTS_H_

#include <string>

#include "book/journal.h"
#include "foundation/output.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook::exchange {

// Fails (one line) only when HELP.DAT cannot be read.
Status ListAccounts(BookFiles& files, std::string* out);

// `checkbook export journal --all-accounts`: every initialized account of the
// book in one journal (WriteBookJournal, exchange/journal.h) on `out`, read
// under the book's shared lock. Fails (one line, nothing written) when
// HELP.DAT or an initialized account cannot be read, or none is
// initialized.
Status AllAccountsJournal(Platform& platform, Output& out);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_ACCOUNTS_H_
