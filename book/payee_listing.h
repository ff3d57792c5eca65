// Report 6's figures: the entries of one payee, optionally of one ledger
// account, in record order, with their total.
#ifndef CHECKBOOK_BOOK_PAYEE_LISTING_H_
#define CHECKBOOK_BOOK_PAYEE_LISTING_H_

#include <string_view>
#include <vector>

#include "book/account_files.h"
#include "foundation/amount.h"
#include "foundation/check_file.h"

namespace checkbook {

struct PayeeListing {
  // Read in place from the AccountFiles the listing was built from; they
  // hold as long as those files live and are not loaded again.
  std::vector<CheckEntryView> entries;
  Amount total;
};

// The entries from kFirstListedEntry to `last_entry` whose payee begins with
// `payee` and, when `ledger_code` is not empty, whose ledger account begins
// with it. Payees match whatever their letters' case; the code's small
// letters find capitals. An empty payee matches every entry. Needs the check
// file loaded; `last_entry` within it.
PayeeListing BuildPayeeListing(const AccountFiles& files, int last_entry, std::string_view payee,
                               std::string_view ledger_code);
// The same over `entries` (a period's, say), in their order.
PayeeListing ListPayee(const std::vector<CheckEntryView>& entries, std::string_view payee,
                       std::string_view ledger_code);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_PAYEE_LISTING_H_
