/*
 * Picks the entries whose customer account number ends with the typed text and adds them up as
 * income and expense, from a range of records or from a list already made.
 */
#include "book/customer_listing.h"

#include "book/report_figures.h"

namespace checkbook {

CustomerListing BuildCustomerListing(const AccountFiles& files, int last_entry,
                                     std::string_view account) {
  std::vector<CheckEntryView> entries;
  for (int i = kFirstListedEntry; i <= last_entry; ++i) entries.push_back(files.entry(i));
  return ListCustomer(entries, account);
}

CustomerListing ListCustomer(const std::vector<CheckEntryView>& entries, std::string_view account) {
  CustomerListing listing;
  for (const CheckEntryView e : entries) {
    const std::string_view number = e.account();
    // The length is compared first because the subtraction below is unsigned and would wrap. "123"
    // matches "   123" but not "123   ", whose end is blank.
    if (account.size() > number.size() ||
        number.compare(number.size() - account.size(), account.size(), account) != 0) {
      continue;
    }
    AddAmount(e.kind_letter() == kDepositKind ? &listing.income : &listing.expense, e.amount());
    listing.entries.push_back(e);
  }
  listing.total = listing.income;
  SubtractAmount(&listing.total, listing.expense);
  return listing;
}

}  // namespace checkbook
