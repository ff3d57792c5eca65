// What the figures of every report share: the line of a ledger account with
// an amount, how a report total is taken, and how text typed meets the text
// of a record.
#ifndef CHECKBOOK_BOOK_REPORT_FIGURES_H_
#define CHECKBOOK_BOOK_REPORT_FIGURES_H_

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/amount.h"
#include "foundation/check_file.h"

namespace checkbook {

// The reports that scan the check file begin after the header and the
// balance-forward entry.
constexpr int kFirstListedEntry = 3;

// A ledger account's name (the whole 20-character field) and an amount.
struct AccountLine {
  std::string name;
  Amount amount;
  bool operator==(const AccountLine&) const = default;
};

// `*sum` plus (minus) `term`, as every report total is taken: term by term,
// each sum rounded once to MBF's 56 bits. A sum past MBF's range keeps its
// last value, already far past every amount field: only a damaged book's
// amounts come near 2^127.
void AddAmount(Amount* sum, const Amount& term);
void SubtractAmount(Amount* sum, const Amount& term);

// The letters a to z as capitals; every other byte as it is.
std::string Capitals(std::string_view text);

// A period's entries by the ledger code they post to, all four bytes
// compared as REBUILD chains them: each code's entries in their order, and
// their plain sum (no sign for the kind, ghost entries included), as a
// ledger total is taken. Holds views into the entries' records, which must
// outlive it.
class PeriodLedger {
 public:
  explicit PeriodLedger(const std::vector<CheckEntryView>& entries);
  // None for a code no entry posts to.
  const std::vector<CheckEntryView>& Of(std::string_view code) const;
  Amount Total(std::string_view code) const;

 private:
  struct Posted {
    std::vector<CheckEntryView> entries;
    Amount total;
  };
  std::map<std::string, Posted, std::less<>> by_code_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_REPORT_FIGURES_H_
