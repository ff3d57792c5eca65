/*
 * Derives balances, totals, default numbers and search results from an AccountRecords, changing
 * nothing in it. The searches return record numbers, with 0 or an empty list for no match.
 * NextNumber and EntriesWithCheckNumber can also answer from `numbers`; the payee searches and
 * FindEntry need the entries themselves. LedgerCodes and LastPayees build a table once and answer
 * from it, so they do not see records changed afterwards.
 */
#include "book/account_records.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "book/entry_rules.h"
#include "book/split_entry.h"

namespace checkbook {

namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  // toupper is undefined for a negative char, hence the cast for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

int NumberValue(std::string_view field) {
  std::string t = Trim(field);
  // Five digits at most, so the value stays within 99999 and cannot overflow.
  if (t.empty() || t.size() > 5) return 0;
  int v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

namespace {

// Two decimals at most, with the idle zeros dropped: 12.50 becomes "12.5%" and 10.00 becomes
// "10%". The decimal point stops the loop before it reaches the zeros of the whole number.
std::string Percent(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s + "%";
}

}  // namespace

Amount EntryAmount(const CheckEntry& entry) {
  return Amount::FromMbf(entry.bytes(), CheckEntry::kAmountOffset);
}

Amount SignedAmount(const CheckEntry& entry) {
  Amount a = EntryAmount(entry);
  return entry.IsDebit() ? -a : a;
}

Tally Count(const AccountRecords& records) {
  Tally t;
  t.after.reserve(records.entries.size());
  // A split entry is outstanding once; a part with no entry before it (the
  // balance forward heads none) is an entry of its own.
  bool in_entry = false;
  for (size_t i = 0; i < records.entries.size(); ++i) {
    const CheckEntry& e = records.entries[i];
    const bool part = IsSplitPart(e) && in_entry;
    // Once set, this stays set. With a balance forward, a check and its two parts, none
    // reconciled, the count is 2: one for the balance forward and one for the check.
    if (i > 0 && !IsSplitPart(e)) in_entry = true;
    if (!e.IsGhost()) {
      // A sum beyond MBF's range cannot come from amounts that fit 2 bytes
      // of records; should it, the sum stays where it was.
      (void)t.balance.Add(SignedAmount(e));
      if (e.IsReconciled()) {
        (void)t.reconciled.Add(SignedAmount(e));
      } else if (!part) {
        ++t.outstanding;
      }
    }
    // Ghosts get an element too, repeating the balance before them, so that after[r - 2] belongs
    // to record r.
    t.after.push_back(t.balance);
  }
  return t;
}

Status StillAsRead(const CheckEntry* now, int record, const CheckEntry& was) {
  if (now) {
    CheckEntry same = *now;
    // Takes over the old link in a copy, so that the whole-record comparison below sees every
    // difference but that one.
    same.set_chain_link(was.chain_link());
    if (same.bytes() == was.bytes()) return Status::Ok();
  }
  return Status::InvalidArgument("ANOTHER SESSION CHANGED RECORD " + std::to_string(record) +
                                 " MEANWHILE.");
}

int FindLedger(const AccountRecords& records, std::string_view code) {
  for (size_t i = 0; i < records.ledger.size(); ++i) {
    // When two records share a code, the first wins; LedgerCodes keeps to the same rule.
    if (records.ledger[i].code() == code) return static_cast<int>(i) + 1;
  }
  return 0;
}

uint32_t LedgerCodes::Key(std::string_view code) {
  uint32_t key = 0;
  // The first byte ends up highest: "FOOD" becomes 0x464F4F44. Four bytes just fill the number, so
  // different codes have different keys.
  for (char c : code) key = key << 8 | static_cast<unsigned char>(c);
  return key;
}

LedgerCodes::LedgerCodes(const AccountRecords& records) {
  first_.reserve(records.ledger.size());
  for (size_t i = 0; i < records.ledger.size(); ++i) {
    first_.emplace_back(Key(records.ledger[i].code()), static_cast<int>(i) + 1);
  }
  // By key, the first record of a code before the others of it.
  std::sort(first_.begin(), first_.end());
  // unique keeps the first of equal keys, which after the sort is the lowest record number.
  first_.erase(std::unique(first_.begin(), first_.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               first_.end());
  // Then placed by their hash, at most half the slots filled: a lookup for
  // every entry of an export takes a probe or two.
  size_t slots = 16;
  while (slots < 2 * first_.size()) slots *= 2;
  slots_.assign(slots, {0, 0});
  for (const auto& [key, record] : first_) {
    size_t at = Slot(key);
    while (slots_[at].second != 0) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = {key, record};
  }
}

size_t LedgerCodes::Slot(uint32_t key) const {
  return static_cast<size_t>(key * 2654435761u) & (slots_.size() - 1);
}

int LedgerCodes::Find(std::string_view code) const {
  // Every code of the file is four bytes: no other matches one.
  if (code.size() != LedgerRecord::kCodeWidth) return 0;
  const uint32_t key = Key(code);
  // The loop has no count to stop it: it relies on the table being at most half full, so that an
  // empty slot always turns up.
  for (size_t at = Slot(key);; at = (at + 1) & (slots_.size() - 1)) {
    if (slots_[at].second == 0) return 0;
    if (slots_[at].first == key) return slots_[at].second;
  }
}

Posting Posted(const AccountRecords& records, std::string_view code) {
  Posting p;
  for (const CheckEntry& e : records.entries) {
    if (e.ledger_account() != code) continue;
    ++p.entries;
    (void)p.total.Add(EntryAmount(e));
  }
  return p;
}

int FindGroup(const AccountRecords& records, std::string_view code) {
  for (size_t i = 0; i < records.groups.size(); ++i) {
    // groups[0] is record 2, as the header is not kept.
    if (records.groups[i].code() == code) return static_cast<int>(i) + 2;
  }
  return 0;
}

std::string NextNumber(const AccountRecords& records, char kind) {
  if (kind != kCheckKind && kind != kGhostKind && kind != kPhoneKind) return "";
  int highest = 0;
  if (const auto& n = records.numbers) {
    highest = kind == kPhoneKind
                  ? n->highest_phone
                  : std::max(n->highest_check, kind == kGhostKind ? n->highest_ghost : 0);
  }
  for (const CheckEntry& e : records.entries) {
    char k = e.kind_letter();
    // With check 124 and ghost 130 the highest, a new check gets 125 and a new ghost 131.
    bool counts = kind == kPhoneKind ? k == kPhoneKind
                                     : k == kCheckKind || (kind == kGhostKind && k == kGhostKind);
    if (counts) highest = std::max(highest, NumberValue(e.check_number()));
  }
  // No number is offered after 99999: the next would have six digits, which NumberValue reads as
  // 0.
  if (highest == 0 || highest >= 99999) return "";
  return std::to_string(highest + 1);
}

std::vector<int> EntriesWithCheckNumber(const AccountRecords& records,
                                        std::string_view number_field, int except_record) {
  std::vector<int> found;
  const int wanted = NumberValue(number_field);
  // Zero stands for no number; going on would match every check whose number field is blank.
  if (wanted == 0) return found;
  // Without the entries, split parts are not told apart: a caller that
  // finds any reads the entries whole.
  if (records.numbers) {
    for (const auto& [number, record] : records.numbers->checks) {
      if (number == wanted && record != except_record) found.push_back(record);
    }
    // The pairs need not come in record order, but the result must.
    std::sort(found.begin(), found.end());
    return found;
  }
  for (int r = 2; r <= records.last_record(); ++r) {
    const CheckEntry& e = records.entry(r);
    // A split check's parts share its number: the check is its first record.
    if (r != except_record && e.kind_letter() == kCheckKind && !IsSplitPart(e) &&
        NumberValue(e.check_number()) == wanted) {
      found.push_back(r);
    }
  }
  return found;
}

std::vector<int> PayeesStartingWith(const AccountRecords& records, std::string_view typed,
                                    size_t limit) {
  std::vector<int> found;
  std::set<std::string> seen;
  const std::string want = Upper(typed);
  for (int r = records.last_record(); r >= 2 && found.size() < limit; --r) {
    std::string payee = Upper(Trim(records.entry(r).payee()));
    // An empty `typed` matches every payee that is not blank.
    if (payee.empty() || payee.compare(0, want.size(), want) != 0) continue;
    // The walk starts at the newest record, so the first sight of a payee is its newest entry.
    if (seen.insert(payee).second) found.push_back(r);
  }
  return found;
}

int LastWithPayee(const AccountRecords& records, std::string_view payee) {
  const std::string want = Trim(payee);
  for (int r = records.last_record(); r >= 2; --r) {
    // Capitals count here, unlike in PayeesStartingWith.
    if (Trim(records.entry(r).payee()) == want) return r;
  }
  return 0;
}

LastPayees::LastPayees(const AccountRecords& records) {
  // Each record over the ones before: the newest stays.
  for (int r = 2; r <= records.last_record(); ++r) last_[Trim(records.entry(r).payee())] = r;
}

int LastPayees::Find(std::string_view payee) const {
  // Trimmed just as the constructor trims its keys, or padded payees would not be found.
  const auto it = last_.find(Trim(payee));
  return it == last_.end() ? 0 : it->second;
}

int FindEntry(const AccountRecords& records, std::string_view answer, int from) {
  const std::string t = Trim(answer);
  const int last = records.last_record();
  if (t.empty() || last < 2) return 0;
  std::string date;
  // Six digits are too many for a check number, so MMDDYY goes on to the date test.
  const bool number = t.size() <= 5 && t.find_first_not_of("0123456789") == std::string::npos;
  const bool is_date = !number && ParseDate(t, &date).ok();
  const std::string part = Upper(t);
  auto matches = [&](const CheckEntry& e) {
    // An answer of "0" finds nothing, instead of every entry without a number.
    if (number) return NumberValue(e.check_number()) == NumberValue(t) && NumberValue(t) > 0;
    if (is_date) return e.date() == date;
    return Upper(e.payee()).find(part) != std::string::npos;
  };
  from = std::min(std::max(from, 2), last);
  // Looks at each of the last - 1 entries once. With 5 as the last record and `from` 3, the order
  // is 3, 2, 5, 4.
  for (int i = 0; i < last - 1; ++i) {
    int r = from - i;
    if (r < 2) r += last - 1;
    if (matches(records.entry(r))) return r;
  }
  return 0;
}

std::string ClassMeaning(const AccountRecords& records, std::string_view class_code) {
  ClassCode c = ClassifyClassCode(class_code);
  switch (c.ledger_class) {
    case LedgerClass::kIncome:
      return "INCOME";
    case LedgerClass::kDeduction:
      return "ITEMIZED DEDUCTION";
    case LedgerClass::kNeither:
      return "NEITHER INCOME NOR EXPENSE";
    case LedgerClass::kCapital:
      return "CAPITAL ITEM, RATE " + std::to_string(c.rate);
    case LedgerClass::kUnratedCapital:
      return "CAPITAL, NO RATE (OTHER)";
    case LedgerClass::kExpense:
      break;
  }
  int g = FindGroup(records, class_code);
  if (g == 0) return "EXPENSE, NO GROUP (OTHER)";
  // "EXPENSE: " takes 9 of the 28 characters, so a title is cut after 19.
  return ("EXPENSE: " + Trim(records.groups[static_cast<size_t>(g - 2)].title())).substr(0, 28);
}

std::string ClassDetail(const AccountRecords& records, const StartupSettings& settings,
                        std::string_view class_code) {
  ClassCode c = ClassifyClassCode(class_code);
  if (c.ledger_class == LedgerClass::kCapital) {
    // Rates count from 1, the tables of the settings from 0.
    size_t k = static_cast<size_t>(c.rate - 1);
    // The two settings are scaled differently: a depreciation of 0.25 shows as 25%, a credit of
    // 0.6 as 6%.
    return "CAPITAL ITEM OF RATE " + std::to_string(c.rate) + ": FIRST-YEAR DEPRECIATION " +
           Percent(settings.depreciation[k] * 100) + ", INVESTMENT CREDIT " +
           Percent(settings.credit[k] * 10);
  }
  if (c.ledger_class == LedgerClass::kUnratedCapital) {
    return "AN EXPENSE UNDER OTHER, LISTED WITH THE CAPITAL ITEMS; NOT DEPRECIATED";
  }
  if (c.ledger_class == LedgerClass::kExpense) {
    int g = FindGroup(records, class_code);
    if (g == 0) return "AN EXPENSE UNDER OTHER: NO GROUP HAS THE CODE " + Trim(class_code);
    return "AN EXPENSE OF THE GROUP " + Trim(class_code) + ": " +
           Trim(records.groups[static_cast<size_t>(g - 2)].title());
  }
  // Income, deductions and the neither class have nothing to add to the short text.
  return ClassMeaning(records, class_code);
}

}  // namespace checkbook
