// A bank's CSV export and its rules file as a user may give them, whatever
// they hold: the rules, the book's payee rules and the rows are read or
// refused with a message that names where, never more; every row read has a
// day that exists and UTF-8 text.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "book/date.h"
#include "exchange/bank_csv.h"
#include "exchange/bank_rules.h"
#include "foundation/cp437.h"

namespace checkbook::exchange {
namespace {

[[noreturn]] void Broke(const std::string& what) {
  std::fprintf(stderr, "bank: %s\n", what.c_str());
  std::abort();
}

void Check(const std::string& in) {
  // Rules, then a NUL, then the rows.
  const size_t cut = in.find('\0');
  const std::string rules_text = in.substr(0, cut);
  const std::string rows = cut == std::string::npos ? "" : in.substr(cut + 1);
  PayeeRules payee_rules;
  Status p = ParsePayeeRules(rules_text, "checkbook.rules", &payee_rules);
  if (!p.ok() && p.message().empty()) Broke("a refusal of payee rules says nothing");
  CsvRules rules;
  Status s = ParseCsvRules(rules_text, "bank.csv.rules", &rules);
  if (!s.ok()) {
    if (s.message().find("bank.csv.rules") == std::string::npos) {
      Broke("a refusal of a rules file does not name it: " + s.message());
    }
    return;
  }
  Statement statement;
  std::vector<int> lines;
  s = ReadBankCsv(rows, rules, "bank", "bank.csv", &statement, &lines);
  if (!s.ok()) return;
  if (lines.size() != statement.transactions.size()) Broke("a row without its line");
  for (const BankTransaction& t : statement.transactions) {
    if (!Date::FromYmd(t.year, t.month, t.day)) Broke("a row's day does not exist");
    for (const std::string* text : {&t.payee, &t.memo}) {
      char32_t cp = 0;
      for (size_t at = 0, n = 0; at < text->size(); at += n) {
        n = DecodeUtf8(std::string_view(*text).substr(at), &cp);
        if (n == 0) Broke("a row's text is not UTF-8");
      }
    }
    (void)Placed(&payee_rules, t);
  }
}

}  // namespace
}  // namespace checkbook::exchange

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkbook::exchange::Check(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
