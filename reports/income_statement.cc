/*
 * Asks which period the income statement covers, has BuildPeriodStatement work out its figures
 * from the loaded account files, and writes them section by section to the screen or printer.
 * IncomeStatement chooses the output, loads the files and registers the ledger unit before
 * RunStatement settles the period and hands the figures to WriteStatement. The section writers
 * share one ReportOutput and its line count, and a false from any of them stops the report, which
 * RunStatement turns into kInputEnded.
 */
#include "reports/income_statement.h"

#include "book/account_files.h"
#include "book/income_statement.h"
#include "foundation/record_io.h"
#include "foundation/text.h"
#include "reports/account_reports.h"

namespace checkbook::reports {

namespace {

enum class Asked { kStatement, kLeave, kInputEnded };

// Fills `period` only for choice 2, and only once both month and year are in; choice 1 leaves it
// as the caller made it, which stands for the year to date.
Asked AskPeriod(Screen& screen, const std::string& current_date, StatementPeriod* period) {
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
    // Only the length is tested here: "1" is asked again, "01" goes on.
    if (!month) return Asked::kInputEnded;
  } while (month->size() < 2);
  std::optional<std::string> year;
  do {
    year = screen.LineEntry("ENTER YEAR IN THE FORMAT <YY>");
    if (!year) return Asked::kInputEnded;
  } while (!YearAccepted(*year, current_date));
  period->month = *month;
  period->year = *year;
  return Asked::kStatement;
}

// A section heading from column 5: on the printer between blank lines.
bool SectionHeading(ReportOutput& out, std::string_view title) {
  // The blank lines are added before Count, so that it sees the heading's full height before
  // anything is written.
  out.add_lines(out.to_printer() ? 2 : 0);
  if (!out.Count()) return false;
  out.PrinterBlank();
  out.device().Tab(5).Line(Printable(title));
  out.PrinterBlank();
  return true;
}

bool WriteIncome(ReportOutput& out, const PeriodStatement& ps) {
  const Statement& st = ps.statement;
  std::string heading = "INCOME ITEMS";
  if (ps.one_month) {
    // A one-month statement is named by its month even when the output holds a period; with
    // neither, the heading stays bare.
    heading += " FOR " + ps.month_name + " " + ps.year;
  } else if (ps.range && out.period()) {
    heading += " FOR " + out.period()->Shown();
  } else if (out.to_printer()) {
    heading += " ";
  }
  out.device().Line(heading);
  out.add_lines(2);
  out.Blank();
  if (!out.AccountLines(st.income)) return false;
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
    if (!out.AccountLines(group.lines)) return false;
    // AccountLines has finished with the group's accounts, so the subtotal's own line is counted
    // here.
    if (!out.Count()) return false;
    out.device().Tab(45).Pattern(kAmountPattern, {group.subtotal}).EndLine();
  }
  return true;
}

// With no OTHER section this writes nothing and still returns true, so the totals follow. On the
// printer 3 lines are added ahead of the heading: 1 here and 2 in SectionHeading.
bool WriteOther(ReportOutput& out, const Statement& st) {
  if (!st.other) return true;
  out.add_lines(1);
  if (!SectionHeading(out, "OTHER")) return false;
  // The credit is shown only along with a depreciation; the 2 lines added below are these two,
  // written straight to the device.
  if (st.depreciation != 0) {
    LineOutput& d = out.device();
    d.Text("FIRST YEAR DEPRECIATION").Tab(30).Pattern(kAmountPattern, {st.depreciation}).EndLine();
    d.Text("(Investment credit:").Pattern(kAmountPattern, {st.credit}).Text(")").EndLine();
    out.add_lines(2);
  }
  return out.AccountLines(st.other_lines);
}

void TotalLines(LineOutput& o, const Statement& st, bool printer) {
  // A blank line on the printer carries one space, on the screen nothing.
  auto blank = [&] { printer ? o.Text(" ").EndLine() : o.EndLine(); };
  blank();
  o.Tab(20).Text("TOTAL EXPENSES ==> ").Pattern(kAmountPattern, {st.expense_total}).EndLine();
  blank();
  o.Tab(25).Text("NET OVER EXPENSES ==> ").Pattern(kAmountPattern, {st.net()}).EndLine();
}

bool WriteCapitalItems(ReportOutput& out, const PeriodStatement& ps) {
  out.PrinterBlank();
  out.device().Tab(30).Line("DEPRECIABLE CAPITAL ITEMS");
  out.Blank();
  out.add_lines(out.to_printer() ? 4 : 2);
  for (const LedgerListing& item : ps.capital_items) {
    if (!ListAccount(out, item)) return false;
  }
  out.PageEject();
  return true;
}

}  // namespace

bool WriteStatement(ReportOutput& out, const PeriodStatement& ps) {
  const Statement& st = ps.statement;
  if (!WriteIncome(out, ps) || !WriteGroups(out, st) || !WriteOther(out, st)) return false;
  // The month sums stopped where a chain came back on itself.
  for (int record : ps.chains_broken_at) {
    if (!out.ChainBrokenLine(record)) return false;
  }
  // The totals go to the screen even when the report is printed, and then to the printer as well.
  TotalLines(out.screen(), st, /*printer=*/false);
  if (out.to_printer()) TotalLines(out.device(), st, /*printer=*/true);
  out.add_lines(4);
  if (out.to_printer()) {
    out.PageEject();
    // The capital items start on a fresh page, so the count starts over with it.
    out.set_lines(1);
  }
  return ps.one_month || WriteCapitalItems(out, ps);
}

namespace {

// From the statement question to the end of the statement (before the
// release and the closing pause). Over a period asked for at the output
// question there is no question: the statement is the period's.
Flow RunStatement(Reporting& r, const AccountFiles& files, int last_record,
                  const PeriodBook* range) {
  StatementPeriod period;
  if (range) {
    // A pointer into the caller's PeriodBook, which must live until the statement is built.
    period.range = &range->ledger();
  } else {
    switch (AskPeriod(r.screen, r.settings.current_date, &period)) {
      case Asked::kInputEnded:
        return Flow::kInputEnded;
      case Asked::kLeave:
        // Leaving at the menu counts as going on, so IncomeStatement still releases the unit and
        // pauses.
        return Flow::kGoOn;
      case Asked::kStatement:
        break;
    }
  }
  const PeriodStatement ps = BuildPeriodStatement(files, last_record, period, r.settings);
  r.screen.Clear();
  return WriteStatement(r.out, ps) ? Flow::kGoOn : Flow::kInputEnded;
}

}  // namespace

Flow IncomeStatement(Reporting& r) {
  r.screen.Clear();
  if (!r.out.Choose()) return Flow::kInputEnded;
  AccountFiles files(r.files, r.book);
  Status s = ReadFiles(r, &files,
                       {&AccountFiles::LoadIndex, &AccountFiles::LoadChecks,
                        &AccountFiles::LoadLedger, &AccountFiles::LoadGroups});
  if (!s.ok()) return SayFileTrouble(r.out, s);
  PeriodBook range;
  if (r.out.period()) {
    bool loaded = false;
    Flow o = ReadPeriod(r, files, &range, &loaded);
    // ReadPeriod's flow matters only when nothing was loaded; otherwise it is dropped.
    if (!loaded) return o;
  }
  // Registration comes first because the unit's end-of-file pointer, read next, bounds the ledger
  // scan.
  if (!RegisterUnit(r, kLedgerUnit, r.book.ledger_catalogue_name())) return Flow::kStop;
  int last_record = ScanEnd(r.catalogue.unit(kLedgerUnit).eof_pointer, files.ledger_records());
  r.out.set_lines(1);
  // The flow is kept rather than returned at once, so that the unit is released however the
  // statement ended.
  Flow o = RunStatement(r, files, last_record, r.out.period() ? &range : nullptr);
  (void)r.catalogue.Release(kLedgerUnit);  // never modified: writes nothing
  if (o != Flow::kGoOn) return o;
  return r.out.Pause() ? Flow::kGoOn : Flow::kInputEnded;
}

}  // namespace checkbook::reports
