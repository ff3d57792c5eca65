#include "exchange/journal.h"

#include <set>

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

// Comment text read as nothing but text. Ledger takes a word ending in ":"
// for a tag, which strict mode wants declared, and a "[" before a digit or
// "=" for a date that moves the transaction: a blank parts them.
std::string Note(std::string_view cp437) {
  std::string text = Clean(cp437);
  // From the end, so that each colon of a run ("A::") is parted in turn.
  for (size_t i = text.size(); i-- > 1;) {
    const bool ends_word = i + 1 == text.size() || text[i + 1] == ' ';
    if (text[i] == ':' && ends_word && text[i - 1] != ' ') text.insert(i, 1, ' ');
  }
  for (size_t i = text.find('['); i != std::string::npos; i = text.find('[', i + 1)) {
    const char next = i + 1 < text.size() ? text[i + 1] : ' ';
    if ((next >= '0' && next <= '9') || next == '=') text.insert(i + 1, 1, ' ');
  }
  return text;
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

// The account that entry `record` posts to besides the checking account.
std::string EntryAccount(const AccountRecords& records, int record) {
  const CheckEntry& e = records.entry(record);
  if (int r = FindLedger(records, e.ledger_account())) {
    return JournalAccount(records.ledger[static_cast<size_t>(r - 1)]);
  }
  if (Trim(e.ledger_account()).empty()) {
    return record == 2 ? "Equity:Balance Forward" : "Unassigned:No Code";
  }
  return "Unassigned:" + Part(e.ledger_account());
}

// The transaction of entry `record`; every line begins with `lead`.
std::string Transaction(const AccountRecords& records, const StartupSettings& settings, int record,
                        const std::string& lead) {
  const CheckEntry& e = records.entry(record);
  std::string text = lead + IsoDate(e.date()) + (e.IsReconciled() ? " *" : "");
  // hledger ends the description at a ";". Both tools read a "(" after the
  // date as a code and a "*" or "!" as a mark: an empty code keeps such a
  // payee the description.
  const std::string number = Clean(e.check_number(), "()");
  const std::string payee = Clean(e.payee(), ";");
  if (!number.empty()) {
    text += " (" + number + ")";
  } else if (!payee.empty() && std::string_view("(*!").find(payee[0]) != std::string_view::npos) {
    text += " ()";
  }
  if (!payee.empty()) text += " " + payee;
  text += "\n";
  const std::string memo = Note(e.description()), customer = Note(e.account());
  if (!memo.empty()) text += lead + "    ; " + memo + "\n";
  if (!customer.empty()) text += lead + "    ; customer: " + customer + "\n";
  // What the balance gains, the ledger account gives. A ghost entry is a
  // check written ahead: shown as one, though no balance counts it.
  const Amount amount = EntryAmount(e);
  const std::string gain = CentsText(e.IsGhost() ? -amount : SignedAmount(e));
  text += lead + Posting(EntryAccount(records, record), "$" + Negated(gain));
  text += lead + Posting(CheckingAccount(settings), "$" + gain);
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

std::string Journal(const AccountRecords& records, const StartupSettings& settings,
                    const std::vector<std::string>* where, std::string_view period) {
  // Declared ahead of their use, as strict mode in both tools wants.
  std::set<std::string> accounts = {CheckingAccount(settings)};
  bool customers = false;
  std::string body;
  for (int r = 2; r <= records.last_record(); ++r) {
    const CheckEntry& e = records.entry(r);
    const std::string entry =
        where ? (*where)[static_cast<size_t>(r - 2)] : "entry " + std::to_string(r);
    body += "\n";
    if (IsoDate(e.date()).empty()) {
      body += "; " + entry + " has no valid date (\"" + Clean(e.date()) + "\"): left out\n";
      continue;
    }
    if (e.IsGhost()) {
      body += "; " + entry + ", a ghost entry (not counted):\n";
      body += Transaction(records, settings, r, "; ");
      continue;
    }
    accounts.insert(EntryAccount(records, r));
    customers = customers || !Note(e.account()).empty();
    body += "; " + entry + "\n" + Transaction(records, settings, r, "");
  }
  std::string out = where ? "; Account " + Clean(settings.account) + ", period " +
                                std::string(period) +
                                ", from the archive of past years and the register,\n"
                                "; one transaction an entry (where each was in the comments).\n"
                          : "; The register of account " + Clean(settings.account) +
                                ", one transaction an entry (record numbers in the comments).\n";
  out +=
      "; Ghost entries, which the balances do not count, are comments.\n"
      "\n"
      "commodity $\n"
      "    format $1,000.00\n";
  if (customers) out += "tag customer\n";
  for (const std::string& account : accounts) out += "account " + account + "\n";
  return out + body;
}

}  // namespace checkbook::exchange
