#include "exchange/ofx_import.h"

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "book/date.h"
#include "book/entry_rules.h"
#include "exchange/tables.h"
#include "foundation/cp437.h"
#include "foundation/text.h"

namespace checkbook::exchange {

namespace {

constexpr char kNothingChanged[] = " NOTHING WAS CHANGED.";

// An entry already in the register for the number, date and signed amount.
using Match = std::tuple<std::string, std::string, std::string, bool>;
Match MatchOf(const CheckEntry& e) {
  return {e.check_number(), e.date(), e.bytes().substr(CheckEntry::kAmountOffset, 8), e.IsDebit()};
}

// A bank id as its record holds it: the account's and the transaction's id,
// or, for one too long for the record, a digest of them.
std::string BankIdKey(const BankTransaction& t) {
  std::string key = t.account_id + " " + t.bank_id;
  if (key.size() <= static_cast<size_t>(kBankIdRecordLength))
    return Field(key, kBankIdRecordLength);
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
  char digest[32];
  std::snprintf(digest, sizeof digest, "#%016llx", static_cast<unsigned long long>(h));
  return Field(key.substr(0, kBankIdRecordLength - 17) + digest, kBankIdRecordLength);
}

// Text from the bank in the files' character set: what has no byte there
// becomes "?".
std::string FromBank(const std::string& utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    std::string bytes, bad;
    const bool ok = Utf8ToCp437(utf8.substr(i, n), &bytes, &bad);
    out += ok && static_cast<unsigned char>(bytes[0]) >= 32 ? bytes : "?";
    i += n;
  }
  return Trim(out);
}

std::string Shown(const BankTransaction& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %s%lld.%02lld", t.year, t.month, t.day,
                t.cents < 0 ? "-" : "", static_cast<long long>(std::llabs(t.cents) / 100),
                static_cast<long long>(std::llabs(t.cents) % 100));
  return buf + std::string(" ") + FromBank(t.payee);
}

struct Judged {
  CheckEntry entry;
  std::vector<std::string> notes;  // cut fields, a check without its number
};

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
      : records_(records), ledger_(std::move(ledger)) {}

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
    const int last = LastWithPayee(records_, e.payee());
    std::string code = t.ledger.empty() && last ? records_.entry(last).ledger_account() : t.ledger;
    if (code.empty() || FindLedger(records_, code) == 0) code = ledger_;
    if (code.empty()) {
      return Status::InvalidArgument(which +
                                     "THE PAYEE HAS NO ENTRY BEFORE: GIVE A LEDGER CODE WITH "
                                     "--ledger CODE.");
    }
    e.set_ledger_account(code);
    e.set_reconcile_mark("  ");
    e.set_account(t.customer);
    return Status::Ok();
  }

 private:
  static std::string Cut(const std::string& text, size_t width, const char* what, Judged* j) {
    if (text.size() > width) {
      j->notes.push_back(std::string(what) + " CUT TO " + std::to_string(width) +
                         " CHARACTERS FROM \"" + Cp437ToUtf8(text) + "\"");
    }
    return Trim(text.substr(0, width));
  }

  const AccountRecords& records_;
  std::string ledger_;
};

// The ids the file holds; `*records` its records.
Status ReadBankIds(Files& files, const FileSpec& file, std::set<std::string>* ids, int* records) {
  std::string bytes;
  int64_t physical = 0;
  CHECKBOOK_RETURN_IF_ERROR(
      ReadRecords(files, file, 1, kRecordLimit, IfMissing::kEmpty, &bytes, &physical));
  *records = static_cast<int>(bytes.size() / kBankIdRecordLength);
  for (size_t at = 0; at + kBankIdRecordLength <= bytes.size(); at += kBankIdRecordLength) {
    ids->insert(bytes.substr(at, kBankIdRecordLength));
  }
  return Status::Ok();
}

std::string EntryLine(const CheckEntry& e) {
  char buf[120];
  std::snprintf(buf, sizeof buf, "%c %5s %s %-20s %10s %s", e.kind_letter(),
                Trim(e.check_number()).c_str(), ShowDate(e.date()).c_str(),
                Cp437ToUtf8(e.payee()).c_str(), CentsText(EntryAmount(e)).c_str(),
                Trim(e.ledger_account()).c_str());
  return buf;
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
  const FileSpec ids_file = BankIdFile(session.account());
  std::set<std::string> known;
  int id_records = 0;
  CHECKBOOK_RETURN_IF_ERROR(ReadBankIds(session.files(), ids_file, &known, &id_records));
  std::map<Match, int> unmatched;
  for (const CheckEntry& e : records.entries) ++unmatched[MatchOf(e)];

  Importer importer(records, ledger);
  std::vector<CheckEntry> added;
  std::string lines, new_ids;
  int skipped = 0, zero = 0;
  for (size_t i = 0; i < statement.transactions.size(); ++i) {
    const BankTransaction t = Placed(options.rules, statement.transactions[i]);
    const std::string id = t.bank_id.empty() ? "" : BankIdKey(t);
    if (!id.empty() && known.count(id)) {
      lines += "SKIP " + Shown(t) + ": ALREADY IMPORTED (BANK ID " + t.bank_id + ")\n";
      ++skipped;
      continue;
    }
    if (t.cents == 0) {
      lines += "SKIP " + Shown(t) + ": NO AMOUNT\n";
      ++zero;
      continue;
    }
    Judged j;
    Status s = importer.Judge(static_cast<int>(i) + 1, t, &j);
    if (!s.ok()) return Status::InvalidArgument(s.message() + kNothingChanged);
    if (!id.empty()) {
      known.insert(id);
      new_ids += id;
    }
    auto m = unmatched.find(MatchOf(j.entry));
    if (m != unmatched.end() && m->second > 0) {
      --m->second;
      lines += "SKIP " + Shown(t) + ": THE REGISTER HAS ITS NUMBER, DATE AND AMOUNT\n";
      ++skipped;
      continue;
    }
    lines += "ADD  " + EntryLine(j.entry) + "\n";
    for (const std::string& note : j.notes) lines += "     " + note + "\n";
    added.push_back(std::move(j.entry));
  }
  std::vector<CheckEntry> to_add;
  if (!added.empty() && !records.has_balance_forward()) {
    to_add.push_back(ZeroBalanceForward(added.front().date()));
    lines += "ADD  " + EntryLine(to_add.front()) +
             "\n     THE BALANCE FORWARD, RECORD 2: "
             "CHANGE IT IN REGISTER\n";
  }
  to_add.insert(to_add.end(), added.begin(), added.end());
  if (records.last_record() + static_cast<int>(to_add.size()) > kMaxRecords) {
    return Status::InvalidArgument("THE CHECK FILE WOULD PASS 32,767 RECORDS: IT HOLDS " +
                                   std::to_string(records.last_record()) + ", THE DOWNLOAD ADDS " +
                                   std::to_string(to_add.size()) + "." + kNothingChanged);
  }
  std::string counts = std::to_string(added.size()) + (added.size() == 1 ? " ENTRY" : " ENTRIES");
  std::string tail = ", " + std::to_string(skipped) + " ALREADY IN THE REGISTER" +
                     (zero ? ", " + std::to_string(zero) + " WITHOUT AN AMOUNT" : "") + ".";
  if (options.dry_run) {
    *report = lines + "DRY RUN: " + counts + " WOULD BE ADDED" + tail + kNothingChanged + "\n";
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
    Status s = WriteRecords(session.files(), ids_file, at, new_ids);
    if (!s.ok()) {
      return Status::IOError("THE ENTRIES WERE SAVED, BUT NOT THEIR BANK IDS (" + s.message() +
                             "): A SECOND IMPORT STILL FINDS THEM BY NUMBER, DATE AND AMOUNT.");
    }
  }
  *report =
      lines + counts + " ADDED" +
      (to_add.empty()       ? ""
       : to_add.size() == 1 ? ": RECORD " + std::to_string(first)
                            : ": RECORDS " + std::to_string(first) + " TO " +
                                  std::to_string(first + static_cast<int>(to_add.size()) - 1)) +
      tail + "\n";
  return Status::Ok();
}

}  // namespace checkbook::exchange
