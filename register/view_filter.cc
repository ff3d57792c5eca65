/*
 * Reads a typed answer into a ViewFilter and applies it to the register's entries. ParseViewFilter
 * tries the kinds in a fixed order, so an answer that could be read two ways goes to the first
 * kind that takes it. ViewEntries sorts the entries and then drops those that Matches turns down.
 * ViewIndex and FindInView give positions in such a list, not record numbers. No state is kept
 * between calls, so a list of spans fits only the records it was built from.
 */
#include "register/view_filter.h"

#include <algorithm>
#include <set>

#include "book/entry_rules.h"
#include "foundation/text.h"

namespace checkbook::check_register {

namespace {

Status Refuse(const std::string& why) { return Status::InvalidArgument(why); }

// Blank, or one day as a date field takes it.
bool DateEnd(const std::string& text, Date* date) {
  // A blank leaves `*date` as the caller set it, which is how a range with one side left out keeps
  // its open end.
  return text.empty() || Date::Parse(text, date).ok();
}

// Blank, or an amount in cents; the refusal otherwise.
Status AmountEnd(std::string text, uint64_t* cents) {
  if (text.empty()) return Status::Ok();
  MbfBytes bytes;
  CHECKBOOK_RETURN_IF_ERROR(ParseAmount(text, false, &bytes));
  // The magnitude has no sign and is scaled by two decimals, so 62.40 becomes 6240.
  if (!Amount::FromMbf(bytes).ScaledMagnitude(2, cents)) {
    return Refuse("TYPE AN AMOUNT, SUCH AS 62.40.");
  }
  return Status::Ok();
}

// At least one digit is required, so a lone "-" is searched for as text.
bool LooksLikeAmounts(std::string_view t) {
  return t.find_first_not_of("0123456789.,$- ") == std::string_view::npos &&
         t.find_first_of("0123456789") != std::string_view::npos;
}

// Ok with `*taken` false means the answer is no date, and the caller goes on to try amounts and
// text. Only a range that runs backwards is refused here.
Status ParseDates(const std::string& t, ViewFilter* f, bool* taken) {
  *taken = false;
  Date day;
  if (Date::Parse(t, &day).ok()) {
    f->from = f->to = day;
    *taken = true;
    return Status::Ok();
  }
  // A year-first date has dashes of its own: every dash is tried.
  for (size_t dash = t.find('-'); dash != std::string::npos; dash = t.find('-', dash + 1)) {
    // For "1987-06-24-1987-06-25" the first two dashes leave sides that are no dates; the third
    // gives one day on each side.
    const std::string left = Trim(t.substr(0, dash)), right = Trim(t.substr(dash + 1));
    // Each try works on copies that start from the open ends, so a failed split leaves the filter
    // as it was.
    Date from = f->from, to = f->to;
    if ((left.empty() && right.empty()) || !DateEnd(left, &from) || !DateEnd(right, &to)) {
      continue;
    }
    if (from > to) return Refuse("THE FIRST DATE OF THE RANGE IS AFTER THE SECOND.");
    f->from = from;
    f->to = to;
    *taken = true;
    return Status::Ok();
  }
  return Status::Ok();
}

Status ParseAmounts(const std::string& t, ViewFilter* f) {
  // Amounts are typed without a sign, so the first dash always separates: "-5" leaves `low` at 0
  // and sets `high` to 500, while "1000-" sets `low` to 100000 and leaves `high` open.
  const size_t dash = t.find('-');
  if (dash == std::string::npos) {
    CHECKBOOK_RETURN_IF_ERROR(AmountEnd(t, &f->low));
    f->high = f->low;
    return Status::Ok();
  }
  const std::string left = Trim(t.substr(0, dash)), right = Trim(t.substr(dash + 1));
  if (left.empty() && right.empty()) return Refuse("TYPE AN AMOUNT, SUCH AS 62.40.");
  CHECKBOOK_RETURN_IF_ERROR(AmountEnd(left, &f->low));
  CHECKBOOK_RETURN_IF_ERROR(AmountEnd(right, &f->high));
  if (f->low > f->high) return Refuse("THE FIRST AMOUNT OF THE RANGE IS ABOVE THE SECOND.");
  return Status::Ok();
}

}  // namespace

Status ParseViewFilter(std::string_view answer, ViewFilter* filter) {
  // The answer is read into a local filter, and `*filter` is replaced only on success, so a
  // refused answer leaves the caller's filter in force.
  ViewFilter f;
  const std::string t = Trim(answer);
  f.answer = UpperCase(t);
  if (t.empty()) return Refuse("TYPE WHAT TO SHOW: TEXT, #CODE, AMOUNTS, DATES OR O.");
  if (t == "O" || t == "o" || t == "?") {
    f.kind = ViewFilter::Kind::kOutstanding;
  } else if (t[0] == '#') {
    f.kind = ViewFilter::Kind::kLedger;
    CHECKBOOK_RETURN_IF_ERROR(ParseLedgerCode(t.substr(1), &f.code));
  } else {
    bool dates = false;
    // Dates go before amounts because 070187 would pass as either. A leading $ skips the date
    // reading, which makes $070187 an amount.
    if (t[0] != '$') CHECKBOOK_RETURN_IF_ERROR(ParseDates(t, &f, &dates));
    if (dates) {
      f.kind = ViewFilter::Kind::kDates;
    } else if (t[0] == '$' || LooksLikeAmounts(t)) {
      f.kind = ViewFilter::Kind::kAmounts;
      CHECKBOOK_RETURN_IF_ERROR(ParseAmounts(t, &f));
    } else {
      f.kind = ViewFilter::Kind::kText;
      f.text = UpperCase(t);
    }
  }
  *filter = std::move(f);
  return Status::Ok();
}

bool Matches(const AccountRecords& records, EntrySpan span, const ViewFilter& filter) {
  const CheckEntry& e = records.entry(span.first);
  switch (filter.kind) {
    case ViewFilter::Kind::kNone:
      return true;
    case ViewFilter::Kind::kOutstanding:
      return !e.IsReconciled() && !e.IsGhost();
    case ViewFilter::Kind::kDates: {
      const std::optional<Date> d = Date::FromMmddyy(e.date());
      // A date field that names no day matches no range, not even one with an open end.
      return d && *d >= filter.from && *d <= filter.to;
    }
    case ViewFilter::Kind::kAmounts: {
      // A ghost is matched by the amount on its own record, any other entry by the total of its
      // whole span.
      Amount a = e.IsGhost() ? EntryAmount(e) : EntrySignedAmount(records, span);
      uint64_t cents = 0;
      return a.ScaledMagnitude(2, &cents) && cents >= filter.low && cents <= filter.high;
    }
    case ViewFilter::Kind::kLedger:
    case ViewFilter::Kind::kText:
      break;
  }
  if (filter.kind == ViewFilter::Kind::kText &&
      UpperCase(e.payee()).find(filter.text) != std::string::npos) {
    return true;
  }
  // One matching part is enough to show the whole entry.
  for (int r = span.first; r <= span.last; ++r) {
    const CheckEntry& part = records.entry(r);
    if (filter.kind == ViewFilter::Kind::kLedger
            ? part.ledger_account() == filter.code
            : UpperCase(part.description()).find(filter.text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::vector<EntrySpan> ViewEntries(const AccountRecords& records, ViewOrder order,
                                   const ViewFilter& filter) {
  std::vector<EntrySpan> spans = Entries(records);
  // The sort starts at the second span to keep the balance forward in front; the size test keeps
  // begin() + 1 valid when the list is empty.
  if (order == ViewOrder::kDate && spans.size() > 1) {
    auto key = [&](const EntrySpan& s) {
      return Date::FromMmddyy(records.entry(s.first).date()).value_or(Date());
    };
    // Record order breaks ties: the sort is stable over it.
    std::stable_sort(spans.begin() + 1, spans.end(),
                     [&](const EntrySpan& a, const EntrySpan& b) { return key(a) < key(b); });
  }
  // Narrowing must follow the sort. Done first, it could drop the balance forward, and the sort
  // would then leave some other entry fixed in front.
  if (filter.active()) {
    std::erase_if(spans, [&](const EntrySpan& s) { return !Matches(records, s, filter); });
  }
  return spans;
}

Tally ViewBalances(const AccountRecords& records, const Tally& tally, ViewOrder order) {
  if (order == ViewOrder::kRecord) return tally;
  Tally t = tally;
  Amount running;
  for (const EntrySpan& s : ViewEntries(records, order, ViewFilter())) {
    if (!records.entry(s.first).IsGhost()) (void)running.Add(EntrySignedAmount(records, s));
    // The first entry is record 2, hence r - 2. Every part of a split entry, and a ghost too, gets
    // the balance reached so far. `after` is written in place, so `tally` must be counted from
    // these same records.
    for (int r = s.first; r <= s.last; ++r) t.after[static_cast<size_t>(r - 2)] = running;
  }
  return t;
}

Amount ViewTotal(const AccountRecords& records, const std::vector<EntrySpan>& spans) {
  Amount total;
  for (const EntrySpan& s : spans) {
    if (!records.entry(s.first).IsGhost()) (void)total.Add(EntrySignedAmount(records, s));
  }
  return total;
}

int ViewIndex(const std::vector<EntrySpan>& spans, int record) {
  int best = 0, best_first = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    if (record >= spans[i].first && record <= spans[i].last) return static_cast<int>(i);
    // In date order the records do not ascend, so the whole list is scanned for the highest start
    // below `record`. With spans starting at 2, 21 and 3, record 4 gives index 2.
    if (spans[i].first < record && spans[i].first > best_first) {
      best = static_cast<int>(i);
      best_first = spans[i].first;
    }
  }
  return best;
}

int FindInView(const AccountRecords& records, const std::vector<EntrySpan>& spans,
               std::string_view answer, int from) {
  // Every record the find answer matches, by FindEntry's own rule.
  std::set<int> found;
  for (int at = records.last_record();;) {
    const int r = FindEntry(records, answer, at);
    // A record found twice ends the loop, so a search that comes round again cannot run forever.
    if (r == 0 || !found.insert(r).second || r <= 2) break;
    at = r - 1;
  }
  const int n = static_cast<int>(spans.size());
  if (found.empty() || n == 0) return -1;
  from = std::clamp(from, 0, n - 1);
  for (int i = 0; i < n; ++i) {
    // Adding n keeps the index from going negative: with n = 4 and from = 1 the items visited are
    // 1, 0, 3, 2.
    const EntrySpan& s = spans[static_cast<size_t>((from - i + n) % n)];
    auto hit = found.lower_bound(s.first);
    if (hit != found.end() && *hit <= s.last) return (from - i + n) % n;
  }
  return -1;
}

}  // namespace checkbook::check_register
