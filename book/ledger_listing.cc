/*
 * Finds ledger accounts through the index and builds the listing of their transactions. A typed
 * code leads to an index record, that to a ledger record, and that to a listing; the full walk
 * takes the index records in turn instead. In both, a null `period` selects the stored chain and
 * total, and any other takes entries and sum from the period.
 */
#include "book/ledger_listing.h"

#include <algorithm>

#include "book/report_figures.h"

namespace checkbook {

namespace {

// The first L characters of `code` against `wanted` (L its length).
int ComparePrefix(std::string_view code, std::string_view wanted) {
  // "1000" against "1" is cut to "1" and matches. "1000" against "10000" cannot be cut to equal
  // length, so it counts as smaller.
  std::string_view head = code.substr(0, wanted.size());
  size_t n = std::min(head.size(), wanted.size());
  for (size_t i = 0; i < n; ++i) {
    auto a = static_cast<unsigned char>(head[i]), b = static_cast<unsigned char>(wanted[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (head.size() == wanted.size()) return 0;
  return head.size() < wanted.size() ? -1 : 1;
}

}  // namespace

int FindLedgerCode(const std::vector<IndexEntry>& index, std::string_view wanted) {
  const int pointer = static_cast<int>(index.size()) + 1;
  if (pointer < 2) return 0;
  auto order = [&](int record) {
    return ComparePrefix(index[static_cast<size_t>(record - 2)].key(), wanted);
  };
  const int limit = pointer;
  // `high` starts one past the last record. Seven codes fill records 2 to 8, so the first probe is
  // (2 + 9) / 2 = 5.
  int low = 2, high = pointer + 1, mid = high;
  for (;;) {
    high = mid;
    mid = (low + high) / 2;
    for (;;) {
      if (low == high) return order(mid) == 0 ? mid : 0;
      int o = order(mid);
      if (o == 0) return mid;
      if (o > 0) break;  // look below mid
      low = mid + 1;
      mid = (low + high) / 2;
      // Keeps the probe inside the index. Looking for "5000" among the seven codes of the test
      // probes 5, 7 and 8, then reaches 9, which has no entry to read.
      if (mid > limit) return 0;
    }
  }
}

LedgerListing BuildLedgerListing(const AccountFiles& files, const LedgerRecord& account) {
  LedgerListing listing{account.code(), account.name(), {}, 0, account.total()};
  const std::vector<int> chain = files.Chain(account.ledger_pointer(), &listing.chain_broken_at);
  listing.entries.reserve(chain.size());
  for (int n : chain) listing.entries.push_back(files.entry(n));
  return listing;
}

LedgerListing BuildPeriodListing(const LedgerRecord& account, const PeriodLedger& period) {
  // The period's entries are copied in reverse to put the newest first. No links are followed, so
  // the listing never reports a broken chain.
  const std::vector<CheckEntryView>& posted = period.Of(account.code());
  return {account.code(),
          account.name(),
          {posted.rbegin(), posted.rend()},
          0,
          period.Total(account.code())};
}

std::optional<LedgerListing> FindLedgerListing(const AccountFiles& files,
                                               std::string_view typed_code,
                                               const PeriodLedger* period) {
  const int found = FindLedgerCode(files.index_entries(), Capitals(typed_code));
  if (!found) return std::nullopt;
  const LedgerRecord* account = files.IndexedLedger(found);
  if (!account) return LedgerListing{};
  return period ? BuildPeriodListing(*account, *period) : BuildLedgerListing(files, *account);
}

bool ForEachLedgerListing(const AccountFiles& files,
                          const std::function<bool(const LedgerListing&)>& each,
                          const PeriodLedger* period) {
  for (int i = 2; i <= files.index_end(); ++i) {
    const LedgerRecord* account = files.IndexedLedger(i);
    if (!account) continue;
    // The listing lasts for one turn of the loop, so `each` must copy whatever it wants to keep.
    const LedgerListing listing =
        period ? BuildPeriodListing(*account, *period) : BuildLedgerListing(files, *account);
    if (!listing.entries.empty() && !each(listing)) return false;
  }
  return true;
}

}  // namespace checkbook
