// Report 7's figures: the entries of one customer account number in record
// order, their income (the deposits), their expense (every other kind) and
// the income less the expense.
#ifndef CHECKBOOK_BOOK_CUSTOMER_LISTING_H_
#define CHECKBOOK_BOOK_CUSTOMER_LISTING_H_

#include <string_view>
#include <vector>

#include "book/account_files.h"
#include "foundation/amount.h"
#include "foundation/check_file.h"

namespace checkbook {

struct CustomerListing {
  // Read in place from the AccountFiles the listing was built from; they
  // hold as long as those files live and are not loaded again.
  std::vector<CheckEntryView> entries;
  Amount income, expense, total;
};

// The entries from kFirstListedEntry to `last_entry` whose 6-character
// account number ends with `account`, compared as typed (an empty one
// matches every entry, one of 7 characters or more none). Needs the check
// file loaded; `last_entry` within it.
CustomerListing BuildCustomerListing(const AccountFiles& files, int last_entry,
                                     std::string_view account);
// The same over `entries` (a period's, say), in their order.
CustomerListing ListCustomer(const std::vector<CheckEntryView>& entries, std::string_view account);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_CUSTOMER_LISTING_H_
