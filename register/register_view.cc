/*
 * Turns account records into the fixed-width text rows of the register and draws them through the
 * canvas. The drawing loop walks from the view's top row down, choosing for each row an entry's
 * own line, one of its parts or a blank. An entry's line takes its amount and running balance from
 * its span of records, then goes through the same formatter that serves an entry still held in a
 * form. The header, entry and part rows share one column layout, so a width changed in one must
 * change in the others.
 */
#include "register/register_view.h"

#include <algorithm>
#include <cstdio>

#include "book/entry_rules.h"
#include "foundation/text.h"
#include "register/layout.h"

namespace checkbook::check_register {

namespace {

// Text longer than `width` keeps its first characters and loses its end; shorter text is padded on
// the left.
std::string Right(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  return std::string(width - t.size(), ' ') + t;
}

// FindLedger counts from 1 and gives 0 for an unknown code, hence the subtraction and the empty
// name.
std::string LedgerName(const AccountRecords& records, const std::string& code) {
  const int ledger = FindLedger(records, code);
  return ledger ? Trim(Printable(records.ledger[static_cast<size_t>(ledger - 1)].name())) : "";
}

}  // namespace

std::string RegisterHeader() {
  return " " + Right("REC", 5) + " K " + Right("CHK#", 5) + "   DATE   " + Field("PAYEE", 20) +
         " " + Right("AMOUNT", 11) + " LEDG R " + Right("BALANCE", 13) + " ";
}

std::string EntryLine(const AccountRecords& records, const Tally& tally, EntrySpan span,
                      bool chosen, bool printed) {
  const CheckEntry& e = records.entry(span.first);
  const Amount amount = e.IsGhost() ? EntryAmount(e) : EntrySignedAmount(records, span);
  // Record 1 is the file's header, so balances start with record 2 at index 0. A split over
  // records 5 to 7 reads after[5], the balance once its last part is counted.
  return LineOf(span.first, e, amount, span.split(),
                tally.after[static_cast<size_t>(span.last - 2)], chosen, printed);
}

std::string LineOf(int record, const CheckEntry& e, const Amount& amount, bool split,
                   const Amount& balance, bool chosen, bool printed) {
  std::string number = Printable(e.check_number());
  if (record == 2 && Trim(number).empty()) number = "  FWD";
  // A stored date that fails IsDate is shown as it stands, fitted to the 8 columns of MM/DD/YY so
  // the payee still starts in its place.
  const std::string date = IsDate(e.date()) ? ShowDate(e.date()) : Field(Printable(e.date()), 8);
  std::string line;
  line += chosen ? kMarker : ' ';
  line += Right(std::to_string(record), 5) + " ";
  line += Printable(std::string(1, e.kind_letter())) + (printed ? kPrinted : ' ');
  line += number + " " + date + " " + Printable(e.payee()) + " ";
  // SPLIT fills five columns, as a four-character code and its blank do.
  line += AmountColumn(amount, 11) + " " + (split ? "SPLIT" : Printable(e.ledger_account()) + " ");
  line += e.IsReconciled() ? kReconciled : ' ';
  line += " " + (e.IsGhost() ? "(not counted)" : AmountColumn(balance, 13)) + " ";
  return line;
}

std::string PartLine(const AccountRecords& records, int record) {
  const CheckEntry& e = records.entry(record);
  std::string text = Trim(Printable(e.description()));
  // An unknown ledger code leaves the text empty and the columns blank.
  if (text.empty()) text = LedgerName(records, e.ledger_account());
  // The kind in its column; the description where the payee is, indented.
  std::string line(7, ' ');
  line += Printable(std::string(1, e.kind_letter())) + std::string(16, ' ');
  line += Field("  " + text, 20) + " " + AmountColumn(SignedAmount(e), 11) + " " +
          Printable(e.ledger_account());
  return line;
}

void DrawEntries(Ui& ui, int first_row, const std::vector<EntrySpan>& spans, const ListView& view,
                 int marked, const Tally* balances) {
  // Either tally is read by record number, not by row: a tally made for another order must still
  // hold the balance after record r at index r - 2.
  const Tally& tally = balances ? *balances : ui.tally;
  int item = view.ItemAt(view.top);
  // The top row may fall inside an opened entry. Two rows below the entry's own row, `part` starts
  // at 2 and the first row drawn is record span.first + 1.
  int part = item < 0 ? 0 : view.top - view.RowOf(item);  // 0 the entry's own row
  for (int i = 0; i < view.rows; ++i) {
    const int row = first_row + i;
    if (item < 0 || item >= static_cast<int>(spans.size())) {
      ui.canvas.Row(row, Framed(""));
      continue;
    }
    const EntrySpan& span = spans[static_cast<size_t>(item)];
    if (part == 0) {
      const bool is_chosen = item == marked;
      const bool printed = ui.records.entry(span.first).kind_letter() == kCheckKind &&
                           !ui.printed.empty() && !ui.printed.PrintedOn(ui.records, span).empty();
      ui.canvas.Row(row, Framed(EntryLine(ui.records, tally, span, is_chosen, printed)),
                    is_chosen ? 2 : 0, is_chosen ? 79 : 0);
    } else {
      ui.canvas.Row(row, Framed(PartLine(ui.records, span.first + part - 1)));
    }
    // `below` may be shorter than `spans`; an entry without a count there is drawn closed.
    const int below =
        item < static_cast<int>(view.below.size()) ? view.below[static_cast<size_t>(item)] : 0;
    if (part < below) {
      ++part;
    } else {
      ++item;
      part = 0;
    }
  }
}

std::string EntryDetail(const AccountRecords& records, int record) {
  const CheckEntry& e = records.entry(record);
  std::string line;
  std::string memo = Trim(Printable(e.description()));
  if (!memo.empty()) line += "MEMO: " + memo + "   ";
  const std::string code = e.ledger_account();
  int ledger = FindLedger(records, code);
  // A blank code is reported as missing whatever FindLedger returned for it.
  if (Trim(code).empty()) {
    line += "NO LEDGER ACCOUNT";
  } else if (ledger == 0) {
    line += "LEDGER: " + Trim(Printable(code)) + ", WHICH IS NO ACCOUNT";
  } else {
    const LedgerRecord& l = records.ledger[static_cast<size_t>(ledger - 1)];
    line += "LEDGER: " + Trim(Printable(code)) + " " + Trim(Printable(l.name())) + ", " +
            ClassMeaning(records, l.class_code());
  }
  std::string account = Trim(Printable(e.account()));
  if (!account.empty()) line += "   CUSTOMER: " + account;
  return line;
}

std::string EntryDetail(const AccountRecords& records, EntrySpan span,
                        const std::string& split_note) {
  if (!span.split()) return EntryDetail(records, span.first);
  std::string line = "SPLIT IN " + std::to_string(span.records());
  if (!split_note.empty()) line += " (" + split_note + ")";
  line += ":";
  for (int r = span.first; r <= span.last; ++r) {
    const std::string code = records.entry(r).ledger_account();
    const std::string name = LedgerName(records, code);
    line +=
        (r == span.first ? " " : ", ") + Trim(Printable(code)) + (name.empty() ? "" : " " + name);
  }
  // The customer goes last, so it is the first thing cut when the codes and names fill the row.
  const std::string account = Trim(Printable(records.entry(span.first).account()));
  if (!account.empty()) line += "   CUSTOMER: " + account;
  // One row: the balances below it stay in view.
  return line.substr(0, kInnerWidth);
}

int SpanIndex(const std::vector<EntrySpan>& spans, int record) {
  // Needs spans in ascending order of first record. With spans starting at 2, 3 and 6, record 4
  // finds the one at 6 and steps back to item 1; a record before them all gives 0.
  auto after = std::upper_bound(spans.begin(), spans.end(), record,
                                [](int r, const EntrySpan& s) { return r < s.first; });
  return after == spans.begin() ? 0 : static_cast<int>(after - spans.begin()) - 1;
}

}  // namespace checkbook::check_register
