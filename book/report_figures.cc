/*
 * Sorts a period's entries by ledger code in one pass at construction; the lookups afterwards only
 * read that map. The amount helpers drop the status of Add and Subtract, so a sum that fails does
 * not stop the report.
 */
#include "book/report_figures.h"

namespace checkbook {

void AddAmount(Amount* sum, const Amount& term) { (void)sum->Add(term); }

void SubtractAmount(Amount* sum, const Amount& term) { (void)sum->Subtract(term); }

std::string Capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

PeriodLedger::PeriodLedger(const std::vector<CheckEntryView>& entries) {
  for (CheckEntryView e : entries) {
    Posted& p = by_code_[std::string(e.ledger_account())];
    p.entries.push_back(e);
    AddAmount(&p.total, e.amount());
  }
}

const std::vector<CheckEntryView>& PeriodLedger::Of(std::string_view code) const {
  // One shared empty list, so that a code without entries can still be answered by reference.
  static const std::vector<CheckEntryView> none;
  auto it = by_code_.find(code);
  return it == by_code_.end() ? none : it->second.entries;
}

Amount PeriodLedger::Total(std::string_view code) const {
  auto it = by_code_.find(code);
  return it == by_code_.end() ? Amount() : it->second.total;
}

}  // namespace checkbook
