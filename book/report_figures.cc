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

}  // namespace checkbook
