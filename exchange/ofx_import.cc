#include "exchange/ofx_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "book/date.h"
#include "book/entry_rules.h"
#include "book/reconcile.h"
#include "book/reconcile_file.h"
#include "book/split_entry.h"
#include "book/transfer_links.h"
#include "exchange/tables.h"
#include "foundation/cp437.h"
#include "foundation/text.h"

namespace checkbook::exchange {

namespace {

// Starts with a blank because it is appended to a finished sentence.
constexpr char kNothingChanged[] = " NOTHING WAS CHANGED.";

// A bank id as its record holds it: the account's and the transaction's id,
// or, for one too long for the record, a digest of them.
// Records of the bank id file that tie an entry rather than name an id: no
// id begins so, since an id begins with the bank's account.
constexpr char kTieMark[] = "\x01ENTRY ";

// A bank id as its record holds it: the account's and the transaction's id,
// or, for one too long for the record, a digest of them.
std::string BankIdKey(const BankTransaction& t) {
  std::string key = t.account_id + " " + t.bank_id;
  if (key.size() <= static_cast<size_t>(kBankIdRecordLength))
    return Field(key, kBankIdRecordLength);
  // Cutting alone would make long ids with the same beginning equal, so the hash covers the whole
  // key.
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
  char digest[32];
  std::snprintf(digest, sizeof digest, "#%016llx", static_cast<unsigned long long>(h));
  // The digest is "#" and 16 hex digits, 17 characters. A key of 70 characters keeps its first 47,
  // and 47 + 17 fills the record of 64.
  return Field(key.substr(0, kBankIdRecordLength - 17) + digest, kBankIdRecordLength);
}

// Text from the bank in the files' character set: a character it lacks as
// the nearest one it has, a control as "?".
std::string FromBank(const std::string& utf8) { return Trim(Utf8ToCp437Nearest(utf8, nullptr)); }

// One line for the whole import, each character once and the first few
// named, so that a file full of them does not bury its entries.
std::string LackedNote(const std::vector<std::string>& lacked) {
  constexpr size_t kNamed = 10;
  std::string line = "NOTE " + std::to_string(lacked.size()) +
                     (lacked.size() == 1 ? " CHARACTER THAT THE BOOK'S CHARACTER SET LACKS WAS"
                                         : " CHARACTERS THAT THE BOOK'S CHARACTER SET LACKS WERE") +
                     " REPLACED OR DROPPED: ";
  for (size_t i = 0; i < lacked.size() && i < kNamed; ++i) line += (i ? ", " : "") + lacked[i];
  if (lacked.size() > kNamed) line += " AND " + std::to_string(lacked.size() - kNamed) + " MORE";
  return line + ".\n";
}

// The payee as the entry would hold it, in UTF-8 for the report.
std::string Shown(const BankTransaction& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %s%lld.%02lld", t.year, t.month, t.day,
                t.cents < 0 ? "-" : "", static_cast<long long>(std::llabs(t.cents) / 100),
                static_cast<long long>(std::llabs(t.cents) % 100));
  return buf + std::string(" ") + Cp437ToUtf8(FromBank(t.payee));
}

struct Judged {
  CheckEntry entry;
  std::vector<std::string> notes;  // cut fields, a check without its number
  // The records it is added as: the entry, or the records of a payee rule's
  // split of it.
  std::vector<CheckEntry> records;
};

// "12.50" for 1250 cents.
std::string CentsOf(int64_t cents) {
  char text[40];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "",
                static_cast<long long>(std::llabs(cents) / 100),
                static_cast<long long>(std::llabs(cents) % 100));
  return text;
}

// The order of the tests decides. Money in is a deposit even if the bank says CHECK, and a usable
// number makes a check even of a FEE. Zero would fall through to the kinds for money out, but
// ImportStatement skips such transactions beforehand.
char KindOf(const BankTransaction& t, bool numbered) {
  if (t.cents > 0) return kDepositKind;
  if (t.type == "CHECK" || numbered) return numbered ? kCheckKind : kWKind;
  if (t.type == "FEE" || t.type == "SRVCHG") return kSKind;
  if (t.type == "PAYMENT" || t.type == "REPEATPMT") return kPhoneKind;
  return kWKind;
}

class Importer {
 public:
  Importer(const AccountRecords& records, std::string ledger)
      : records_(records), codes_(records), payees_(records), ledger_(std::move(ledger)) {}

  // The entry for transaction `n` (from 1), or a refusal naming it.
  Status Judge(int n, const BankTransaction& t, Judged* j) {
    const std::string which = "TRANSACTION " + std::to_string(n) + " (" + Shown(t) + "): ";
    CheckEntry& e = j->entry;
    std::string number;
    const bool numbered =
        !Trim(t.check_number).empty() && ParseNumber(t.check_number, true, &number).ok();
    const char kind = t.kind ? t.kind : KindOf(t, numbered);
    if (t.type == "CHECK" && !numbered && t.cents < 0) {
      j->notes.push_back("A CHECK WITHOUT A NUMBER 1-99999, ENTERED AS A WITHDRAWAL (W)");
    }
    e.set_kind(std::string(1, kind) + " ");
    e.set_check_number(kind == kCheckKind ? number : "");
    // The reader's days exist, so only the year can make none.
    const std::optional<Date> posted = Date::FromYmd(t.year, t.month, t.day);
    if (!posted) {
      return Status::InvalidArgument(which + "THE YEAR MUST LIE FROM " +
                                     std::to_string(Date::kFirstYear) + " TO " +
                                     std::to_string(Date::kLastYear) + ".");
    }
    e.set_date(posted->Mmddyy());
    const int64_t cents = std::llabs(t.cents);
    if (cents > 99999999) {
      return Status::InvalidArgument(which + "THE LARGEST AMOUNT IS 999999.99.");
    }
    MbfBytes amount;
    char decimal[32];
    std::snprintf(decimal, sizeof decimal, "%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    CHECKBOOK_RETURN_IF_ERROR(EncodeDecimalAmount(decimal, &amount));
    SetAmountBytes(&e, amount);
    e.set_payee(Cut(FromBank(t.payee), CheckEntry::kPayeeWidth, "PAYEE", j));
    e.set_description(Cut(FromBank(t.memo), CheckEntry::kDescriptionWidth, "MEMO", j));
    e.set_reconcile_mark("  ");
    e.set_account(t.customer);
    return Status::Ok();
  }

  // The ledger code of a new entry: a payee rule's, else the payee's last
  // entry's, else the default; false for none.
  bool Code(const BankTransaction& t, CheckEntry* e) const {
    // A split entry's code is its first record's: a part's is what its rule
    // split off.
    const int last = EntryAt(records_, payees_.Find(e->payee())).first;
    std::string code = t.ledger.empty() && last ? records_.entry(last).ledger_account() : t.ledger;
    if (code.empty() || codes_.Find(code) == 0) code = ledger_;
    if (code.empty()) return false;
    e->set_ledger_account(code);
    return true;
  }

  // `j->records`: the entry, or the payee rule's split of it: each fixed
  // part of the entry's kind, and the rest of the amount first, on the code
  // the entry has. Parts that come to more than the transaction are not
  // applied, with a note.
  static void Split(const BankTransaction& t, Judged* j) {
    j->records = {j->entry};
    if (t.parts.empty()) return;
    int64_t fixed = 0;
    for (const FixedPart& part : t.parts) fixed += part.cents;
    const int64_t cents = std::llabs(t.cents);
    if (fixed > cents) {
      j->notes.push_back("THE SPLIT OF " + t.parts_rule + " COMES TO " + CentsOf(fixed) +
                         ", MORE THAN THE " + CentsOf(cents) + " OF THE TRANSACTION: NOT APPLIED");
      return;
    }
    const char kind = j->entry.kind_letter();
    std::vector<SplitLine> lines;
    auto line = [&](const std::string& code, int64_t amount, const std::string& memo) {
      SplitLine l{kind, code, {}, memo};
      if (!EncodeDecimalAmount(CentsOf(amount), &l.amount).ok()) return false;
      lines.push_back(std::move(l));
      return true;
    };
    bool ok = fixed == cents ||
              line(j->entry.ledger_account(), cents - fixed, Trim(j->entry.description()));
    std::string said;
    for (const FixedPart& part : t.parts) {
      const std::string memo = FromBank(part.description).substr(0, CheckEntry::kDescriptionWidth);
      ok = ok && line(part.ledger, part.cents, Trim(memo));
      said += (said.empty() ? "" : ", ") + Trim(part.ledger) + " " + CentsOf(part.cents);
    }
    std::vector<CheckEntry> split;
    if (ok && lines.size() == 1) {
      // The fixed part is the whole amount: an entry on its code alone.
      j->records.front().set_ledger_account(lines.front().ledger);
    } else if (ok && MakeSplit(j->entry, lines, &split).ok()) {
      j->records = std::move(split);
    } else {
      return;
    }
    j->notes.push_back("SPLIT BY " + t.parts_rule + ": " + said +
                       (fixed < cents ? ", THE REST " + CentsOf(cents - fixed) + " ON " +
                                            Trim(j->entry.ledger_account())
                                      : ""));
  }

 private:
  // Measures text already converted by FromBank, where a character is one byte, so a cut cannot
  // split one. The note shows the full text, turned back to UTF-8. The result is trimmed again
  // because the cut may fall right after a blank.
  static std::string Cut(const std::string& text, size_t width, const char* what, Judged* j) {
    if (text.size() > width) {
      j->notes.push_back(std::string(what) + " CUT TO " + std::to_string(width) +
                         " CHARACTERS FROM \"" + Cp437ToUtf8(text) + "\"");
    }
    return Trim(text.substr(0, width));
  }

  const AccountRecords& records_;
  // Made once: the import looks up a code and a payee for every transaction.
  const LedgerCodes codes_;
  const LastPayees payees_;
  std::string ledger_;
};

// The ids the file holds; `*records` its records.
Status ReadBankIds(Files& files, const FileSpec& file, std::set<std::string>* ids,
                   std::map<std::string, int>* ties, int* records) {
  std::string bytes;
  int64_t physical = 0;
  CHECKBOOK_RETURN_IF_ERROR(
      ReadRecords(files, file, 1, kRecordLimit, IfMissing::kEmpty, &bytes, &physical));
  *records = static_cast<int>(bytes.size() / kBankIdRecordLength);
  for (size_t at = 0; at + kBankIdRecordLength <= bytes.size(); at += kBankIdRecordLength) {
    const std::string record = bytes.substr(at, kBankIdRecordLength);
    if (record.rfind(kTieMark, 0) == 0) {
      ++(*ties)[record];
    } else {
      ids->insert(record);
    }
  }
  return Status::Ok();
}

// The record that ties an entry of the register to a bank transaction: the
// entry's bytes but its chain link and reconcile mark (which a rebuild and a
// reconcile change), hashed. An entry tied so is no other transaction's.
std::string TieOf(const CheckEntry& e) {
  return Field(std::string(kTieMark) + EntryKey({e}), kBankIdRecordLength);
}

std::string EntryLine(const CheckEntry& e) {
  char buf[120];
  std::snprintf(buf, sizeof buf, "%c %5s %s %-20s %10s %s", e.kind_letter(),
                Trim(e.check_number()).c_str(), ShowDate(e.date()).c_str(),
                Cp437ToUtf8(e.payee()).c_str(), CentsText(EntryAmount(e)).c_str(),
                Trim(e.ledger_account()).c_str());
  return buf;
}

// Days since a fixed day, to measure how far apart two dates lie.
int64_t DayNumber(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return Trim(text);
}

// The register's payee as the bank would write it: equal (both empty too:
// a transaction without id or payee imported before), or holding the bank's
// first word (banks add store numbers and towns after it). The bank's is
// taken as the register keeps it, cut to its field: an entry imported with
// a longer payee is its transaction still.
bool PayeeAgrees(const std::string& bank, const std::string& register_payee) {
  const std::string b = Upper(bank.substr(0, CheckEntry::kPayeeWidth)), r = Upper(register_payee);
  if (b == r) return true;
  if (b.empty() || r.empty()) return false;
  const std::string first = b.substr(0, b.find(' '));
  return r.find(first) != std::string::npos;
}

// Register entries a download's transactions may be: each at most once.
class Matcher {
 public:
  static constexpr int kDays = 7;

  // `ties`: the entries already tied to a bank transaction, which no other
  // takes, by how many of them are alike.
  Matcher(const AccountRecords& records, std::map<std::string, int> ties) : records_(records) {
    // Record 2 is the balance forward, no transaction of a bank. A split
    // entry is one transaction, of its records' sum, at its first record;
    // its parts are none.
    for (const EntrySpan& span : Entries(records)) {
      const int r = span.first;
      if (r < 3) continue;
      const CheckEntry& e = records.entry(r);
      if (e.kind_letter() == kGhostKind) {
        ghosts_[Trim(e.check_number())].push_back(r);
        continue;
      }
      Known k;
      k.record = r;
      // No tie to look for (a first import) spares making one an entry.
      auto tie = ties.empty() ? ties.end() : ties.find(TieOf(e));
      if (tie != ties.end() && tie->second > 0) {
        --tie->second;
        k.state = State::kTied;
      }
      k.cents = std::llround(EntrySignedAmount(records, span).ToDouble() * 100);
      const std::optional<Date> date = Date::FromMmddyy(e.date());
      k.day = date ? DayNumber(date->year(), date->month(), date->day()) : 0;
      k.check = e.kind_letter() == kCheckKind ? Trim(e.check_number()) : "";
      if (!k.check.empty()) by_check_.push_back(entries_.size());
      by_cents_.push_back(entries_.size());
      entries_.push_back(k);
    }
    // Stable: the entries of one amount, or one number, stay in record order.
    std::stable_sort(by_cents_.begin(), by_cents_.end(),
                     [&](size_t a, size_t b) { return entries_[a].cents < entries_[b].cents; });
    std::stable_sort(by_check_.begin(), by_check_.end(),
                     [&](size_t a, size_t b) { return entries_[a].check < entries_[b].check; });
  }

  enum class Result { kNone, kMatched, kConflict };

  // The record `t` is, claimed for it (`*record`), with `*why`. A check goes
  // by number and amount (banks post checks weeks late); a conflict is a
  // check whose number the register has with another amount (`*record` that
  // entry).
  Result Find(const BankTransaction& t, const std::string& check, int* record, std::string* why) {
    return FindIn(State::kFree, t, check, record, why);
  }

  // The entry of a transaction imported before, among those tied: 0 for
  // none found.
  int FindImported(const BankTransaction& t, const std::string& check) {
    int record = 0;
    std::string why;
    return FindIn(State::kTied, t, check, &record, &why) == Result::kMatched ? record : 0;
  }

  // A ghost entry of the check's number and amount, which the import leaves
  // as it is: 0 for none.
  int GhostOf(const BankTransaction& t, const std::string& check) const {
    const auto it = ghosts_.find(check);
    if (it == ghosts_.end()) return 0;
    for (int r : it->second) {
      if (std::llround(EntryAmount(records_.entry(r)).ToDouble() * 100) == std::llabs(t.cents)) {
        return r;
      }
    }
    return 0;
  }

 private:
  enum class State { kFree, kTied, kTaken };

  Result FindIn(State pool, const BankTransaction& t, const std::string& check, int* record,
                std::string* why) {
    const int64_t day = DayNumber(t.year, t.month, t.day);
    Known* best = nullptr;
    // The candidates in record order, as they are walked: the entries whose
    // `field` is `key`.
    const auto each = [&](const std::vector<size_t>& table, auto field, const auto& key,
                          const auto& take) {
      auto it = std::lower_bound(table.begin(), table.end(), key,
                                 [&](size_t i, const auto& k) { return entries_[i].*field < k; });
      for (; it != table.end() && entries_[*it].*field == key; ++it) take(entries_[*it]);
    };
    if (!check.empty()) {
      Known* other = nullptr;
      each(by_check_, &Known::check, check, [&](Known& k) {
        if (k.state != pool || k.cents != t.cents) {
          if (!other) other = &k;
          return;
        }
        if (!best || std::llabs(k.day - day) < std::llabs(best->day - day)) best = &k;
      });
      if (!best && other && pool == State::kFree) {
        *record = other->record;
        *why = "CHECK " + check + " IS RECORD " + std::to_string(other->record) + " FOR " +
               CentsOf(std::llabs(other->cents));
        return Result::kConflict;
      }
      if (best) *why = "CHECK " + check + " OF THE SAME AMOUNT";
    }
    if (!best) {
      const std::string payee = FromBank(t.payee);
      each(by_cents_, &Known::cents, t.cents, [&](Known& k) {
        if (k.state != pool || std::llabs(k.day - day) > kDays) return;
        // Two numbers that differ are two checks.
        if (!check.empty() && !k.check.empty()) return;
        if (!PayeeAgrees(payee, records_.entry(k.record).payee())) return;
        if (!best || std::llabs(k.day - day) < std::llabs(best->day - day)) best = &k;
      });
      if (best) {
        const int64_t apart = std::llabs(best->day - day);
        *why = "SAME AMOUNT AND PAYEE, " +
               (apart == 0 ? std::string("SAME DAY")
                           : std::to_string(apart) + (apart == 1 ? " DAY" : " DAYS") + " APART");
      }
    }
    if (!best) return Result::kNone;
    best->state = State::kTaken;
    *record = best->record;
    return Result::kMatched;
  }

  struct Known {
    int record = 0;
    int64_t cents = 0;
    int64_t day = 0;
    std::string check;  // "" unless a check
    State state = State::kFree;
  };
  const AccountRecords& records_;
  std::vector<Known> entries_;
  // Made once, where a transaction's match can be: the entries (their
  // places in entries_) by amount, and the checks by number, each amount's
  // and number's in record order.
  std::vector<size_t> by_cents_, by_check_;
  std::unordered_map<std::string, std::vector<int>> ghosts_;  // by number, in record order
};

// The register's number of a downloaded check, "" for none.
std::string CheckNumberOf(const BankTransaction& t) {
  std::string number;
  if (t.cents >= 0 || Trim(t.check_number).empty() ||
      !ParseNumber(t.check_number, true, &number).ok()) {
    return "";
  }
  return Trim(number);
}

std::string AccountList(const Statement& statement) {
  std::string list;
  for (size_t i = 0; i < statement.accounts.size(); ++i) {
    const BankAccount& a = statement.accounts[i];
    list += (i ? "; " : " (") + std::to_string(i + 1) + ". BANK " +
            (a.bank_id.empty() ? "-" : a.bank_id) + " ACCOUNT " +
            (a.number.empty() ? a.account_id : a.number) + " " + (a.type.empty() ? "?" : a.type) +
            ", " + std::to_string(a.transactions) +
            (a.transactions == 1 ? " TRANSACTION" : " TRANSACTIONS");
  }
  return list.empty() ? list : list + ")";
}

// The account of the download to import, or a refusal listing them.
Status ChooseAccount(const Statement& statement, const OfxOptions& options,
                     const BankAccount** chosen) {
  *chosen = nullptr;
  const auto& accounts = statement.accounts;
  const std::string list = AccountList(statement);
  const std::string choose = list + ": CHOOSE ONE WITH --from-account N OR --from-account-id ID.";
  if (options.from_account > 0) {
    if (options.from_account > static_cast<int>(accounts.size())) {
      return Status::InvalidArgument("--from-account " + std::to_string(options.from_account) +
                                     ": THE DOWNLOAD HOLDS " + std::to_string(accounts.size()) +
                                     (accounts.size() == 1 ? " ACCOUNT" : " ACCOUNTS") + choose);
    }
    *chosen = &accounts[static_cast<size_t>(options.from_account - 1)];
    return Status::Ok();
  }
  if (!options.from_account_id.empty()) {
    for (const BankAccount& a : accounts) {
      if (a.number == options.from_account_id || a.account_id == options.from_account_id) {
        *chosen = &a;
        return Status::Ok();
      }
    }
    return Status::InvalidArgument("--from-account-id " + options.from_account_id +
                                   ": THE DOWNLOAD HAS NO SUCH ACCOUNT" + choose);
  }
  if (accounts.size() > 1) {
    return Status::InvalidArgument("THE DOWNLOAD HOLDS " + std::to_string(accounts.size()) +
                                   " ACCOUNTS" + choose);
  }
  if (accounts.size() == 1) {
    const std::string& type = accounts[0].type;
    const char* what = type == "CREDITCARD"                     ? "A CREDIT CARD STATEMENT"
                       : type == "INVESTMENT" || type == "401K" ? "AN INVESTMENT STATEMENT"
                                                                : nullptr;
    // A register is a bank account's: another kind only when asked for.
    if (what) {
      return Status::InvalidArgument(std::string("THE DOWNLOAD IS ") + what + list +
                                     ", NO BANK ACCOUNT'S: IMPORT IT WITH --from-account 1.");
    }
    *chosen = &accounts[0];
  }
  return Status::Ok();
}

// An entry of the register that a transaction of the download is.
struct Cleared {
  int record = 0;
  const BankTransaction* transaction = nullptr;
};

std::optional<Amount> CentsAmount(int64_t cents) {
  Amount a;
  if (!Amount::FromDecimal(CentsOf(cents), &a).ok()) return std::nullopt;
  return a;
}

// The download's statement, offered to the next reconcile: the bank's
// balance and the entries it shows cleared by that day. `*said` tells
// whether the register agrees, and when the offer comes.
Status Offer(AccountSession& session, const BankAccount& account,
             const std::vector<Cleared>& cleared, std::string* said) {
  const std::optional<Date> asof =
      Date::FromYmd(account.balance_year, account.balance_month, account.balance_day);
  const std::optional<Amount> balance = CentsAmount(account.balance_cents);
  if (!asof || !balance) return Status::Ok();
  CHECKBOOK_RETURN_IF_ERROR(session.Reload());
  const AccountRecords& records = session.records();
  ReconcileFile file;
  Status read = ReadReconcileFile(session.files(), session.account(), &file);
  if (!read.ok()) {
    *said = "NO STATEMENT IS OFFERED TO RECONCILE: " + read.message() + "\n";
    return Status::Ok();
  }
  const int64_t last_day = DayNumber(asof->year(), asof->month(), asof->day());
  StatementSession offered;
  offered.statement_date = asof->Mmddyy();
  offered.statement_balance = *balance;
  for (const Cleared& c : cleared) {
    const BankTransaction& t = *c.transaction;
    if (c.record < 3 || c.record > records.last_record()) continue;
    if (DayNumber(t.year, t.month, t.day) > last_day) continue;
    const CheckEntry& e = records.entry(c.record);
    if (e.IsReconciled() || e.IsGhost()) continue;
    // A split entry is cleared whole: every part is ticked.
    const EntrySpan span = EntryAt(records, c.record);
    for (int r = span.first; r <= span.last; ++r) offered.ticked.push_back({r, records.entry(r)});
  }
  const std::string before = EncodeReconcileFile(file, session.account().account());
  OfferStatement(offered, &file);
  std::vector<std::string> dropped;
  const Reconciliation r = Resume(records, *file.offer, &dropped);
  const Figures f = Reckon(records, r);
  std::string text = "THE BANK'S BALANCE ON " + ShowDate(file.offer->statement_date) + " IS " +
                     AmountText(file.offer->statement_balance) +
                     ": THE RECONCILED ENTRIES AND THE " + std::to_string(r.ticked.size()) +
                     (r.ticked.size() == 1 ? " ENTRY" : " ENTRIES") + " OF THE DOWNLOAD COME TO " +
                     AmountText(f.cleared);
  if (f.balanced) {
    text += ", THE SAME.";
  } else {
    const Amount apart = f.difference.IsNegative() ? -f.difference : f.difference;
    text += ", " + AmountText(apart) + (f.difference.IsNegative() ? " MORE." : " LESS.");
  }
  text += file.session ? " RECONCILE OFFERS THEM ONCE THE STATEMENT OF " +
                             ShowDate(file.session->statement_date) + " LEFT OPEN IS FINISHED."
                       : " RECONCILE (IN REGISTER) OFFERS THEM AS A STATEMENT.";
  // The same download again offers nothing new: nothing to write.
  if (EncodeReconcileFile(file, session.account().account()) != before) {
    CHECKBOOK_RETURN_IF_ERROR(WriteReconcileFile(session.files(), session.account(), file));
  }
  *said = text + "\n";
  return Status::Ok();
}

}  // namespace

FileSpec BankIdFile(const AccountBook& account) { return account.side_file(SideFile::kBankIds); }

Status ImportStatement(AccountSession& session, const Statement& statement,
                       const OfxOptions& options, std::string* report) {
  const AccountRecords& records = session.records();
  std::string ledger;
  if (!options.ledger.empty()) {
    Status s = ParseLedgerCode(options.ledger, &ledger);
    if (s.ok() && FindLedger(records, ledger) == 0) {
      s = Status::InvalidArgument("THERE IS NO LEDGER ACCOUNT " + Trim(ledger) + ".");
    }
    if (!s.ok()) return Status::InvalidArgument("--ledger: " + s.message() + kNothingChanged);
  }
  const BankAccount* account = nullptr;
  Status chosen = ChooseAccount(statement, options, &account);
  if (!chosen.ok()) return Status::InvalidArgument(chosen.message() + kNothingChanged);
  const FileSpec ids_file = BankIdFile(session.account());
  std::set<std::string> known;
  std::map<std::string, int> ties;
  int id_records = 0;
  CHECKBOOK_RETURN_IF_ERROR(ReadBankIds(session.files(), ids_file, &known, &ties, &id_records));
  // A bank id file from before ties no entry: then the entry of a skipped
  // transaction is claimed as it is found.
  const bool tied = !ties.empty();

  Importer importer(records, ledger);
  Matcher matcher(records, ties);
  std::vector<std::vector<CheckEntry>> added;  // each entry's records
  std::vector<const BankTransaction*> added_from;
  std::vector<Cleared> cleared;     // entries of the download already in the register
  std::vector<std::string> lacked;  // by the added entries' text
  std::string lines, new_ids;
  std::vector<std::string> unplaced;
  int imported = 0, matched = 0, conflicts = 0, zero = 0;
  std::vector<BankTransaction> placed;
  placed.reserve(statement.transactions.size());
  for (size_t i = 0; i < statement.transactions.size(); ++i) {
    if (account && statement.transactions[i].account_id != account->account_id) continue;
    placed.push_back(Placed(options.rules, statement.transactions[i]));
    const BankTransaction& t = placed.back();
    const std::string id = t.bank_id.empty() ? "" : BankIdKey(t);
    const std::string check = CheckNumberOf(t);
    int record = 0;
    std::string why;
    if (!id.empty() && known.count(id)) {
      // Its entry is claimed too, so that no other transaction takes it.
      if (!tied) {
        if (matcher.Find(t, check, &record, &why) != Matcher::Result::kMatched) record = 0;
      } else {
        record = matcher.FindImported(t, check);
      }
      if (record) cleared.push_back({record, &t});
      lines += "SKIP " + Shown(t) + ": ALREADY IMPORTED (BANK ID " + t.bank_id + ")\n";
      ++imported;
      continue;
    }
    if (t.cents == 0) {
      lines += "SKIP " + Shown(t) + ": NO AMOUNT\n";
      ++zero;
      continue;
    }
    const int n = static_cast<int>(i) + 1;
    Judged j;
    Status s = importer.Judge(n, t, &j);
    if (!s.ok()) return Status::InvalidArgument(s.message() + kNothingChanged);
    const Matcher::Result found = matcher.Find(t, check, &record, &why);
    if (found == Matcher::Result::kConflict) {
      lines += "CONFLICT " + Shown(t) + ": " + why + ", LEFT OUT\n";
      ++conflicts;
      continue;
    }
    if (found == Matcher::Result::kMatched) {
      if (!id.empty()) {
        known.insert(id);
        new_ids += id + TieOf(records.entry(record));
      }
      lines += "MATCH " + Shown(t) + ": RECORD " + std::to_string(record) + " (" + why + ")\n";
      cleared.push_back({record, &t});
      ++matched;
      continue;
    }
    if (!importer.Code(t, &j.entry)) {
      // Named all at once, so that one run tells every rule still missing.
      unplaced.push_back(options.name ? options.name(i, t)
                                      : "TRANSACTION " + std::to_string(n) + " (" + Shown(t) + ")");
      lines += "NO CODE " + Shown(t) + ": NOTHING GIVES IT A LEDGER CODE\n";
      continue;
    }
    Importer::Split(t, &j);
    if (!id.empty()) {
      known.insert(id);
      new_ids += id + TieOf(j.records.front());
    }
    lines += "ADD  " + EntryLine(j.entry) + "\n";
    for (const std::string& note : j.notes) lines += "     " + note + "\n";
    if (!check.empty()) {
      if (int ghost = matcher.GhostOf(t, check)) {
        lines += "     RECORD " + std::to_string(ghost) +
                 " IS A GHOST ENTRY OF THIS NUMBER AND AMOUNT: IT STAYS AS IT IS\n";
      }
    }
    // Converted again only to learn what the entry's text lacked.
    for (const std::string* text : {&t.payee, &t.memo}) Utf8ToCp437Nearest(*text, &lacked);
    added.push_back(std::move(j.records));
    added_from.push_back(&t);
  }
  std::string refusal;
  if (!unplaced.empty()) {
    std::string list;
    for (const std::string& u : unplaced) list += (list.empty() ? "" : ", ") + u;
    const int count = static_cast<int>(unplaced.size());
    refusal = options.unplaced
                  ? options.unplaced(count, list)
                  : "NO LEDGER CODE FOR " + std::to_string(count) +
                        (count == 1 ? " TRANSACTION: " : " TRANSACTIONS: ") + list +
                        ": NO PAYEE RULE (checkbook.rules) PLACES THEM AND THEIR PAYEES HAVE NO "
                        "ENTRY BEFORE: GIVE THEM A RULE, OR A LEDGER CODE WITH --ledger CODE.";
    if (!options.dry_run) return Status::InvalidArgument(refusal + kNothingChanged);
  }
  const int skipped = imported + matched;
  std::vector<CheckEntry> to_add;
  if (!added.empty() && !records.has_balance_forward()) {
    to_add.push_back(ZeroBalanceForward(added.front().front().date()));
    lines += "ADD  " + EntryLine(to_add.front()) +
             "\n     THE BALANCE FORWARD, RECORD 2: "
             "CHANGE IT IN REGISTER\n";
  }
  const int forward = static_cast<int>(to_add.size());
  for (const std::vector<CheckEntry>& entry : added) {
    to_add.insert(to_add.end(), entry.begin(), entry.end());
  }
  if (!lacked.empty()) lines += LackedNote(lacked);
  if (records.last_record() + static_cast<int>(to_add.size()) > kMaxRecords) {
    return Status::InvalidArgument("THE CHECK FILE WOULD PASS 32,767 RECORDS: IT HOLDS " +
                                   std::to_string(records.last_record()) + ", THE DOWNLOAD ADDS " +
                                   std::to_string(to_add.size()) + "." + kNothingChanged);
  }
  std::string counts = std::to_string(added.size()) + (added.size() == 1 ? " ENTRY" : " ENTRIES");
  std::string tail =
      ", " + std::to_string(skipped) + " ALREADY IN THE REGISTER" +
      (zero ? ", " + std::to_string(zero) + " WITHOUT AN AMOUNT" : "") +
      (conflicts ? ", " + std::to_string(conflicts) + " LEFT OUT AS CONFLICTS" : "") + ".";
  if (options.dry_run) {
    const std::string without = unplaced.empty() ? ""
                                                 : " " + std::to_string(unplaced.size()) +
                                                       (unplaced.size() == 1 ? " HAS" : " HAVE") +
                                                       " NO LEDGER CODE.";
    *report =
        lines + "DRY RUN: " + counts + " WOULD BE ADDED" + tail + without + kNothingChanged + "\n";
    // Refused as the import would be, with what it would have done.
    if (!refusal.empty()) return Status::InvalidArgument(refusal + kNothingChanged);
    return Status::Ok();
  }
  int first = 0;
  if (!to_add.empty()) CHECKBOOK_RETURN_IF_ERROR(session.store().AddEntries(to_add, &first));
  // Only once the entries are saved: an id without its entry would hide it
  // from the next import.
  if (!new_ids.empty()) {
    // The file holds ids of every import, never pruned: at 32,767 of them
    // the oldest make room.
    const int n = static_cast<int>(new_ids.size() / kBankIdRecordLength);
    int at = id_records + 1;
    if (at + n - 1 > kRecordLimit) at = 1;
    CHECKBOOK_RETURN_IF_ERROR(WriteRecords(session.files(), ids_file, at, new_ids));
  }
  for (size_t k = 0, at = static_cast<size_t>(first + forward); k < added.size(); ++k) {
    cleared.push_back({static_cast<int>(at), added_from[k]});
    at += added[k].size();
  }
  std::string offered;
  if (account && account->has_balance) {
    CHECKBOOK_RETURN_IF_ERROR(Offer(session, *account, cleared, &offered));
  }
  *report =
      lines + counts + " ADDED" +
      (to_add.empty()       ? ""
       : to_add.size() == 1 ? ": RECORD " + std::to_string(first)
                            : ": RECORDS " + std::to_string(first) + " TO " +
                                  std::to_string(first + static_cast<int>(to_add.size()) - 1)) +
      tail + "\n" + offered;
  return Status::Ok();
}

}  // namespace checkbook::exchange
