/*
 * Gathers the book's other accounts, turns the transfer away early when there is none or this
 * register is full, then loops over the form's fields. Each turn draws the form, asks for one line
 * and hands the answer to Apply, which stores it or returns a refusal shown while the same field
 * is asked again. An index past the last field means save: Save makes the transfer, reloads the
 * register, and either ends the form or sets the index to the field that needs mending.
 */
#include "register/transfer_screen.h"

#include <array>
#include <optional>

#include "book/entry_rules.h"
#include "book/other_account.h"
#include "book/reconcile.h"
#include "book/transfer.h"
#include "foundation/account_list.h"
#include "foundation/help_file.h"
#include "foundation/text.h"
#include "register/layout.h"
#include "register/line_entry.h"
#include "register/register_view.h"

namespace checkbook::check_register {

namespace {

// The order of asking, which also indexes kLabels and the form's rows. A field added here needs
// its label, a larger kFields and a case in each switch; kDescription has none and falls to
// default.
enum FieldId { kOther, kWay, kNumber, kDate, kAmount, kDescription };
constexpr int kFields = 6;
constexpr const char* kLabels[kFields] = {"OTHER ACCOUNT", "TO OR FROM", "CHECK NUMBER",
                                          "DATE",          "AMOUNT",     "DESCRIPTION"};

constexpr int kContextRows = 4;                             // entries shown above the form
constexpr int kFormRuleRow = kFirstLineRow + kContextRows;  // 11
constexpr int kFirstFieldRow = kFormRuleRow + 1;            // 12 to 17

// Holds the answers between prompts. `others` must not be empty, because the constructor takes its
// first account before looking for an initialized one, and keeps it when there is none.
class TransferForm {
 public:
  TransferForm(Ui& ui, std::vector<BookAccount> others)
      : ui_(ui),
        here_(ListedName(ui.settings)),
        others_(std::move(others)),
        date_(ui.today),
        description_(kTransferMemo) {
    // The first account that can take a transfer is the likeliest.
    other_ = Listed(others_.front());
    for (const BookAccount& a : others_) {
      if (a.initialized()) {
        other_ = Listed(a);
        break;
      }
    }
  }

  FormResult Run();

 private:
  static std::string Listed(const BookAccount& a) {
    // Drops trailing blanks: "HOME  " is cut to 3 + 1 = 4 characters. For a name all blank, npos +
    // 1 wraps to 0 and the result is empty.
    return a.name.substr(0, a.name.find_last_not_of(' ') + 1);
  }
  const std::string& here() const { return here_; }
  // The account the money comes from: a check's number is that account's.
  const std::string& payer() const { return to_ ? here() : other_; }
  std::string Default(int f) const;
  std::string Shown(int f) const;
  std::string Hint(int f) const;
  void Draw(int current);
  Status Apply(int f, const LineAnswer& a);
  // The transfer saved, or its refusal shown for mending at `*back_to`
  // (nullopt).
  std::optional<FormResult> Save(int* back_to);

  Ui& ui_;
  std::string here_;
  std::vector<BookAccount> others_;
  std::string other_;
  bool to_ = true;  // the money goes to the other account
  std::string number_ = std::string(CheckEntry::kNumberWidth, ' ');
  std::string date_;
  // Means nothing until amount_set_ is true, so Default, Shown and Run test that first.
  MbfBytes amount_{};
  bool amount_set_ = false;
  std::string description_;
  // message_ lasts for one prompt; refused_text_ carries a rejected answer into the next prompt,
  // to be edited rather than typed again.
  std::string message_, refused_text_;
};

// What ENTER keeps: the bare value, without the explanations Shown adds. Apply looks the other
// account up again even when nothing was typed, so that text must stay a name NamedAccount can
// find.
std::string TransferForm::Default(int f) const {
  switch (f) {
    case kOther:
      return other_;
    case kWay:
      return to_ ? "T" : "F";
    case kNumber:
      return Trim(number_);
    case kDate:
      return ShowDate(date_);
    case kAmount:
      return amount_set_ ? PlainAmount(Amount::FromMbf(amount_)) : "";
    default:
      return Trim(description_);
  }
}

std::string TransferForm::Shown(int f) const {
  switch (f) {
    case kOther:
      return Printable(other_);
    case kWay:
      return to_ ? "T  TO " + Printable(other_) + ": A WITHDRAWAL HERE, A DEPOSIT THERE"
                 : "F  FROM " + Printable(other_) + ": A DEPOSIT HERE, A WITHDRAWAL THERE";
    case kNumber:
      return Trim(number_).empty()
                 ? "NONE: A WITHDRAWAL"
                 : Field(Trim(number_), 8) + "A CHECK OF " + Printable(payer()) + "'S";
    case kDate: {
      const std::string day = DayName(date_);
      return day.empty() ? ShowDate(date_) : ShowDate(date_) + "  " + day;
    }
    case kAmount: {
      if (!amount_set_) return "";
      // Works on a copy, so the register's tally is untouched: with a balance of 500.00, sending
      // 100.00 to the other account shows 400.00, and taking 100.00 from it shows 600.00.
      Amount after = ui_.tally.balance, moved = Amount::FromMbf(amount_);
      (void)(to_ ? after.Subtract(moved) : after.Add(moved));
      std::string text = AmountText(moved);
      text.resize(16, ' ');
      return text + "BALANCE AFTER IT " + AmountText(after);
    }
    default:
      return Printable(Trim(description_));
  }
}

std::string TransferForm::Hint(int f) const {
  switch (f) {
    case kOther: {
      std::string names;
      for (const BookAccount& a : others_) {
        names +=
            (names.empty() ? "" : ", ") + Printable(Listed(a)) + (a.initialized() ? "" : " (NEW)");
      }
      return "THE BOOK'S OTHER ACCOUNTS: " + names;
    }
    case kWay:
      return "T: TO THE OTHER ACCOUNT   F: FROM IT";
    case kNumber:
      return "A CHECK'S NUMBER, 1 TO 99999; NONE FOR A WITHDRAWAL";
    case kDate:
      return "MMDDYY, MM/DD/YY OR YYYY-MM-DD;  + OR - MOVES A DAY";
    case kAmount:
      return "UP TO 999999.99, WITHOUT A SIGN";
    default:
      return "UP TO 30 CHARACTERS; BOTH SIDES TAKE IT";
  }
}

void TransferForm::Draw(int current) {
  const std::string title = "TRANSFER, RECORD " + std::to_string(ui_.records.last_record() + 1);
  ui_.Heading("CHECK REGISTER", title);
  Canvas& c = ui_.canvas;
  c.Row(kFrameTopRow, FrameTop());
  c.Row(kHeaderRow, Framed(RegisterHeader()));
  c.Row(kRuleRow, FrameRule());
  // The last entries before it, a split entry as its one line.
  const std::vector<EntrySpan> spans = Entries(ui_.records);
  for (int i = 0; i < kContextRows; ++i) {
    // Counts back from the end so that the latest entry sits just above the form. With two
    // entries, i = 0 and 1 give -2 and -1, drawn as blank rows, and i = 2 and 3 give entries 0 and
    // 1.
    const int at = static_cast<int>(spans.size()) - kContextRows + i;
    c.Row(kFirstLineRow + i, Framed(at < 0 ? ""
                                           : EntryLine(ui_.records, ui_.tally,
                                                       spans[static_cast<size_t>(at)], false)));
  }
  c.Row(kFormRuleRow, FrameRule(title));
  for (int row = kFirstFieldRow; row < kFrameBottomRow; ++row) c.Row(row, Framed(""));
  for (int f = 0; f < kFields; ++f) {
    const std::string mark = f == current ? std::string(" ") + kMarker + " " : "   ";
    c.Row(kFirstFieldRow + f, Framed(mark + Field(kLabels[f], 17) + Shown(f)));
  }
  c.Row(kFrameBottomRow, FrameBottom());
  ui_.Message(message_, Hint(current));
  c.Row(kKeys2Row, " ENTER KEEPS [ ]  UP ARROW GOES BACK  ^S SAVES NOW  ESC OR END CANCELS");
}

Status TransferForm::Apply(int f, const LineAnswer& a) {
  // ENTER alone keeps a field's value, with two exceptions: an amount never given is refused, and
  // the other account goes on to the switch, so that the default name is checked against the book
  // as a typed one is.
  if (!a.typed) {
    if (f == kAmount && !amount_set_)
      return Status::InvalidArgument("TYPE AN AMOUNT, SUCH AS 100.");
    if (f != kOther) return Status::Ok();
  }
  switch (f) {
    case kOther: {
      StartupSettings named;
      CHECKBOOK_RETURN_IF_ERROR(NamedAccount(ui_.store.files(), Trim(a.text), &named));
      // Compares the account found, not the text typed, so this account is refused however
      // NamedAccount let it be spelled.
      if (named.account == ui_.settings.account) {
        return Status::InvalidArgument("THIS IS " + Printable(here()) +
                                       ": A TRANSFER GOES TO OR COMES FROM ANOTHER ACCOUNT.");
      }
      other_ = ListedName(named);
      return Status::Ok();
    }
    case kWay: {
      const std::string t = Trim(a.text);
      if (t == "T" || t == "t" || t == "F" || t == "f") {
        to_ = t == "T" || t == "t";
        return Status::Ok();
      }
      return Status::InvalidArgument("TYPE T FOR TO THE OTHER ACCOUNT OR F FOR FROM IT.");
    }
    case kNumber:
      return ParseNumber(a.text, false, &number_);
    case kDate:
      return ParseDate(a.text, &date_);
    case kAmount:
      CHECKBOOK_RETURN_IF_ERROR(ParseAmount(a.text, false, &amount_));
      amount_set_ = true;
      return Status::Ok();
    default:
      return ParseText(a.text, CheckEntry::kDescriptionWidth, "DESCRIPTION", false, &description_);
  }
}

std::optional<FormResult> TransferForm::Save(int* back_to) {
  TransferRequest request;
  request.from = to_ ? here() : other_;
  request.to = to_ ? other_ : here();
  request.amount = amount_;
  request.date = date_;
  request.number = number_;
  request.description = Trim(description_);
  TransferSide from, to;
  Status s = MakeTransfer(ui_.store.files(), request, &from, &to);
  // Done whether or not the transfer succeeded, before any result is reported, so that the
  // register shown next is read from the files again. Its status is kept apart from `s`, which
  // still decides between refusal and success.
  Status reloaded = ui_.Reload();
  if (ui_.store.stopped()) return FormResult{Flow::kStop, 0, reloaded.message()};
  if (!s.ok()) {
    // A refusal goes back to what mends it; a write that failed ends the form.
    if (!s.IsInvalidArgument()) return FormResult{Flow::kGoOn, 0, s.message()};
    message_ = s.message() + " NOTHING WAS SAVED YET.";
    *back_to = s.message().rfind("CHECK ", 0) == 0 ? kNumber : kOther;
    return std::nullopt;
  }
  // MakeTransfer fills the sides by the direction of the money, so when it comes from the other
  // account, this account's side is `to`.
  const TransferSide& mine = to_ ? from : to;
  const TransferSide& theirs = to_ ? to : from;
  return FormResult{Flow::kGoOn, mine.record,
                    "RECORD " + std::to_string(mine.record) +
                        " SAVED: " + DescribeEntry(mine.entry) + "; " + theirs.account +
                        " RECORD " + std::to_string(theirs.record) + " IS ITS " +
                        KindName(theirs.entry.kind_letter()) + "."};
}

FormResult TransferForm::Run() {
  int f = 0;
  for (;;) {
    // UP ARROW on the first field makes f -1; the form stays on that field.
    if (f < 0) f = 0;
    if (f >= kFields) {
      // ^S can jump here from an earlier field, so the amount may never have been asked and
      // Apply's own check never run.
      if (!amount_set_) {
        message_ = "TYPE AN AMOUNT, SUCH AS 100.";
        f = kAmount;
        continue;
      }
      std::optional<FormResult> saved = Save(&f);
      if (saved) return *saved;
      continue;
    }
    Draw(f);
    LinePrompt prompt;
    prompt.row = kKeysRow;
    prompt.label = kLabels[f];
    prompt.default_text = Default(f);
    prompt.initial = refused_text_;
    prompt.save_key = true;
    prompt.day_keys = f == kDate;
    // Cleared once handed over, or the next field would open with the old text.
    refused_text_.clear();
    LineAnswer a = AskLine(ui_.screen, ui_.canvas, prompt);
    message_.clear();
    switch (a.exit) {
      case LineExit::kEnded:
        return {Flow::kInputEnded, 0, ""};
      case LineExit::kCancel:
        return {Flow::kGoOn, 0, "NOTHING WAS SAVED."};
      case LineExit::kBack:
        --f;
        continue;
      case LineExit::kNextDay:
      case LineExit::kPreviousDay:
        date_ = ShiftDate(date_, a.exit == LineExit::kNextDay ? 1 : -1);
        continue;
      case LineExit::kList:
      case LineExit::kKey:  // the form has no list, no command letters and no split
      case LineExit::kSlash:
      case LineExit::kDelete:
        continue;
      case LineExit::kAccept:
      case LineExit::kSave:
        break;
    }
    Status s = Apply(f, a);
    if (!s.ok()) {
      message_ = s.message();
      if (a.typed) refused_text_ = a.text;
      continue;
    }
    // ^S stores the current field first, then goes to kFields, where the top of the loop saves.
    f = a.exit == LineExit::kSave ? kFields : f + 1;
  }
}

}  // namespace

FormResult Transfer(Ui& ui) {
  std::unique_ptr<HelpFile> help;
  std::string r11;
  Status s = HelpFile::OpenForReading(ui.store.files(), &help);
  if (s.ok()) s = help->Read(kAccountListRecord, &r11);
  if (help) (void)help->Close();
  if (!s.ok()) return {Flow::kGoOn, 0, s.message()};
  std::vector<BookAccount> others;
  for (const BookAccount& a : BookAccounts(AccountListRecord(r11))) {
    if (AccountName(a.name) != ui.settings.account) others.push_back(a);
  }
  if (others.empty()) {
    return {Flow::kGoOn, 0, "THE BOOK HAS NO OTHER ACCOUNT: KELBRIN (MAIN MENU 5) ADDS ONE (6)."};
  }
  // This side needs one new record: after 32,766 there is room for it, but at 32,767 the form
  // would ask its questions for a transfer that could not be saved.
  if (ui.records.last_record() >= kMaxRecords) return {Flow::kGoOn, 0, kRegisterFull};
  return TransferForm(ui, std::move(others)).Run();
}

}  // namespace checkbook::check_register
