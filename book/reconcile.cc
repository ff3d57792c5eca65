/*
 * Matches an account's outstanding entries against a bank statement. Reckon adds up what has
 * cleared and compares it with the statement's balance, List picks the entries to show, and
 * AdjustmentEntry builds an entry for the difference that is left. Ticks are record numbers, which
 * can go stale when the register changes, so SessionOf saves a copy of each ticked entry beside
 * its number and Resume uses Trace to find those entries again. Entries that span several records
 * are counted, listed and kept ticked as one.
 */
#include "book/reconcile.h"

#include <cstdlib>
#include <map>

#include "book/date.h"
#include "book/entry_rules.h"
#include "book/split_entry.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

// What a bank statement shows of an entry: kind, number, date, payee and
// amount, bytes 0 to 40.
std::string_view Transaction(const CheckEntry& e) {
  return std::string_view(e.bytes()).substr(0, CheckEntry::kLedgerOffset);
}

// Kind, number and payee: the same entry, changed.
std::string Identity(const CheckEntry& e) {
  // Date and amount are left out, so an entry with either one edited still matches here though
  // Transaction no longer does.
  return e.bytes().substr(0, CheckEntry::kDateOffset) + e.payee();
}

// Two blanks, as IsReconciled tells, read in place: the screen asks it of
// every entry after every tick.
bool Outstanding(const CheckEntry& e) {
  const std::string& b = e.bytes();
  return b[CheckEntry::kMarkOffset] == ' ' && b[CheckEntry::kMarkOffset + 1] == ' ';
}

// Expects two digit characters; DateOrder runs IsDate before it calls this.
int Digits(std::string_view two) { return (two[0] - '0') * 10 + (two[1] - '0'); }

bool Later(const CheckEntry& e, int until) {
  const int date = DateOrder(
      std::string_view(e.bytes()).substr(CheckEntry::kDateOffset, CheckEntry::kDateWidth));
  // DateOrder gives 0 for an unusable date, and then nothing counts as later: an entry with a bad
  // date stays among those due.
  return date && until && date > until;
}

}  // namespace

int DateOrder(std::string_view mmddyy) {
  if (mmddyy.size() != 6 || !IsDate(mmddyy)) return 0;
  // Year first, then month, then day, so that plain integer comparison orders dates. With 87 read
  // as 1987, 070487 becomes 19870000 + 700 + 4 = 19870704.
  return Date::FullYear(Digits(mmddyy.substr(4, 2))) * 10000 + Digits(mmddyy.substr(0, 2)) * 100 +
         Digits(mmddyy.substr(2, 2));
}

bool ZeroToTheCent(const Amount& a) {
  static const Amount kHalfCent = [] {
    Amount h;
    (void)Amount::FromDouble(0.005, &h);
    return h;
  }();
  return -kHalfCent < a && a < kHalfCent;
}

Figures Reckon(const AccountRecords& records, const Reconciliation& r) {
  Figures f;
  for (const EntrySpan& span : Entries(records)) {
    Amount ticked_sum;
    bool any = false;
    for (int record = span.first; record <= span.last; ++record) {
      const CheckEntry& e = records.entry(record);
      const bool outstanding = Outstanding(e);
      // A tick on a record that already carries a mark is ignored, so its amount enters the
      // cleared sum once, as part of `before`.
      const bool ticked = outstanding && r.ticked.count(record) > 0;
      if (e.IsGhost()) {
        // Ticked ghosts are counted, but their amounts stay out of the sums.
        f.ghosts += ticked ? 1 : 0;
        continue;
      }
      if (outstanding && !ticked) continue;
      // Sums of a register's amounts stay far inside MBF's range.
      const Amount a = SignedAmount(e);
      (void)f.cleared.Add(a);
      if (!outstanding) {
        (void)f.before.Add(a);
      } else {
        any = true;
        (void)ticked_sum.Add(a);
      }
    }
    // Entries reconciled earlier or not ticked add nothing to the counts of payments and deposits.
    if (!any) continue;
    // A split entry is one deposit or one payment by its total: a paycheck
    // less the tax withheld is a deposit.
    const bool debit = span.split() ? ticked_sum.IsNegative() : records.entry(span.first).IsDebit();
    // Payments are summed as positive amounts, hence the negation. Split parts of 1000.00 and
    // -200.00 make one deposit of 800.00.
    if (debit) {
      ++f.payments;
      (void)f.payment_sum.Add(-ticked_sum);
    } else {
      ++f.deposits;
      (void)f.deposit_sum.Add(ticked_sum);
    }
  }
  // A statement of 500.00 with 480.00 cleared leaves 20.00. A positive difference means the bank
  // shows more than the ticked register does.
  f.difference = r.statement_balance;
  (void)f.difference.Subtract(f.cleared);
  f.balanced = ZeroToTheCent(f.difference);
  return f;
}

bool IsLater(const CheckEntry& e, std::string_view statement_date) {
  return Later(e, DateOrder(statement_date));
}

Listing List(const AccountRecords& records, const Reconciliation& r) {
  Listing out;
  const int until = DateOrder(r.statement_date);
  // A split entry is listed once, by its first record, which its parts
  // share the mark and the date with.
  for (const EntrySpan& span : Entries(records)) {
    const int record = span.first;
    const CheckEntry& e = records.entry(record);
    if (!Outstanding(e)) continue;
    const bool later = Later(e, until);
    // A ticked entry stays listed even when it is later than the statement and later ones are
    // hidden; otherwise its amount would count with no line to show for it. It is still not
    // counted as due.
    if (r.show_later || !later || r.ticked.count(record)) {
      out.records.push_back(record);
      out.due += later ? 0 : 1;
    } else {
      ++out.hidden;
    }
  }
  return out;
}

int NumberOf(std::string_view field) {
  const std::string t = Trim(field);
  // Five digits at most keep atoi well inside int's range. Leading zeros are fine, " 0123" giving
  // 123, while blanks, letters or a longer number give 0, meaning no number.
  if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  return std::atoi(t.c_str());
}

std::vector<int> WithNumber(const AccountRecords& records, int number) {
  std::vector<int> checks, others;
  // NumberOf gives 0 for entries without a usable number, so a search for 0 would match them all.
  if (number <= 0) return checks;
  for (const EntrySpan& span : Entries(records)) {
    const int record = span.first;
    const CheckEntry& e = records.entry(record);
    if (!Outstanding(e) || NumberOf(std::string_view(e.bytes()).substr(
                               CheckEntry::kNumberOffset, CheckEntry::kNumberWidth)) != number) {
      continue;
    }
    (e.kind_letter() == kCheckKind ? checks : others).push_back(record);
  }
  // Checks come before other kinds with the same number, each group in register order.
  checks.insert(checks.end(), others.begin(), others.end());
  return checks;
}

std::string DescribeEntry(const CheckEntry& e) {
  const std::string kind = KindName(e.kind_letter());
  // Drops a bracketed ending from the kind's name; without one, find gives npos and the whole name
  // is kept.
  std::string text = kind.substr(0, kind.find(" ("));
  const std::string number = Trim(Printable(e.check_number()));
  if (!number.empty()) text += " " + number;
  const std::string payee = Trim(Printable(e.payee()));
  if (!payee.empty()) text += " " + payee;
  return text + " " + AmountText(EntryAmount(e));
}

std::string DescribeEntry(const AccountRecords& records, EntrySpan span) {
  const CheckEntry& head = records.entry(span.first);
  if (!span.split()) return DescribeEntry(head);
  const std::string kind = KindName(head.kind_letter());
  std::string text = kind.substr(0, kind.find(" ("));
  const std::string number = Trim(Printable(head.check_number()));
  if (!number.empty()) text += " " + number;
  const std::string payee = Trim(Printable(head.payee()));
  if (!payee.empty()) text += " " + payee;
  // The total as the kind gives it its sign: a check of $85.00.
  const Amount total = EntrySignedAmount(records, span);
  // A total whose sign goes against the kind of the first record shows as negative.
  return text + " " + AmountText(head.IsDebit() ? -total : total) + ", SPLIT IN " +
         std::to_string(span.records());
}

int EntriesAmong(const std::vector<TickedEntry>& entries) {
  int n = 0;
  for (const TickedEntry& t : entries) n += IsSplitPart(t.entry) ? 0 : 1;
  return n;
}

std::vector<Traced> Trace(const AccountRecords& records, const std::vector<TickedEntry>& entries,
                          const std::function<bool(const CheckEntry&)>& qualifies) {
  std::vector<Traced> out(entries.size());
  std::set<int> taken;
  // The keys are views, not copies, so the entries' bytes must stay in place and unchanged until
  // Trace returns.
  std::map<std::string_view, std::vector<int>> by_transaction;
  std::set<std::string> identities;
  bool indexed = false;
  // Built on first need: when each entry is still at its old record, the register is not scanned.
  auto index = [&] {
    if (indexed) return;
    indexed = true;
    // Entries begin at record 2, after the check file's header.
    for (int record = 2; record <= records.last_record(); ++record) {
      by_transaction[Transaction(records.entry(record))].push_back(record);
      identities.insert(Identity(records.entry(record)));
    }
  };
  // Those still at their record first, so that a moved one cannot take
  // another's place.
  for (size_t i = 0; i < entries.size(); ++i) {
    const int record = entries[i].record;
    if (record < 2 || record > records.last_record()) continue;
    const CheckEntry& e = records.entry(record);
    // An occupied record is left to its first claimant; a second claim on it goes on to the search
    // below.
    if (Transaction(e) != Transaction(entries[i].entry) || taken.count(record)) continue;
    out[i] = {qualifies(e) ? Whereabouts::kFound : Whereabouts::kSettled, record};
    taken.insert(record);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    // A nonzero record was placed by the first pass.
    if (out[i].record) continue;
    index();
    const int from = entries[i].record;
    int best = 0;
    auto found = by_transaction.find(Transaction(entries[i].entry));
    if (found != by_transaction.end()) {
      for (int record : found->second) {
        if (taken.count(record)) continue;
        // Among identical transactions the nearest to the old place wins. Records are indexed in
        // ascending order and the comparison is strict, so a tie goes to the lower: from 10, with
        // 8 and 12 free, it takes 8.
        if (!best || std::abs(record - from) < std::abs(best - from)) best = record;
      }
    }
    if (best) {
      out[i] = {qualifies(records.entry(best)) ? Whereabouts::kFound : Whereabouts::kSettled, best};
      taken.insert(best);
    } else {
      out[i].where =
          identities.count(Identity(entries[i].entry)) ? Whereabouts::kChanged : Whereabouts::kGone;
    }
  }
  return out;
}

std::vector<TickedEntry> TickedEntries(const AccountRecords& records, const std::set<int>& ticked) {
  std::vector<TickedEntry> out;
  for (int record : ticked) {
    // Record numbers outside the register are passed over without a message.
    if (record >= 2 && record <= records.last_record())
      out.push_back({record, records.entry(record)});
  }
  return out;
}

Reconciliation Resume(const AccountRecords& records, const StatementSession& s,
                      std::vector<std::string>* dropped) {
  Reconciliation r;
  r.statement_date = s.statement_date;
  r.statement_balance = s.statement_balance;
  r.show_later = s.show_later;
  // Passing Outstanding makes an entry that was marked in the meantime come back as kSettled, so
  // it is not ticked a second time.
  const std::vector<Traced> traced = Trace(records, s.ticked, Outstanding);
  for (size_t i = 0; i < traced.size(); ++i) {
    const std::string what =
        "RECORD " + std::to_string(s.ticked[i].record) + ", " + DescribeEntry(s.ticked[i].entry);
    switch (traced[i].where) {
      case Whereabouts::kFound:
        r.ticked.insert(traced[i].record);
        break;
      case Whereabouts::kSettled:
        dropped->push_back(what + ", IS RECONCILED ALREADY: ITS TICK IS DROPPED.");
        break;
      case Whereabouts::kChanged:
        dropped->push_back(what + ", WAS CHANGED: ITS TICK IS DROPPED.");
        break;
      case Whereabouts::kGone:
        dropped->push_back(what + ", IS NO LONGER IN THE REGISTER: ITS TICK IS DROPPED.");
        break;
    }
  }
  // A split entry is ticked whole or not at all: one whose records are not
  // all found again ticked has changed since (a part changed, added or
  // taken away).
  for (const EntrySpan& span : Entries(records)) {
    if (!span.split()) continue;
    int ticked = 0;
    for (int record = span.first; record <= span.last; ++record) {
      ticked += r.ticked.count(record) ? 1 : 0;
    }
    // With two of three records ticked, both ticks go and one message covers the entry. This must
    // follow the loop above, which restores ticks record by record.
    if (ticked == 0 || ticked == span.records()) continue;
    for (int record = span.first; record <= span.last; ++record) r.ticked.erase(record);
    dropped->push_back("RECORD " + std::to_string(span.first) + ", " +
                       DescribeEntry(records, span) + ", WAS CHANGED: ITS TICK IS DROPPED.");
  }
  return r;
}

StatementSession SessionOf(const AccountRecords& records, const Reconciliation& r) {
  return {r.statement_date, r.statement_balance, r.show_later, TickedEntries(records, r.ticked)};
}

Status AdjustmentEntry(const Reconciliation& r, const Figures& f, const std::string& ledger_code,
                       CheckEntry* entry) {
  // The sign picks the kind and the amount is stored positive: -12.50 becomes a withdrawal of
  // 12.50. Zero falls on the deposit side.
  const bool up = !f.difference.IsNegative();
  const Amount size = up ? f.difference : -f.difference;
  MbfBytes bytes;
  // The size goes through the text form, so ParseAmount applies its own limit; on failure `*entry`
  // is left untouched.
  Status s = ParseAmount(PlainAmount(size), false, &bytes);
  if (!s.ok()) {
    return Status::InvalidArgument("THE DIFFERENCE " + AmountText(size) +
                                   " IS MORE THAN ONE ENTRY HOLDS (" + kLargestAmount + ").");
  }
  CheckEntry e;
  e.set_kind(up ? "D " : "W ");
  e.set_check_number("");
  e.set_date(r.statement_date);
  e.set_payee(kAdjustmentPayee);
  SetAmountBytes(&e, bytes);
  e.set_ledger_account(ledger_code);
  e.set_description("STATEMENT OF " + ShowDate(r.statement_date));
  // Left unmarked, the new entry is outstanding and has to be ticked before Reckon counts it.
  e.set_reconcile_mark("  ");
  e.set_account("");
  *entry = e;
  return Status::Ok();
}

}  // namespace checkbook
