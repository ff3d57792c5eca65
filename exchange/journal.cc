#include "exchange/journal.h"

#include <algorithm>
#include <map>
#include <set>

#include "book/entry_rules.h"
#include "book/other_account.h"
#include "book/split_entry.h"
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

// Sums of amounts as the journal writes them ("-12.50"), digit by digit:
// an MBF amount may hold far more digits than any integer.
class CentsSum {
 public:
  void Add(const std::string& text) {
    const bool negative = text.starts_with('-');
    std::string digits;
    for (char c : text) {
      if (c >= '0' && c <= '9') digits.push_back(c);
    }
    Accumulate(negative, digits);
  }
  // "1234.50", "-0.10", "0.00".
  std::string Text() const {
    std::string digits = magnitude_.empty() ? "0" : magnitude_;
    std::reverse(digits.begin(), digits.end());
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return (negative_ && !zero ? "-" : "") + digits.substr(0, digits.size() - 2) + "." +
           digits.substr(digits.size() - 2);
  }

 private:
  // `magnitude_` holds the digits least significant first, no zeros on top.
  void Accumulate(bool negative, std::string digits) {
    std::reverse(digits.begin(), digits.end());
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (negative == negative_ || magnitude_.empty()) {
      if (magnitude_.empty()) negative_ = negative;
      magnitude_ = Plus(magnitude_, digits);
    } else if (Less(magnitude_, digits)) {
      magnitude_ = Minus(digits, magnitude_);
      negative_ = negative;
    } else {
      magnitude_ = Minus(magnitude_, digits);
    }
  }
  static bool Less(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend());
  }
  static std::string Plus(const std::string& a, const std::string& b) {
    std::string out;
    int carry = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
      const int d = (i < a.size() ? a[i] - '0' : 0) + (i < b.size() ? b[i] - '0' : 0) + carry;
      out.push_back(static_cast<char>('0' + d % 10));
      carry = d / 10;
    }
    return out;
  }
  // a - b, a not less than b.
  static std::string Minus(const std::string& a, const std::string& b) {
    std::string out;
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      int d = (a[i] - '0') - (i < b.size() ? b[i] - '0' : 0) - borrow;
      borrow = d < 0;
      out.push_back(static_cast<char>('0' + (d + 10) % 10));
    }
    while (!out.empty() && out.back() == '0') out.pop_back();
    return out;
  }
  bool negative_ = false;
  std::string magnitude_;
};

std::string Negated(const std::string& cents) {
  if (cents == "0.00") return cents;
  return cents.starts_with('-') ? cents.substr(1) : "-" + cents;
}

// The account that entry `record` posts to besides the checking account.
std::string EntryAccount(const AccountRecords& records, const LedgerCodes& codes, int record) {
  const CheckEntry& e = records.entry(record);
  if (int r = codes.Find(e.ledger_account())) {
    return JournalAccount(records.ledger[static_cast<size_t>(r - 1)]);
  }
  if (Trim(e.ledger_account()).empty()) {
    return record == 2 ? "Equity:Balance Forward" : "Unassigned:No Code";
  }
  return "Unassigned:" + Part(e.ledger_account());
}

// The transaction of the entry of records `span`; every line begins with
// `lead`. A split entry posts each record to its ledger account, with the
// record's description as that posting's comment, and their sum to the
// checking account.
// The first line of entry `e`'s transaction, `cleared` its mark.
std::string Header(const CheckEntry& e, bool cleared, const std::string& lead) {
  std::string text = lead + IsoDate(e.date()) + (cleared ? " *" : "");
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
  return text + "\n";
}

std::string Transaction(const AccountRecords& records, const LedgerCodes& codes,
                        const StartupSettings& settings, EntrySpan span, const std::string& lead) {
  const CheckEntry& e = records.entry(span.first);
  std::string text = Header(e, e.IsReconciled(), lead);
  const std::string memo = Note(e.description()), customer = Note(e.account());
  if (!memo.empty() && !span.split()) text += lead + "    ; " + memo + "\n";
  if (!customer.empty()) text += lead + "    ; customer: " + customer + "\n";
  // What the balance gains, the ledger account gives. A ghost entry is a
  // check written ahead: shown as one, though no balance counts it.
  // The checking account's posting is the sum of the others' cents, so
  // that a split balances to the cent whatever its doubles add up to.
  CentsSum gain;
  for (int r = span.first; r <= span.last; ++r) {
    const CheckEntry& part = records.entry(r);
    const std::string cents = CentsText(e.IsGhost() ? -EntryAmount(part) : SignedAmount(part));
    gain.Add(cents);
    text += lead + Posting(EntryAccount(records, codes, r), "$" + Negated(cents));
    const std::string part_memo = Note(part.description());
    if (span.split() && !part_memo.empty()) text += lead + "        ; " + part_memo + "\n";
  }
  text += lead + Posting(CheckingAccount(settings), "$" + gain.Text());
  return text;
}

// A side of a transfer between two accounts of a book journal: the paying
// side is written as the one transaction between the two checking
// accounts, the other side as a comment that points to it.
struct PairedSide {
  bool written_here = false;  // the paying side
  std::string other;          // the other side's account ("SAVINGS")
  std::string other_checking;
  int other_record = 0;
  bool other_cleared = false;
};
using Transfers = std::map<int, PairedSide>;  // by the side's record

// The paying side `e` and its other side as one transaction: the money
// leaves this checking account for the other. Each posting takes its own
// side's mark when only one side is reconciled.
std::string TransferTransaction(const CheckEntry& e, const StartupSettings& settings,
                                const PairedSide& side) {
  const bool both = e.IsReconciled() && side.other_cleared;
  std::string text = Header(e, both, "");
  const std::string memo = Note(e.description()), customer = Note(e.account());
  if (!memo.empty()) text += "    ; " + memo + "\n";
  if (!customer.empty()) text += "    ; customer: " + customer + "\n";
  const std::string cents = CentsText(SignedAmount(e));
  const auto mark = [&](bool cleared) { return !both && cleared ? "* " : ""; };
  text += Posting(mark(side.other_cleared) + side.other_checking, "$" + Negated(cents));
  return text + Posting(mark(e.IsReconciled()) + CheckingAccount(settings), "$" + cents);
}

std::string JournalOf(const AccountRecords& records, const StartupSettings& settings,
                      const std::vector<std::string>* where, std::string_view period,
                      const Transfers& transfers);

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
  return JournalOf(records, settings, where, period, {});
}

namespace {

std::string JournalOf(const AccountRecords& records, const StartupSettings& settings,
                      const std::vector<std::string>* where, std::string_view period,
                      const Transfers& transfers) {
  // Declared ahead of their use, as strict mode in both tools wants.
  std::set<std::string> accounts = {CheckingAccount(settings)};
  const LedgerCodes codes(records);
  bool customers = false;
  std::string body;
  for (const EntrySpan& span : Entries(records)) {
    const int r = span.first;
    const CheckEntry& e = records.entry(r);
    body += "\n";
    const std::string which =
        "; " + (where ? (*where)[static_cast<size_t>(r - 2)] : "entry " + std::to_string(r)) +
        (span.split()
             ? " (records " + std::to_string(r) + " to " + std::to_string(span.last) + ", split)"
             : "");
    if (IsoDate(e.date()).empty()) {
      body += which + " has no valid date (\"" + Clean(e.date()) + "\"): left out\n";
      continue;
    }
    if (e.IsGhost()) {
      body += which + ", a ghost entry (not counted):\n";
      body += Transaction(records, codes, settings, span, "; ");
      continue;
    }
    if (auto t = transfers.find(r); t != transfers.end()) {
      const PairedSide& side = t->second;
      const std::string other = "entry " + std::to_string(side.other_record) + " of " + side.other;
      if (!side.written_here) {
        body += which + ": the transfer from " + side.other + ", written with its " + other + "\n";
        continue;
      }
      accounts.insert(side.other_checking);
      customers = customers || !Note(e.account()).empty();
      body += which + ": a transfer to " + side.other + " (its " + other + ")\n" +
              TransferTransaction(e, settings, side);
      continue;
    }
    for (int p = span.first; p <= span.last; ++p) accounts.insert(EntryAccount(records, codes, p));
    customers = customers || !Note(e.account()).empty();
    body += which + "\n" + Transaction(records, codes, settings, span, "");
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

}  // namespace

namespace {

// Entry of `records` whose key is `key`, none of `taken`, plain, and
// counted in the balance with a valid date; first 0 for none.
EntrySpan Side(const AccountRecords& records, const std::string& key, const std::set<int>& taken) {
  for (const EntrySpan& span : Entries(records)) {
    const CheckEntry& e = records.entry(span.first);
    if (span.split() || taken.count(span.first) || e.IsGhost() || IsoDate(e.date()).empty()) {
      continue;
    }
    if (EntryKey(EntryRecords(records, span)) == key) return span;
  }
  return {};
}

// The transfers between two accounts of the journal, for each account: a
// pair of sides that link each other, money out of one and the same amount
// into the other.
std::vector<Transfers> PairedTransfers(const std::vector<AccountJournal>& accounts) {
  std::vector<Transfers> out(accounts.size());
  std::vector<std::set<int>> taken(accounts.size());
  for (size_t i = 0; i < accounts.size(); ++i) {
    const std::string name = ListedName(accounts[i].settings);
    for (const TransferLink& link : accounts[i].links) {
      size_t j = 0;
      while (j < accounts.size() && ListedName(accounts[j].settings) != link.other_account) ++j;
      if (j == accounts.size() || j == i) continue;
      const std::vector<TransferLink>& back = accounts[j].links;
      if (std::find(back.begin(), back.end(), TransferLink{link.other_key, name, link.key}) ==
          back.end()) {
        continue;
      }
      const EntrySpan paying = Side(accounts[i].records, link.key, taken[i]);
      const EntrySpan taking = Side(accounts[j].records, link.other_key, taken[j]);
      if (!paying.first || !taking.first) continue;
      const CheckEntry &out_entry = accounts[i].records.entry(paying.first),
                       &in_entry = accounts[j].records.entry(taking.first);
      if (!out_entry.IsDebit() || in_entry.IsDebit() ||
          out_entry.bytes().compare(CheckEntry::kAmountOffset, 8, in_entry.bytes(),
                                    CheckEntry::kAmountOffset, 8) != 0) {
        continue;
      }
      taken[i].insert(paying.first);
      taken[j].insert(taking.first);
      out[i][paying.first] = {true, link.other_account, CheckingAccount(accounts[j].settings),
                              taking.first, in_entry.IsReconciled()};
      out[j][taking.first] = {false, name, CheckingAccount(accounts[i].settings), paying.first,
                              out_entry.IsReconciled()};
    }
  }
  return out;
}

}  // namespace

std::string BookJournal(const std::vector<AccountJournal>& accounts) {
  const std::vector<Transfers> transfers = PairedTransfers(accounts);
  // Each account's journal parted into its declarations and the rest: what
  // stands before "commodity" (its comment lines), the declaration lines,
  // then its transactions.
  std::set<std::string> declared;
  std::string bodies, names;
  for (size_t i = 0; i < accounts.size(); ++i) {
    const std::string one =
        JournalOf(accounts[i].records, accounts[i].settings, nullptr, "", transfers[i]);
    size_t at = one.find("\ncommodity $\n");
    size_t line = one.find('\n', one.find("    format ", at)) + 1;
    std::string decls;
    while (line < one.size() &&
           (one.compare(line, 4, "tag ") == 0 || one.compare(line, 8, "account ") == 0)) {
      const size_t end = one.find('\n', line) + 1;
      declared.insert(one.substr(line, end - line));
      line = end;
    }
    bodies += "\n" + one.substr(0, one.find('\n') + 1) + one.substr(line);
    names += (i == 0                     ? ""
              : i + 1 == accounts.size() ? " and "
                                         : ", ") +
             Clean(accounts[i].settings.account);
  }
  std::string out = std::string(accounts.size() == 1 ? "; The register of account "
                                                     : "; The registers of accounts ") +
                    names +
                    ", one transaction an entry (record numbers in the comments).\n"
                    "; Ghost entries, which the balances do not count, are comments.\n"
                    "\n"
                    "commodity $\n"
                    "    format $1,000.00\n";
  // The customer tag first, as Journal declares it.
  for (const std::string& d : declared) {
    if (d.starts_with("tag ")) out += d;
  }
  for (const std::string& d : declared) {
    if (d.starts_with("account ")) out += d;
  }
  return out + bodies;
}

}  // namespace checkbook::exchange
