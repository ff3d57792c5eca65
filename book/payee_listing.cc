/*
 * Filters check entries by the beginnings of the payee and of the ledger code, adding up the
 * amounts in the same pass. BuildPayeeListing collects the views by record number and leaves the
 * matching to ListPayee, which also serves callers that already hold a list.
 */
#include "book/payee_listing.h"

#include <string>

#include "book/report_figures.h"

namespace checkbook {

PayeeListing BuildPayeeListing(const AccountFiles& files, int last_entry, std::string_view payee,
                               std::string_view ledger_code) {
  std::vector<CheckEntryView> entries;
  for (int i = kFirstListedEntry; i <= last_entry; ++i) entries.push_back(files.entry(i));
  return ListPayee(entries, payee, ledger_code);
}

PayeeListing ListPayee(const std::vector<CheckEntryView>& entries, std::string_view payee,
                       std::string_view ledger_code) {
  const std::string wanted = Capitals(payee), code = Capitals(ledger_code);
  PayeeListing listing;
  for (const CheckEntryView e : entries) {
    // A payee shorter than the text asked for differs in length and so fails; an empty text
    // compares zero characters and matches.
    if (Capitals(e.payee()).compare(0, wanted.size(), wanted) != 0) continue;
    // Only the code asked for was put in capitals; the stored account is compared as it stands.
    if (!code.empty() && e.ledger_account().compare(0, code.size(), code) != 0) continue;
    AddAmount(&listing.total, e.amount());
    listing.entries.push_back(e);
  }
  return listing;
}

}  // namespace checkbook
