/*
 * Turns a finished reconciliation into report lines and puts such lines on the printer.
 * ReconcileReport traces the entries a finish marked into the present register and formats each
 * through EntryLine, which also counts it in a Totals; the summary figures stand above that list
 * but need its sums, so the list is built first and added later. The entries still outstanding go
 * through the same EntryLine with a Totals of their own. PrintReport knows nothing of what the
 * lines say and only divides them into pages.
 */
#include "register/reconcile_report.h"

#include "book/entry_rules.h"
#include "book/reconcile.h"
#include "book/split_entry.h"
#include "foundation/print_job.h"
#include "foundation/text.h"
#include "register/layout.h"

namespace checkbook::check_register {

namespace {

constexpr int kAmountWidth = 13;

// Text too long for the column loses its end: Right("123456", 5) gives "12345".
std::string Right(const std::string& t, size_t width) {
  return t.size() >= width ? t.substr(0, width) : std::string(width - t.size(), ' ') + t;
}

std::string Columns() {
  return "  " + Right("REC", 5) + " K " + Right("CHK#", 5) + "   DATE   " + Field("PAYEE", 20) +
         " " + Right("DEPOSIT", kAmountWidth) + " " + Right("PAYMENT", kAmountWidth);
}

struct Totals {
  int deposits = 0, payments = 0, ghosts = 0;
  Amount deposit_sum, payment_sum;
};

// An entry's line, its amount (a split entry's total, `split`) in the
// deposit or the payment column; a ghost's in parentheses, counted in
// neither.
std::string EntryLine(int record, const CheckEntry& e, const Amount& total, bool split, Totals* t) {
  const std::string date = IsDate(e.date()) ? ShowDate(e.date()) : Field(Printable(e.date()), 8);
  std::string deposit(kAmountWidth, ' '), payment(kAmountWidth, ' ');
  if (e.IsGhost()) {
    deposit = "(NOT COUNTED)";
    payment = Right("(" + AmountText(EntryAmount(e)) + ")", kAmountWidth);
    ++t->ghosts;
  } else if (split ? total.IsNegative() : e.IsDebit()) {
    // A split's side follows the sign of its total, since its parts may go both ways: -30.00 and
    // +10.00 make -20.00, shown as a payment of 20.00. A single entry's side comes from IsDebit.
    payment = AmountColumn(-total, kAmountWidth);
    ++t->payments;
    (void)t->payment_sum.Add(-total);
  } else {
    deposit = AmountColumn(total, kAmountWidth);
    ++t->deposits;
    (void)t->deposit_sum.Add(total);
  }
  return "  " + Right(std::to_string(record), 5) + " " +
         Printable(std::string(1, e.kind_letter())) + " " + Printable(e.check_number()) + " " +
         date + " " + Printable(e.payee()) + " " + deposit + " " + payment;
}

// Under the amount columns, which begin after 46 characters.
std::string TotalsLine(const Totals& t) {
  return Field("  TOTALS", 46) + AmountColumn(t.deposit_sum, kAmountWidth) + " " +
         AmountColumn(t.payment_sum, kAmountWidth);
}

std::string Figure(const std::string& label, const Amount& value) {
  return Field(label, 32) + AmountColumn(value, kAmountWidth);
}

std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// What was cleared, and for how much, comes from `last`; what has become of it since comes from
// `records`. The cleared figures thus stay those of the finish when the register changes later.
std::vector<std::string> ReconcileReport(const AccountRecords& records, const std::string& account,
                                         const FinishedReconciliation& last) {
  std::vector<std::string> lines;
  auto add = [&](std::string line) { lines.push_back(std::move(line)); };
  add("RECONCILIATION OF ACCOUNT " + account + " WITH THE STATEMENT OF " +
      ShowDate(last.statement_date));
  add("FINISHED " + ShowDate(last.finish_date) + ", EACH ENTRY CLEARED MARKED \"" + last.mark +
      "\"");
  add("");

  // The cleared entries as the finish marked them, and what became of them.
  std::vector<std::string> cleared;
  Totals c;
  const std::string mark = last.mark;
  // The results stand in the order of `last.marked`, which `traced[i]` below relies on.
  const std::vector<Traced> traced =
      Trace(records, last.marked, [&](const CheckEntry& e) { return e.reconcile_mark() == mark; });
  size_t summed = 0;  // the marked entries up to here are on a line already
  for (size_t i = 0; i < last.marked.size(); ++i) {
    // A split entry is one line, the parts marked with it summed into it.
    const CheckEntry& e = last.marked[i].entry;
    // With a split's first record at i = 4 and its parts at 5 and 6, `summed` goes to 7: one line
    // is written, and 5 and 6 add only the notes below.
    if (i >= summed) {
      Amount total = e.IsGhost() ? Amount() : SignedAmount(e);
      summed = i + 1;
      while (summed < last.marked.size() && IsSplitPart(last.marked[summed].entry)) {
        (void)total.Add(SignedAmount(last.marked[summed++].entry));
      }
      cleared.push_back(EntryLine(last.marked[i].record, e, total, summed > i + 1, &c));
    }
    const Traced& t = traced[i];
    if (t.where == Whereabouts::kFound && t.record != last.marked[i].record) {
      cleared.push_back("        NOW RECORD " + std::to_string(t.record));
    } else if (t.where == Whereabouts::kSettled) {
      cleared.push_back("        NO LONGER MARKED \"" + mark + "\" (RECORD " +
                        std::to_string(t.record) + ")");
    } else if (t.where == Whereabouts::kChanged) {
      cleared.push_back("        CHANGED SINCE THE FINISH");
    } else if (t.where == Whereabouts::kGone) {
      cleared.push_back("        NO LONGER IN THE REGISTER");
    }
  }
  Amount difference = last.statement_balance;
  (void)difference.Subtract(last.reconciled_after);
  add(Figure("STATEMENT BALANCE", last.statement_balance));
  add(Figure("RECONCILED BEFORE", last.reconciled_before));
  // These counts are of lines, so a split counts once, and ghosts are in neither.
  add(Figure("+ " + Count(c.deposits, "DEPOSIT", "DEPOSITS") + " CLEARED", c.deposit_sum));
  add(Figure("- " + Count(c.payments, "PAYMENT", "PAYMENTS") + " CLEARED", c.payment_sum));
  add(Figure("= CLEARED BALANCE", last.reconciled_after));
  add(Figure("DIFFERENCE", difference));
  add("");
  std::string heading = "CLEARED: " + Count(EntriesAmong(last.marked), "ENTRY", "ENTRIES");
  if (c.ghosts) heading += ", " + Count(c.ghosts, "GHOST", "GHOSTS") + " AMONG THEM, NOT COUNTED";
  add(heading);
  if (!last.marked.empty()) {
    add(Columns());
    for (std::string& line : cleared) add(std::move(line));
    add(TotalsLine(c));
  }
  add("");

  // What is still open up to the statement's date, as the register is now.
  Reconciliation open;
  // Only the date is set, so no ticks of an open session come into the report.
  open.statement_date = last.statement_date;
  const std::vector<int> outstanding = List(records, open).records;
  add("STILL OUTSTANDING TO " + ShowDate(last.statement_date) + ": " +
      Count(static_cast<int>(outstanding.size()), "ENTRY", "ENTRIES"));
  if (!outstanding.empty()) {
    Totals o;
    add(Columns());
    for (int record : outstanding) {
      const EntrySpan span = EntryAt(records, record);
      const CheckEntry& e = records.entry(record);
      add(EntryLine(record, e, e.IsGhost() ? Amount() : EntrySignedAmount(records, span),
                    span.split(), &o));
    }
    add(TotalsLine(o));
  }
  return lines;
}

Status PrintReport(Printer& printer, const std::vector<std::string>& lines) {
  constexpr int kPageLines = 60, kFormLines = 66;
  std::string said;
  // Collects what the job says while it runs; it becomes the error text if the job fails.
  LineOutput notice([&](std::string_view b) { said += b; });
  {
    PrintJob job(printer, notice);
    int on_page = 0;
    for (const std::string& line : lines) {
      // Pages are ended by blank lines. The test comes before a line is printed, so exactly 60
      // lines take one page; 61 lines take 60, 6 blanks, 1 and 65 blanks, two forms of 66. No
      // lines at all still feed one blank form.
      if (on_page == kPageLines) {
        for (; on_page < kFormLines; ++on_page) job.out().EndLine();
        on_page = 0;
      }
      job.out().Line(line);
      ++on_page;
    }
    for (; on_page < kFormLines; ++on_page) job.out().EndLine();
    job.End();
    if (!job.failed()) return Status::Ok();
  }
  return Status::IOError(Trim(Printable(said)));
}

}  // namespace checkbook::check_register
