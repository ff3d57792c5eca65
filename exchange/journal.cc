#include "exchange/journal.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>

#include "book/entry_rules.h"
#include "book/other_account.h"
#include "book/split_entry.h"
#include "exchange/tables.h"
#include "foundation/cp437.h"
#include "foundation/text.h"

namespace checkbook::exchange {

namespace {

// Text for the journal, appended to `*text`: UTF-8, control bytes and
// `drop` as blanks, runs of blanks as one (two blanks end an account name
// there), none at either end.
void AppendClean(std::string_view cp437, std::string_view drop, std::string* text) {
  // What parts words, looked up at once: every entry's payee and memo pass.
  static const std::array<bool, 256> kParts = [] {
    std::array<bool, 256> parts{};
    for (int c = 0; c < 256; ++c) parts[c] = c == ' ' || IsControl(static_cast<char>(c));
    return parts;
  }();
  bool begun = false, blank = false;  // a blank waits for the character after it
  for (char c : cp437) {
    if (kParts[static_cast<unsigned char>(c)] ||
        (!drop.empty() && drop.find(c) != std::string_view::npos)) {
      blank = begun;
      continue;
    }
    if (blank) text->push_back(' ');
    begun = true;
    blank = false;
    if (static_cast<unsigned char>(c) < 0x80) {
      text->push_back(c);
    } else {
      AppendUtf8(Cp437ToUnicode(static_cast<unsigned char>(c)), text);
    }
  }
}

std::string Clean(std::string_view cp437, std::string_view drop = "") {
  std::string text;
  AppendClean(cp437, drop, &text);
  return text;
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
  // An empty part becomes "-", so the name keeps its levels and no two colons meet.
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

// A posting line after `lead`: the account, then its amount in dollars
// from column 52 on (two blanks at least after a long name), right-aligned
// in 10; `cents` as CentsText writes them, the other way round when
// `negated`.
void AppendPosting(std::string_view lead, std::string_view account, std::string_view cents,
                   bool negated, std::string* text) {
  text->append(lead);
  const size_t column = 52, line = 4 + account.size();
  text->append(4, ' ');
  text->append(account);
  text->append(line + 2 < column ? column - line : 2, ' ');
  std::string_view digits = cents;
  bool minus = digits.starts_with('-');
  if (minus) digits.remove_prefix(1);
  // Zero has no sign to turn.
  if (negated && cents != "0.00") minus = !minus;
  const size_t amount = 1 + (minus ? 1 : 0) + digits.size();
  if (amount < 10) text->append(10 - amount, ' ');
  text->push_back('$');
  if (minus) text->push_back('-');
  text->append(digits);
  text->push_back('\n');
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

// The accounts that an account's entries post to, each name made once (a
// journal names two for every entry), and the ones a journal has used, for
// its declarations.
class EntryAccounts {
 public:
  EntryAccounts(const AccountRecords& records, const StartupSettings& settings)
      : records_(records),
        codes_(records),
        checking_(CheckingAccount(settings)),
        used_(records.ledger.size(), false) {
    names_.reserve(records.ledger.size());
    for (const LedgerRecord& account : records.ledger) names_.push_back(JournalAccount(account));
  }

  const std::string& checking() const { return checking_; }
  // The account of record `record` besides the checking account; valid
  // until the next call.
  const std::string& Of(int record) {
    const CheckEntry& e = records_.entry(record);
    if (int r = codes_.Find(e.ledger_account())) return names_[static_cast<size_t>(r - 1)];
    if (Trim(e.ledger_account()).empty()) {
      other_ = record == 2 ? "Equity:Balance Forward" : "Unassigned:No Code";
    } else {
      other_ = "Unassigned:" + Part(e.ledger_account());
    }
    return other_;
  }
  // Marks the account of record `record` as declared.
  void Use(int record) {
    const CheckEntry& e = records_.entry(record);
    if (int r = codes_.Find(e.ledger_account())) {
      used_[static_cast<size_t>(r - 1)] = true;
    } else {
      unassigned_.insert(Of(record));
    }
  }
  // Every account used, once each, to `*names`.
  void AddUsed(std::vector<std::string>* names) const {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (used_[i]) names->push_back(names_[i]);
    }
    names->insert(names->end(), unassigned_.begin(), unassigned_.end());
  }

 private:
  const AccountRecords& records_;
  const LedgerCodes codes_;
  const std::string checking_;
  std::vector<std::string> names_;  // by ledger record, from 1
  std::vector<bool> used_;
  std::set<std::string> unassigned_;  // of codes no ledger account has
  std::string other_;
};

// What a journal declares ahead of its transactions, as strict mode in both
// tools wants: the customer tag when an entry has a customer account, and
// every account posted to, in order.
struct Declarations {
  bool customers = false;
  std::vector<std::string> accounts;

  void Sort() {
    std::sort(accounts.begin(), accounts.end());
    accounts.erase(std::unique(accounts.begin(), accounts.end()), accounts.end());
  }
  void WriteTo(Output& out) const {
    out.Write(
        "\n"
        "commodity $\n"
        "    format $1,000.00\n");
    if (customers) out.Write("tag customer\n");
    for (const std::string& account : accounts) {
      out.Write("account ");
      out.Write(account);
      out.Write('\n');
    }
  }
};

// The transaction of the entry of records `span`; every line begins with
// `lead`. A split entry posts each record to its ledger account, with the
// record's description as that posting's comment, and their sum to the
// checking account.
// The first line of entry `e`'s transaction, `cleared` its mark.
void AppendHeader(const CheckEntry& e, std::string_view date, bool cleared, std::string_view lead,
                  std::string* text) {
  text->append(lead);
  text->append(date);
  if (cleared) text->append(" *");
  // hledger ends the description at a ";". Both tools read a "(" after the
  // date as a code and a "*" or "!" as a mark: an empty code keeps such a
  // payee the description.
  const std::string number = Clean(e.check_number(), "()");
  const std::string payee = Clean(e.payee(), ";");
  if (!number.empty()) {
    text->append(" (").append(number).push_back(')');
  } else if (!payee.empty() && std::string_view("(*!").find(payee[0]) != std::string_view::npos) {
    text->append(" ()");
  }
  if (!payee.empty()) text->append(" ").append(payee);
  text->push_back('\n');
}

// A comment line of `lead`, `indent` and the note, when there is one.
void AppendNoteLine(std::string_view lead, std::string_view indent, const std::string& note,
                    std::string* text) {
  if (note.empty()) return;
  text->append(lead).append(indent).append(note).push_back('\n');
}

void AppendTransaction(const AccountRecords& records, EntryAccounts& accounts, EntrySpan span,
                       std::string_view date, std::string_view lead, std::string* text) {
  const CheckEntry& e = records.entry(span.first);
  AppendHeader(e, date, e.IsReconciled(), lead, text);
  if (!span.split()) AppendNoteLine(lead, "    ; ", Note(e.description()), text);
  AppendNoteLine(lead, "    ; customer: ", Note(e.account()), text);
  // What the balance gains, the ledger account gives. A ghost entry is a
  // check written ahead: shown as one, though no balance counts it.
  // The checking account's posting is the sum of the others' cents, so
  // that a split balances to the cent whatever its doubles add up to.
  CentsSum gain;
  std::string cents;
  for (int r = span.first; r <= span.last; ++r) {
    const CheckEntry& part = records.entry(r);
    cents = CentsText(e.IsGhost() ? -EntryAmount(part) : SignedAmount(part));
    if (span.split()) gain.Add(cents);
    AppendPosting(lead, accounts.Of(r), cents, /*negated=*/true, text);
    if (span.split()) AppendNoteLine(lead, "        ; ", Note(part.description()), text);
  }
  // The sum of one is the one.
  AppendPosting(lead, accounts.checking(), span.split() ? gain.Text() : cents, false, text);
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
void AppendTransfer(const CheckEntry& e, std::string_view date, const std::string& checking,
                    const PairedSide& side, std::string* text) {
  const bool both = e.IsReconciled() && side.other_cleared;
  AppendHeader(e, date, both, "", text);
  AppendNoteLine("", "    ; ", Note(e.description()), text);
  AppendNoteLine("", "    ; customer: ", Note(e.account()), text);
  const std::string cents = CentsText(SignedAmount(e));
  const auto mark = [&](bool cleared) { return std::string(!both && cleared ? "* " : ""); };
  AppendPosting("", mark(side.other_cleared) + side.other_checking, cents, true, text);
  AppendPosting("", mark(e.IsReconciled()) + checking, cents, false, text);
}

// One pass over an account's entries: with `declared`, what their
// transactions declare; with `out`, the transactions, each after a blank
// line and its comment line. Both passes take one path through the
// entries, so that every account written is one declared.
void Pass(const AccountRecords& records, const std::vector<std::string>* where,
          const Transfers& transfers, EntryAccounts& accounts, Declarations* declared,
          Output* out) {
  std::string text;  // an entry's, the same buffer for the next
  for (const EntrySpan& span : Entries(records)) {
    const int r = span.first;
    const CheckEntry& e = records.entry(r);
    text.clear();
    if (out) {
      text.append("\n; ");
      if (where) {
        text.append((*where)[static_cast<size_t>(r - 2)]);
      } else {
        text.append("entry ").append(std::to_string(r));
      }
      if (span.split()) {
        text.append(" (records ").append(std::to_string(r)).append(" to ");
        text.append(std::to_string(span.last)).append(", split)");
      }
    }
    const std::string date = IsoDate(e.date());
    if (date.empty()) {
      text.append(" has no valid date (\"").append(Clean(e.date())).append("\"): left out\n");
    } else if (e.IsGhost()) {
      text.append(", a ghost entry (not counted):\n");
      if (out) AppendTransaction(records, accounts, span, date, "; ", &text);
    } else if (auto t = transfers.find(r); t != transfers.end()) {
      const PairedSide& side = t->second;
      const std::string other = "entry " + std::to_string(side.other_record) + " of " + side.other;
      if (!side.written_here) {
        text.append(": the transfer from ").append(side.other);
        text.append(", written with its ").append(other).append("\n");
      } else {
        if (declared) {
          declared->accounts.push_back(side.other_checking);
          declared->customers = declared->customers || !Note(e.account()).empty();
        }
        text.append(": a transfer to ").append(side.other);
        text.append(" (its ").append(other).append(")\n");
        if (out) AppendTransfer(e, date, accounts.checking(), side, &text);
      }
    } else {
      if (declared) {
        for (int p = span.first; p <= span.last; ++p) accounts.Use(p);
        declared->customers = declared->customers || !Note(e.account()).empty();
      }
      text.push_back('\n');
      if (out) AppendTransaction(records, accounts, span, date, "", &text);
    }
    if (out) out->Write(text);
  }
}

}  // namespace

std::string JournalAccount(const LedgerRecord& account) {
  return std::string(Top(account)) + ":" + Part(account.class_code()) + ":" + Part(account.code()) +
         " " + Part(account.name());
}

std::string CheckingAccount(const StartupSettings& settings) {
  return "Assets:Checking:" + Part(settings.account);
}

void WriteJournal(const AccountRecords& records, const StartupSettings& settings, Output& out,
                  const std::vector<std::string>* where, std::string_view period) {
  EntryAccounts accounts(records, settings);
  Declarations declared;
  declared.accounts.push_back(accounts.checking());
  Pass(records, where, {}, accounts, &declared, nullptr);
  accounts.AddUsed(&declared.accounts);
  declared.Sort();
  out.Write(where ? "; Account " + Clean(settings.account) + ", period " + std::string(period) +
                        ", from the archive of past years and the register,\n"
                        "; one transaction an entry (where each was in the comments).\n"
                  : "; The register of account " + Clean(settings.account) +
                        ", one transaction an entry (record numbers in the comments).\n");
  out.Write("; Ghost entries, which the balances do not count, are comments.\n");
  declared.WriteTo(out);
  Pass(records, where, {}, accounts, nullptr, &out);
}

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

void WriteBookJournal(const std::vector<AccountJournal>& accounts, Output& out) {
  const std::vector<Transfers> transfers = PairedTransfers(accounts);
  std::vector<std::unique_ptr<EntryAccounts>> posted;
  Declarations declared;
  std::string names;
  for (size_t i = 0; i < accounts.size(); ++i) {
    const AccountJournal& a = accounts[i];
    posted.push_back(std::make_unique<EntryAccounts>(a.records, a.settings));
    declared.accounts.push_back(posted.back()->checking());
    Pass(a.records, nullptr, transfers[i], *posted.back(), &declared, nullptr);
    posted.back()->AddUsed(&declared.accounts);
    names += (i == 0 ? "" : i + 1 == accounts.size() ? " and " : ", ") + Clean(a.settings.account);
  }
  declared.Sort();
  out.Write(std::string(accounts.size() == 1 ? "; The register of account "
                                             : "; The registers of accounts ") +
            names +
            ", one transaction an entry (record numbers in the comments).\n"
            "; Ghost entries, which the balances do not count, are comments.\n");
  declared.WriteTo(out);
  // Each account's transactions under its own first comment line.
  for (size_t i = 0; i < accounts.size(); ++i) {
    const AccountJournal& a = accounts[i];
    out.Write("\n; The register of account " + Clean(a.settings.account) +
              ", one transaction an entry (record numbers in the comments).\n");
    Pass(a.records, nullptr, transfers[i], *posted[i], nullptr, &out);
  }
}

}  // namespace checkbook::exchange
