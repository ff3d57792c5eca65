// A bank's CSV export and its rules file as a user may give them, whatever
// they hold: the rules, the book's payee rules and the rows are read or
// refused with a message that names where, never more; every row read has a
// day that exists and UTF-8 text. Then `checkbook import csv` of them into
// the test book (a dry run, then for real) leaves a book that verify finds
// whole, and the same export again adds nothing.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "book/date.h"
#include "book/store_testing.h"
#include "exchange/bank_csv.h"
#include "exchange/bank_rules.h"
#include "exchange/data_command.h"
#include "foundation/cp437.h"

namespace checkbook::exchange {
namespace {

[[noreturn]] void Broke(const std::string& what) {
  std::fprintf(stderr, "bank: %s\n", what.c_str());
  std::abort();
}

void ImportWhole(const std::string& rules_text, const std::string& rows) {
  FakePlatform fake;
  fake.clock.set_today(kBookToday);
  if (!RegisterBook().Write(fake.files).ok()) Broke("the test book");
  fake.files.SetOutside("/data/bank.csv", rows);
  fake.files.SetOutside("/data/bank.csv.rules", rules_text);
  std::string out, err;
  const auto run = [&](std::vector<std::string> args) {
    out.clear();
    err.clear();
    return DataCommand(fake.platform, Inputs{}, args, &out, &err);
  };
  const std::vector<std::string> import = {"import", "csv", "/data/bank.csv", "--ledger", "7000"};
  std::vector<std::string> dry = import;
  dry.push_back("--dry-run");
  const int tried = run(dry);
  if (tried != 0 && err.find("NOTHING WAS CHANGED.") == std::string::npos) {
    Broke("a refusal that does not say nothing changed: " + err);
  }
  const int status = run(import);
  if (status != tried) Broke("the dry run and the import disagree: " + err);
  if (status != 0) return;
  if (run({"verify"}) != 0) Broke("verify after the import: " + out);
  if (run(import) != 0) Broke("the second import is refused: " + err);
  if (out.find("0 ENTRIES ADDED") == std::string::npos) Broke("the second import adds: " + out);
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
  ImportWhole(rules_text, rows);
}

}  // namespace
}  // namespace checkbook::exchange

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkbook::exchange::Check(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
