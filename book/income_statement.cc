/*
 * Builds an income statement from the account files, for one month, a range or the stored totals.
 * Gather turns the files into a plain StatementInput, BuildStatement sorts its accounts into
 * income, groups, capital and other, and BuildPeriodStatement adds the heading and the capital
 * listings. Ledger records are numbered from 1 throughout. The passes of BuildStatement share one
 * set of marks and must keep their order, because what an earlier pass has marked is passed over
 * by the later ones.
 */
#include "book/income_statement.h"

#include <cctype>
#include <cmath>

#include "book/date.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

constexpr const char* kMonths[12] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                     "MAY",       "JUNE",     "JULY",     "AUGUST",
                                     "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};

// Left out of the statement, and marked as placed wherever they are met.
bool LeftOut(const ClassCode& c) {
  return c.ledger_class == LedgerClass::kIncome || c.ledger_class == LedgerClass::kDeduction ||
         c.ledger_class == LedgerClass::kNeither;
}

// Looks at the letter alone, unlike ClassifyClassCode, so it can also match a code that does not
// classify as capital.
bool BeginsWithC(std::string_view class_code) {
  return !class_code.empty() && class_code[0] == 'C';
}

// A product of the depreciation, as the amount its double is.
void AddProduct(Amount* sum, double product) {
  // Depreciation is added up as a double and turned into an Amount once, at the end, so there is
  // one conversion rather than one for each account.
  Amount a;
  if (Amount::FromDouble(product, &a).ok()) AddAmount(sum, a);
}

// Remembers which ledger records have found their place. Mark counts every call, even a repeated
// one, so callers test used() first; a record marked twice would spoil the comparison of count()
// with the last record.
class Marks {
 public:
  // One slot more than there are records, so a record number from 1 serves as the index; slot 0
  // stays unused.
  explicit Marks(size_t records) : used_(records + 1, false) {}
  bool used(int r) const { return used_[static_cast<size_t>(r)]; }
  void Mark(int r) {
    used_[static_cast<size_t>(r)] = true;
    ++count_;
  }
  int count() const { return count_; }

 private:
  std::vector<bool> used_;
  int count_ = 0;
};

}  // namespace

Statement BuildStatement(const StatementInput& in) {
  Statement st;
  Marks marks(in.ledger.size());
  // Takes a record number from 1, with no range check: the index and last_record must stay within
  // the ledger.
  auto account = [&](int r) -> const StatementAccount& {
    return in.ledger[static_cast<size_t>(r - 1)];
  };
  // Income comes in index order and is not marked here; the group pass marks it when it meets it.
  for (int r : in.index) {
    const StatementAccount& a = account(r);
    if (ClassifyClassCode(a.class_code).ledger_class != LedgerClass::kIncome) continue;
    AddAmount(&st.income_total, a.amount);
    st.income.push_back({a.name, a.amount});
  }
  // Groups take the accounts in ledger record order, not code order.
  for (const GroupRecord& g : in.groups) {
    StatementGroup group{g.title(), {}, Amount()};
    for (int r = 1; r <= in.last_record; ++r) {
      // An account belongs to the first group that takes it, so a second group with the same code
      // would get nothing.
      if (marks.used(r)) continue;
      const StatementAccount& a = account(r);
      if (LeftOut(ClassifyClassCode(a.class_code))) {
        marks.Mark(r);
        continue;
      }
      // Codes beginning with C are held back even from a group that carries the same code, because
      // the capital pass comes later.
      if (BeginsWithC(a.class_code) || a.class_code != g.code()) continue;
      marks.Mark(r);
      AddAmount(&group.subtotal, a.amount);
      AddAmount(&st.expense_total, a.amount);
      group.lines.push_back({a.name, a.amount});
    }
    st.groups.push_back(std::move(group));
  }
  for (int r : in.index) {
    const StatementAccount& a = account(r);
    ClassCode c = ClassifyClassCode(a.class_code);
    if (marks.used(r) || c.ledger_class != LedgerClass::kCapital) continue;
    marks.Mark(r);
    // Rates are numbered from 1, the arrays from 0.
    const auto k = static_cast<size_t>(c.rate - 1);
    const double amount = a.amount.ToDouble();
    // The credit rate is in tenths and the depreciation rate is a plain factor. For an amount of
    // 500, a credit rate of 1 adds 50 and a depreciation rate of 0.25 adds 125.
    st.credit += static_cast<double>(in.credit[k]) * amount / 10;
    st.depreciation += static_cast<double>(in.depreciation[k]) * amount;
  }
  AddProduct(&st.expense_total, st.depreciation);
  const bool all_placed = marks.count() == in.last_record;
  // The section is needed when an account is still unplaced or there is depreciation to show. With
  // depreciation alone it has no account lines, and the loop below is skipped.
  st.other = !(all_placed && st.depreciation == 0);
  if (st.other && !all_placed) {
    for (int r : in.index) {
      if (marks.used(r)) continue;
      const StatementAccount& a = account(r);
      if (LeftOut(ClassifyClassCode(a.class_code))) {
        marks.Mark(r);
        continue;
      }
      AddAmount(&st.expense_total, a.amount);
      st.other_lines.push_back({a.name, a.amount});
    }
  }
  // Goes by the letter and ignores the marks, so accounts already used for depreciation are listed
  // here too.
  for (int r : in.index) {
    if (BeginsWithC(account(r).class_code)) st.capital.push_back(r);
  }
  return st;
}

// Subtracts from a copy, so the totals stay as they are; a loss comes out negative.
Amount Statement::net() const {
  Amount net = income_total;
  SubtractAmount(&net, expense_total);
  return net;
}

Amount MonthSum(const std::vector<CheckEntryView>& entries, std::string_view month,
                std::string_view year) {
  Amount sum;
  for (const CheckEntryView& e : entries) {
    // Month and year are compared as text, so "7" does not match a stored "07". No match gives a
    // sum of 0.
    if (e.month() == month && e.year() == year) AddAmount(&sum, e.amount());
  }
  return sum;
}

bool YearAccepted(std::string_view year, std::string_view current_date) {
  if (year.size() < 2) return false;
  double current = current_date.size() >= 6 ? NumericValue(current_date.substr(4, 2)) : 0;
  // At most one year either way: with a current date of 070487, the years 86, 87 and 88 pass.
  return std::fabs(NumericValue(year) - current) <= 1;
}

std::string MonthName(std::string_view month) {
  double v = NumericValue(month);
  // The last test refuses fractions such as 1.5, which the cast below would cut to a valid month.
  if (v < 1 || v > 12 || v != std::floor(v)) return "";
  return kMonths[static_cast<int>(v) - 1];
}

std::string HeadingYear(std::string_view year) {
  const bool two_digits = year.size() == 2 && std::isdigit(static_cast<unsigned char>(year[0])) &&
                          std::isdigit(static_cast<unsigned char>(year[1]));
  // Anything but two digits is set after "19" as it stands; two digits go through the date window,
  // so "87" gives 1987 and "05" gives 2005.
  if (!two_digits) return "19" + std::string(year);
  return std::to_string(Date::FullYear((year[0] - '0') * 10 + (year[1] - '0')));
}

namespace {

// The statement's input; for one month also the records where a ledger
// chain came back on itself (`*broken`, in ledger record order).
StatementInput Gather(const AccountFiles& files, int last_record, const StatementPeriod& period,
                      const StartupSettings& settings, std::vector<int>* broken) {
  const std::string month = period.month.substr(0, 2), year = period.year.substr(0, 2);
  StatementInput in;
  // Each record is appended in turn, so record n lands at position n - 1, which is where
  // BuildStatement looks for it.
  for (int n = 1; n <= files.ledger_records(); ++n) {
    const LedgerRecord& l = *files.ledger(n);
    Amount amount = period.range ? period.range->Total(l.code()) : l.total();
    // The month's sum replaces whatever amount was chosen above, so a month takes precedence over
    // a range.
    if (period.one_month) {
      std::vector<CheckEntryView> entries;
      int repeated = 0;
      // `repeated` stays 0 for a sound chain. Otherwise it is noted for the caller, and the
      // entries the walk returned are still summed.
      for (int e : files.Chain(l.ledger_pointer(), &repeated)) entries.push_back(files.entry(e));
      if (repeated) broken->push_back(repeated);
      amount = MonthSum(entries, month, year);
    }
    in.ledger.push_back({l.name(), l.class_code(), amount});
  }
  in.last_record = last_record;
  for (int i = 2; i <= files.index_end(); ++i) {
    // Only index slots that lead to a ledger record are passed on, since BuildStatement looks up
    // each number unchecked.
    if (files.IndexedLedger(i)) in.index.push_back(files.index(i).record());
  }
  in.groups = files.groups();
  for (size_t k = 0; k < 4; ++k) {
    // The settings are narrowed to single precision here, so the products in BuildStatement carry
    // the rounding of a float rate.
    in.credit[k] = static_cast<float>(settings.credit[k]);
    in.depreciation[k] = static_cast<float>(settings.depreciation[k]);
  }
  return in;
}

}  // namespace

PeriodStatement BuildPeriodStatement(const AccountFiles& files, int last_record,
                                     const StatementPeriod& period,
                                     const StartupSettings& settings) {
  PeriodStatement ps;
  ps.one_month = period.one_month;
  ps.range = period.range != nullptr;
  if (period.one_month) {
    ps.month_name = MonthName(period.month);
    ps.year = HeadingYear(period.year);
  }
  // Gather fills chains_broken_at while the input is being made, so the list is complete once this
  // line is done.
  ps.statement = BuildStatement(Gather(files, last_record, period, settings, &ps.chains_broken_at));
  // One month's statement does not list the capital items.
  if (!period.one_month) {
    // The listings follow the order of statement.capital, one for each record, so the two lists
    // can be read side by side.
    for (int record : ps.statement.capital) {
      const LedgerRecord& account = *files.ledger(record);
      ps.capital_items.push_back(period.range ? BuildPeriodListing(account, *period.range)
                                              : BuildLedgerListing(files, account));
    }
  }
  return ps;
}

}  // namespace checkbook
