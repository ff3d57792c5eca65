// The register as a view: its entries in record order or in date order, and
// narrowed by a filter the user types. A filter answer is one of
//   O or ?                  the outstanding entries (not reconciled, no ghost)
//   #CODE                   a ledger code, of the entry or of any of its parts
//   AMOUNT, LOW-HIGH        an amount or a range of amounts, without a sign
//                           (a split entry's total); $ in front makes a
//                           number that could be a date an amount
//   DATE, FROM-TO           a day or a range of days, each as a date field
//                           takes it; a side left out leaves the range open
//   anything else           a part of the payee or of a description
// A split entry stays one item in every view.
#ifndef CHECKBOOK_REGISTER_VIEW_FILTER_H_
#define CHECKBOOK_REGISTER_VIEW_FILTER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "book/account_records.h"
#include "book/date.h"
#include "book/split_entry.h"
#include "foundation/amount.h"
#include "foundation/status.h"

namespace checkbook::check_register {

enum class ViewOrder { kRecord, kDate };

struct ViewFilter {
  enum class Kind { kNone, kText, kLedger, kAmounts, kDates, kOutstanding };
  Kind kind = Kind::kNone;
  std::string answer;                   // trimmed, in capitals: what the screen says is shown
  std::string text;                     // kText, upper case
  std::string code;                     // kLedger, as the field holds it
  uint64_t low = 0, high = UINT64_MAX;  // kAmounts, in cents
  Date from, to{*Date::FromYmd(Date::kLastYear, 12, 31)};  // kDates

  bool active() const { return kind != Kind::kNone; }
};

// The filter an answer names, or InvalidArgument with the refusal to show
// (an empty answer, a range whose first end is after its second, ...).
Status ParseViewFilter(std::string_view answer, ViewFilter* filter);

bool Matches(const AccountRecords& records, EntrySpan span, const ViewFilter& filter);

// The entries as the view shows them. Date order is by the entry's date, then
// its record; the balance forward stays first, and a date field that names no
// day sorts before every day.
std::vector<EntrySpan> ViewEntries(const AccountRecords& records, ViewOrder order,
                                   const ViewFilter& filter);

// The tally with each entry's running balance (`after`, at its last record)
// as the entries run in `order`, every entry counted whatever a filter shows.
Tally ViewBalances(const AccountRecords& records, const Tally& tally, ViewOrder order);

// What the items `spans` add up to as they move the balance, ghosts left out.
Amount ViewTotal(const AccountRecords& records, const std::vector<EntrySpan>& spans);

// The item whose records hold `record`; else the one of the nearest record
// before it, else the first. 0 for an empty list.
int ViewIndex(const std::vector<EntrySpan>& spans, int record);

// The item at or before item `from` in the view (round from its end) that a
// find answer matches as FindEntry matches it; -1 when none does.
int FindInView(const AccountRecords& records, const std::vector<EntrySpan>& spans,
               std::string_view answer, int from);

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_VIEW_FILTER_H_
