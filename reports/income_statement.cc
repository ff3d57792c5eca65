#include "reports/income_statement.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "book/account_files.h"
#include "foundation/record_io.h"
#include "foundation/text.h"
#include "reports/account_reports.h"

namespace checkbook::reports {

namespace {

constexpr int kLedgerUnit = 2;

constexpr const char* kMonths[12] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                     "MAY",       "JUNE",     "JULY",     "AUGUST",
                                     "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};

// Left out of the statement, and marked as placed wherever they are met.
bool LeftOut(const ClassCode& c) {
  return c.ledger_class == LedgerClass::kIncome || c.ledger_class == LedgerClass::kDeduction ||
         c.ledger_class == LedgerClass::kNeither;
}

bool BeginsWithC(std::string_view class_code) {
  return !class_code.empty() && class_code[0] == 'C';
}

// A product of the depreciation, as the amount its double is.
void AddProduct(Amount* sum, double product) {
  Amount a;
  if (Amount::FromDouble(product, &a).ok()) AddAmount(sum, a);
}

class Marks {
 public:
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
  auto account = [&](int r) -> const StatementAccount& {
    return in.ledger[static_cast<size_t>(r - 1)];
  };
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
      if (marks.used(r)) continue;
      const StatementAccount& a = account(r);
      if (LeftOut(ClassifyClassCode(a.class_code))) {
        marks.Mark(r);
        continue;
      }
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
    const auto k = static_cast<size_t>(c.rate - 1);
    const double amount = a.amount.ToDouble();
    st.credit += static_cast<double>(in.credit[k]) * amount / 10;
    st.depreciation += static_cast<double>(in.depreciation[k]) * amount;
  }
  AddProduct(&st.expense_total, st.depreciation);
  const bool all_placed = marks.count() == in.last_record;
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
  for (int r : in.index) {
    if (BeginsWithC(account(r).class_code)) st.capital.push_back(r);
  }
  return st;
}

Amount Statement::net() const {
  Amount net = income_total;
  SubtractAmount(&net, expense_total);
  return net;
}

Amount MonthSum(const std::vector<CheckEntryView>& entries, std::string_view month,
                std::string_view year) {
  Amount sum;
  for (const CheckEntryView& e : entries) {
    if (e.month() == month && e.year() == year) AddAmount(&sum, e.amount());
  }
  return sum;
}

bool YearAccepted(std::string_view year, std::string_view current_date) {
  if (year.size() < 2) return false;
  double current = current_date.size() >= 6 ? NumericValue(current_date.substr(4, 2)) : 0;
  return std::fabs(NumericValue(year) - current) <= 1;
}

std::string MonthName(std::string_view month) {
  double v = NumericValue(month);
  if (v < 1 || v > 12 || v != std::floor(v)) return "";
  return kMonths[static_cast<int>(v) - 1];
}

std::string HeadingYear(std::string_view year) {
  const bool two_digits = year.size() == 2 && std::isdigit(static_cast<unsigned char>(year[0])) &&
                          std::isdigit(static_cast<unsigned char>(year[1]));
  return (two_digits && year < "80" ? "20" : "19") + std::string(year);
}

namespace {

// The statement asked for: the year to date, or one month.
struct Period {
  bool one_month = false;
  std::string month, year;              // the first two characters, as dates hold them
  std::string typed_month, typed_year;  // the answers whole, for the heading
};

enum class Asked { kStatement, kLeave, kInputEnded };

Asked AskPeriod(Screen& screen, const std::string& current_date, Period* period) {
  double choice = 0;
  for (;;) {
    screen.out().Line("1. YEAR TO DATE INCOME STATEMENT");
    screen.out().Line("2. INCOME STATEMENT FOR ONE MONTH (DOES NOT PRINT CAPITAL ITEMS)");
    screen.out().EndLine();
    std::optional<std::string> answer = screen.LineEntry("ENTER CHOICE");
    if (!answer) return Asked::kInputEnded;
    if (IsEnd(*answer)) return Asked::kLeave;
    choice = NumericValue(*answer);
    if (choice == 1 || choice == 2) break;
    screen.Clear();
  }
  if (choice == 1) return Asked::kStatement;
  period->one_month = true;
  std::optional<std::string> month;
  do {
    screen.Clear();
    month = screen.LineEntry("ENTER MONTH IN THE FORMAT <MM>");
    if (!month) return Asked::kInputEnded;
  } while (month->size() < 2);
  std::optional<std::string> year;
  do {
    year = screen.LineEntry("ENTER YEAR IN THE FORMAT <YY>");
    if (!year) return Asked::kInputEnded;
  } while (!YearAccepted(*year, current_date));
  period->typed_month = *month;
  period->typed_year = *year;
  period->month = month->substr(0, 2);
  period->year = year->substr(0, 2);
  return Asked::kStatement;
}

// The statement's input; for one month also the records where a ledger
// chain came back on itself (`*broken`, in ledger record order).
StatementInput Gather(const AccountFiles& files, int last_record, const Period& period,
                      const StartupSettings& settings, std::vector<int>* broken) {
  StatementInput in;
  for (int n = 1; n <= files.ledger_records(); ++n) {
    const LedgerRecord& l = *files.ledger(n);
    Amount amount = l.total();
    if (period.one_month) {
      std::vector<CheckEntryView> entries;
      int repeated = 0;
      for (int e : files.Chain(l.ledger_pointer(), &repeated)) entries.push_back(files.entry(e));
      if (repeated) broken->push_back(repeated);
      amount = MonthSum(entries, period.month, period.year);
    }
    in.ledger.push_back({l.name(), l.class_code(), amount});
  }
  in.last_record = last_record;
  for (int i = 2; i <= files.index_end(); ++i) {
    if (files.IndexedLedger(i)) in.index.push_back(files.index(i).record());
  }
  in.groups = files.groups();
  for (size_t k = 0; k < 4; ++k) {
    in.credit[k] = static_cast<float>(settings.credit[k]);
    in.depreciation[k] = static_cast<float>(settings.depreciation[k]);
  }
  return in;
}

// A section heading from column 5: on the printer between blank lines.
bool SectionHeading(ReportOutput& out, std::string_view title) {
  out.add_lines(out.to_printer() ? 2 : 0);
  if (!out.Count()) return false;
  out.PrinterBlank();
  out.device().Tab(5).Line(Shown(title));
  out.PrinterBlank();
  return true;
}

bool AccountLines(ReportOutput& out, const std::vector<StatementLine>& lines) {
  for (const StatementLine& line : lines) {
    if (!out.AccountLine(line.name, line.amount)) return false;
  }
  return true;
}

bool WriteIncome(ReportOutput& out, const Period& period, const Statement& st) {
  std::string heading = "INCOME ITEMS";
  if (period.one_month) {
    heading += " FOR " + MonthName(period.typed_month) + " " + HeadingYear(period.typed_year);
  } else if (out.to_printer()) {
    heading += " ";
  }
  out.device().Line(heading);
  out.add_lines(2);
  out.Blank();
  if (!AccountLines(out, st.income)) return false;
  out.add_lines(3);
  out.Blank();
  out.device().Tab(20).Text("TOTAL INCOME ==> ").Pattern(kAmountPattern, {st.income_total});
  out.device().EndLine();
  out.Blank();
  return true;
}

bool WriteGroups(ReportOutput& out, const Statement& st) {
  for (const StatementGroup& group : st.groups) {
    if (!SectionHeading(out, group.title)) return false;
    if (!AccountLines(out, group.lines)) return false;
    if (!out.Count()) return false;
    out.device().Tab(45).Pattern(kAmountPattern, {group.subtotal}).EndLine();
  }
  return true;
}

bool WriteOther(ReportOutput& out, const Statement& st) {
  if (!st.other) return true;
  out.add_lines(1);
  if (!SectionHeading(out, "OTHER")) return false;
  if (st.depreciation != 0) {
    LineOutput& d = out.device();
    d.Text("FIRST YEAR DEPRECIATION").Tab(30).Pattern(kAmountPattern, {st.depreciation}).EndLine();
    d.Text("(Investment credit:").Pattern(kAmountPattern, {st.credit}).Text(")").EndLine();
    out.add_lines(2);
  }
  return AccountLines(out, st.other_lines);
}

void TotalLines(LineOutput& o, const Statement& st, bool printer) {
  auto blank = [&] { printer ? o.Text(" ").EndLine() : o.EndLine(); };
  blank();
  o.Tab(20).Text("TOTAL EXPENSES ==> ").Pattern(kAmountPattern, {st.expense_total}).EndLine();
  blank();
  o.Tab(25).Text("NET OVER EXPENSES ==> ").Pattern(kAmountPattern, {st.net()}).EndLine();
}

bool WriteCapitalItems(Reporting& r, const AccountFiles& files, const Statement& st) {
  ReportOutput& out = r.out;
  out.PrinterBlank();
  out.device().Tab(30).Line("DEPRECIABLE CAPITAL ITEMS");
  out.Blank();
  out.add_lines(out.to_printer() ? 4 : 2);
  for (int record : st.capital) {
    if (!ListAccount(r.out, BuildLedgerListing(files, *files.ledger(record)))) return false;
  }
  out.PageEject();
  return true;
}

// From the statement question to the end of the statement (before the
// release and the closing pause).
Flow RunStatement(Reporting& r, const AccountFiles& files, int last_record) {
  ReportOutput& out = r.out;
  Period period;
  switch (AskPeriod(r.screen, r.settings.current_date, &period)) {
    case Asked::kInputEnded:
      return Flow::kInputEnded;
    case Asked::kLeave:
      return Flow::kGoOn;
    case Asked::kStatement:
      break;
  }
  std::vector<int> broken;
  const Statement st = BuildStatement(Gather(files, last_record, period, r.settings, &broken));
  r.screen.Clear();
  if (!WriteIncome(out, period, st) || !WriteGroups(out, st) || !WriteOther(out, st)) {
    return Flow::kInputEnded;
  }
  // The month sums stopped where a chain came back on itself.
  for (int record : broken) {
    if (!out.ChainBrokenLine(record)) return Flow::kInputEnded;
  }
  TotalLines(out.screen(), st, /*printer=*/false);
  if (out.to_printer()) TotalLines(out.device(), st, /*printer=*/true);
  out.add_lines(4);
  if (out.to_printer()) {
    out.PageEject();
    out.set_lines(1);
  }
  if (!period.one_month && !WriteCapitalItems(r, files, st)) return Flow::kInputEnded;
  return Flow::kGoOn;
}

}  // namespace

Flow IncomeStatement(Reporting& r) {
  r.screen.Clear();
  if (!r.out.Choose()) return Flow::kInputEnded;
  AccountFiles files(r.files, r.book);
  Status s = files.LoadIndex();
  if (s.ok()) s = files.LoadChecks();
  if (s.ok()) s = files.LoadLedger();
  if (s.ok()) s = files.LoadGroups();
  if (!s.ok()) return SayFileTrouble(r.out, s);
  if (!RegisterUnit(r, kLedgerUnit, r.book.ledger_catalogue_name())) return Flow::kStop;
  int last_record = ScanEnd(r.catalogue.unit(kLedgerUnit).eof_pointer, files.ledger_records());
  r.out.set_lines(1);
  Flow o = RunStatement(r, files, last_record);
  (void)r.catalogue.Release(kLedgerUnit);  // never modified: writes nothing
  if (o != Flow::kGoOn) return o;
  return r.out.Pause() ? Flow::kGoOn : Flow::kInputEnded;
}

}  // namespace checkbook::reports
