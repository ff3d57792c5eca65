// The transactions of ledger accounts, the figures of reports 2 and 3 and of
// the income statement's capital items: an account's ledger chain newest
// first with its stored total, for one account found by its code or for
// every account in code order.
//
// A listing's entries are read in place from the AccountFiles it was built
// from, and hold as long as those files live and are not loaded again.
#ifndef CHECKBOOK_BOOK_LEDGER_LISTING_H_
#define CHECKBOOK_BOOK_LEDGER_LISTING_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/account_files.h"
#include "book/report_figures.h"
#include "foundation/amount.h"
#include "foundation/check_file.h"
#include "foundation/index_file.h"
#include "foundation/ledger_file.h"

namespace checkbook {

// One ledger account's transactions.
struct LedgerListing {
  std::string code, name;               // the whole fields of the ledger record
  std::vector<CheckEntryView> entries;  // its chain, newest first; none without entries
  // The entry the chain came back to, where the listing stops: the account
  // needs REBUILD. 0 for a chain that ends.
  int chain_broken_at = 0;
  Amount total;  // as stored in the ledger record, never added up here
};

// The binary search of the ledger index on the first L characters of each
// code, L the length of `wanted`; where one text is a prefix of the other the
// shorter is the smaller, bytes compare unsigned. index[i] is index record
// i + 2. Returns the index record found, or 0. A shorter text finds the first
// code beginning with it that the search probes.
int FindLedgerCode(const std::vector<IndexEntry>& index, std::string_view wanted);

// The listing of `account`, a ledger record of `files`. Needs the check file
// loaded.
LedgerListing BuildLedgerListing(const AccountFiles& files, const LedgerRecord& account);

// The listing of `account` over a period: the period's entries posted to its
// code, newest first, and their sum as its total.
LedgerListing BuildPeriodListing(const LedgerRecord& account, const PeriodLedger& period);

// Report 2: the account of the code typed, found as FindLedgerCode finds it
// once its small letters are capitals; none when the index holds no such
// code. An index entry naming a record the ledger file lacks gives a listing
// without entries. Needs the index, the ledger file and the check file (not
// the check file with a `period`, whose entries the listing then holds).
std::optional<LedgerListing> FindLedgerListing(const AccountFiles& files,
                                               std::string_view typed_code,
                                               const PeriodLedger* period = nullptr);

// Report 3, one account at a time: `each` is given the listing of every
// account of the index that has entries, in code order, as soon as it is
// built, while its entries are still at hand; it returns false to stop. An
// account without entries, or one the ledger file lacks, is left out. False
// when `each` stopped. Needs the index, the ledger file and the check file
// (with a `period` as for FindLedgerListing).
bool ForEachLedgerListing(const AccountFiles& files,
                          const std::function<bool(const LedgerListing&)>& each,
                          const PeriodLedger* period = nullptr);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_LEDGER_LISTING_H_
