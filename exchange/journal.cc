#include "exchange/journal.h"

#include "book/entry_rules.h"
#include "exchange/tables.h"
#include "foundation/cp437.h"
#include "foundation/text.h"

namespace checkbook::exchange {

namespace {

// Text for the journal: UTF-8, control bytes and `drop` as blanks, runs of
// blanks as one (two blanks end an account name there).
std::string Clean(std::string_view cp437, std::string_view drop = "") {
  std::string bytes = Printable(cp437);
  for (char& c : bytes) {
    if (drop.find(c) != std::string_view::npos) c = ' ';
  }
  std::string single;
  for (char c : Trim(bytes)) {
    if (c != ' ' || single.empty() || single.back() != ' ') single.push_back(c);
  }
  return Cp437ToUtf8(single);
}

// A part of an account name: no ":" (it separates the parts) nor ";".
std::string Part(std::string_view cp437) {
  std::string part = Clean(cp437, ":;()[]");
  return part.empty() ? "-" : part;
}

const char* Top(const LedgerRecord& account) {
  switch (account.Classify().ledger_class) {
    case LedgerClass::kIncome:
      return "Income";
    case LedgerClass::kDeduction:
      return "Deductions";
    case LedgerClass::kNeither:
      return "Other";
    case LedgerClass::kCapital:
    case LedgerClass::kUnratedCapital:
      return "Capital";
    case LedgerClass::kExpense:
      break;
  }
  return "Expenses";
}

std::string Posting(const std::string& account, const std::string& amount) {
  std::string line = "    " + account;
  const size_t column = 52;
  line += std::string(line.size() + 2 < column ? column - line.size() : 2, ' ');
  if (amount.size() < 10) line += std::string(10 - amount.size(), ' ');
  return line + amount + "\n";
}

std::string Negated(const std::string& cents) {
  if (cents == "0.00") return cents;
  return cents.starts_with('-') ? cents.substr(1) : "-" + cents;
}

// The transaction of entry `record`; every line begins with `lead`.
std::string Transaction(const AccountRecords& records, const StartupSettings& settings, int record,
                        const std::string& lead) {
  const CheckEntry& e = records.entry(record);
  std::string text = lead + IsoDate(e.date()) + (e.IsReconciled() ? " *" : "");
  const std::string number = Clean(e.check_number(), "()");
  if (!number.empty()) text += " (" + number + ")";
  const std::string payee = Clean(e.payee(), ";");
  text += " " + (payee.empty() ? std::string("(no payee)") : payee) + "\n";
  const std::string memo = Clean(e.description()), customer = Clean(e.account());
  if (!memo.empty()) text += lead + "    ; " + memo + "\n";
  if (!customer.empty()) text += lead + "    ; customer: " + customer + "\n";
  std::string account;
  if (int r = FindLedger(records, e.ledger_account())) {
    account = JournalAccount(records.ledger[static_cast<size_t>(r - 1)]);
  } else if (Trim(e.ledger_account()).empty()) {
    account = record == 2 ? "Equity:Balance Forward" : "Unassigned:No Code";
  } else {
    account = "Unassigned:" + Part(e.ledger_account());
  }
  // What the balance gains, the ledger account gives. A ghost entry is a
  // check written ahead: shown as one, though no balance counts it.
  const Amount amount = EntryAmount(e);
  const std::string gain = CentsText(e.IsGhost() ? -amount : SignedAmount(e));
  text += lead + Posting(account, Negated(gain));
  text += lead + Posting(CheckingAccount(settings), gain);
  return text;
}

}  // namespace

std::string JournalAccount(const LedgerRecord& account) {
  return std::string(Top(account)) + ":" + Part(account.class_code()) + ":" + Part(account.code()) +
         " " + Part(account.name());
}

std::string CheckingAccount(const StartupSettings& settings) {
  return "Assets:Checking:" + Part(settings.account);
}

std::string Journal(const AccountRecords& records, const StartupSettings& settings) {
  std::string out = "; The register of account " + Clean(settings.account) +
                    ", one transaction an entry (record numbers in the comments).\n"
                    "; Ghost entries, which the balances do not count, are comments.\n";
  for (int r = 2; r <= records.last_record(); ++r) {
    const CheckEntry& e = records.entry(r);
    out += "\n";
    if (IsoDate(e.date()).empty()) {
      out += "; entry " + std::to_string(r) + " has no valid date (\"" + Clean(e.date()) +
             "\"): left out\n";
      continue;
    }
    if (e.IsGhost()) {
      out += "; entry " + std::to_string(r) + ", a ghost entry (not counted):\n";
      out += Transaction(records, settings, r, "; ");
      continue;
    }
    out += "; entry " + std::to_string(r) + "\n" + Transaction(records, settings, r, "");
  }
  return out;
}

}  // namespace checkbook::exchange
