#include "register/register_view.h"

#include <cstdio>

#include "book/entry_rules.h"
#include "foundation/text.h"
#include "register/layout.h"

namespace checkbook::check_register {

namespace {

std::string Right(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  return std::string(width - t.size(), ' ') + t;
}

}  // namespace

std::string RegisterHeader() {
  return " " + Right("REC", 5) + " K " + Right("CHK#", 5) + "   DATE   " + Field("PAYEE", 20) +
         " " + Right("AMOUNT", 11) + " LEDG R " + Right("BALANCE", 13) + " ";
}

std::string EntryLine(const AccountRecords& records, const Tally& tally, int record, bool chosen) {
  const CheckEntry& e = records.entry(record);
  std::string number = Printable(e.check_number());
  if (record == 2 && Trim(number).empty()) number = "  FWD";
  const std::string date = IsDate(e.date()) ? ShowDate(e.date()) : Field(Printable(e.date()), 8);
  const Amount amount = e.IsGhost() ? EntryAmount(e) : SignedAmount(e);
  const std::string balance = e.IsGhost()
                                  ? "(not counted)"
                                  : AmountColumn(tally.after[static_cast<size_t>(record - 2)], 13);
  std::string line;
  line += chosen ? kMarker : ' ';
  line += Right(std::to_string(record), 5) + " ";
  line += Printable(std::string(1, e.kind_letter())) + " ";
  line += number + " " + date + " " + Printable(e.payee()) + " ";
  line += AmountColumn(amount, 11) + " " + Printable(e.ledger_account()) + " ";
  line += e.IsReconciled() ? kReconciled : ' ';
  line += " " + balance + " ";
  return line;
}

void DrawEntries(Ui& ui, int first_row, int rows, int top, int chosen) {
  for (int i = 0; i < rows; ++i) {
    const int record = top + i;
    if (record >= 2 && record <= ui.records.last_record()) {
      const bool is_chosen = record == chosen;
      ui.canvas.Row(first_row + i, Framed(EntryLine(ui.records, ui.tally, record, is_chosen)),
                    is_chosen ? 2 : 0, is_chosen ? 79 : 0);
    } else {
      ui.canvas.Row(first_row + i, Framed(""));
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

}  // namespace checkbook::check_register
