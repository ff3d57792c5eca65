/*
 * Lets the user type the lines of a split entry one field at a time and hands them back once they
 * are accepted. Run is a loop: it draws the form, asks for the current field, then either moves
 * about the lines or stores the answer through Apply and steps on with Forward. A request to end
 * goes to Finish, which checks the lines and may send the user back to one of them. The cursor, a
 * line and a field, is shared by all of these steps. Editing works on a copy of the lines, so
 * leaving without acceptance returns none and the caller's stay as they were.
 */
#include "register/split_form.h"

#include <cctype>
#include <cstring>
#include <optional>

#include "book/entry_rules.h"
#include "foundation/text.h"
#include "register/layout.h"
#include "register/ledger_screen.h"
#include "register/line_entry.h"
#include "register/register_view.h"

namespace checkbook::check_register {

namespace {

// The order is the order of asking: Forward and Back add or subtract one, and the labels in Run
// are indexed by the same values, so a field added here needs its place in both.
enum LineField { kKindField, kLedgerField, kAmountField, kDescriptionField };

// Row 7 the entry, row 8 a titled rule, row 9 the lines' header, rows 10-19
// the lines, row 20 their sum.
constexpr int kEntryRow = kFirstLineRow;
constexpr int kLinesRuleRow = kEntryRow + 1, kLinesHeaderRow = kEntryRow + 2;
constexpr int kFirstLinesRow = kEntryRow + 3, kLinesRows = 10;
constexpr int kSumRow = kFirstLinesRow + kLinesRows;
constexpr char kKeys[] =
    " ENTER KEEPS [ ]  UP ARROW BACK  DEL DROPS LINE  / ENDS  ^S SAVES  ESC UNDOES";

// Pads on the left up to the width; a longer text keeps its first characters and loses its right
// end. Right("AMOUNT", 11) puts five spaces before the word.
std::string Right(const std::string& t, size_t width) {
  return t.size() >= width ? t.substr(0, width) : std::string(width - t.size(), ' ') + t;
}

// A ledger code of blanks counts as none.
bool HasCode(const SplitLine& l) { return !Trim(l.ledger).empty(); }
// Zero counts as no amount, so Finish will not take a line of 0.00.
bool HasAmount(const SplitLine& l) { return !Amount::FromMbf(l.amount).IsZero(); }

// Lines keep their amounts without a sign, and the kind supplies it: 62.40 on a line of a debit
// kind enters the sums as -62.40.
Amount Signed(char kind, const Amount& a) { return IsDebitKind(kind) ? -a : a; }

class SplitEditor {
 public:
  // The start is held by reference and read until Run returns, so it must outlive the editor; the
  // head and the lines are copies that can be changed.
  SplitEditor(Ui& ui, const SplitStart& start)
      : ui_(ui), start_(start), head_(start.head), lines_(start.lines) {}
  SplitEnd Run();

 private:
  // A new line takes the kind in head_, which DrawLines keeps equal to the first line's. Once the
  // first line is changed to D and drawn, lines added later begin as D.
  SplitLine Fresh() const {
    SplitLine l;
    l.kind = head_.kind_letter();
    return l;
  }
  // The kind is left out of the test: a line with nothing but a changed kind is still new, is not
  // counted, and is dropped by Finish when it stands last.
  bool IsFresh(size_t i) const {
    const SplitLine& l = lines_[i];
    return !HasCode(l) && !HasAmount(l) && Trim(l.description).empty();
  }
  // The signed sum of the lines with an amount, the one being typed as typed.
  Amount Sum() const;
  // What is left of the target; zero without one.
  Amount Remainder() const;
  // A signed sum as the entry's kind (its first line's) gives it its sign:
  // a check of $85.00, as the form shows its amount.
  Amount AsKind(const Amount& sum) const {
    const char kind = lines_.empty() ? start_.head.kind_letter() : lines_.front().kind;
    return IsDebitKind(kind) ? -sum : sum;
  }
  // The remainder as line `i`'s amount, when its kind gives it that sign.
  std::string Offered(size_t i) const;
  std::string Default(int field) const;
  std::string Hint(int field) const;
  std::string LineRow(size_t i) const;
  void DrawLines();
  void Draw();
  Status Apply(int field, const LineAnswer& a, bool* end, Flow* flow);
  // `*done` once the lines can be taken; else the refusal, with the line
  // and field to mend chosen.
  Status Finish(bool* done, Flow* flow);
  void Back();
  void Forward();

  Ui& ui_;
  const SplitStart& start_;
  CheckEntry head_;
  std::vector<SplitLine> lines_;
  // May equal lines_.size() after Forward, a deletion or Finish; Run puts it right at the top of
  // its loop before anything indexes by it.
  size_t at_ = 0;
  int field_ = kLedgerField;
  // The first line shown in the ten-row window, moved by DrawLines to keep the current line in
  // view.
  int top_ = 0;
  std::string typed_;  // the amount being typed, for the sums
  // The message is shown by the next Draw and cleared after the next answer; the refused text is
  // put back into the next prompt so that it can be mended.
  std::string message_, refused_text_;
};

Amount SplitEditor::Sum() const {
  Amount sum;
  for (size_t i = 0; i < lines_.size(); ++i) {
    Amount a = Amount::FromMbf(lines_[i].amount);
    MbfBytes typed;
    // The amount being typed stands in for the stored one, so the line is not counted twice. Text
    // that does not parse yet counts as zero.
    if (i == at_ && field_ == kAmountField && !typed_.empty()) {
      a = ParseAmount(typed_, false, &typed).ok() ? Amount::FromMbf(typed) : Amount();
    }
    (void)sum.Add(Signed(lines_[i].kind, a));
  }
  return sum;
}

Amount SplitEditor::Remainder() const {
  if (!start_.has_target) return Amount();
  // Target and sum are both signed. With a target of -85.00 and lines of -50.00, -35.00 is left;
  // lines of -90.00 leave +5.00, and the change of sign shows that the target was passed.
  Amount left = start_.target;
  (void)left.Subtract(Sum());
  return left;
}

std::string SplitEditor::Offered(size_t i) const {
  if (!start_.has_target || HasAmount(lines_[i])) return "";
  const Amount left = Remainder();
  // With -35.00 left, a line of a debit kind is offered 35.00. A line whose kind has the other
  // sign is offered nothing, since its amount would move the sum away from the target.
  if (left.IsZero() || left.IsNegative() != IsDebitKind(lines_[i].kind)) return "";
  return PlainAmount(left.IsNegative() ? -left : left);
}

std::string SplitEditor::Default(int field) const {
  const SplitLine& l = lines_[at_];
  switch (field) {
    case kKindField:
      return std::string(1, l.kind);
    case kLedgerField:
      return Trim(l.ledger);
    case kAmountField:
      // Run clears typed_ before this is called, so the amount offered rests on the stored lines
      // alone.
      return HasAmount(l) ? PlainAmount(Amount::FromMbf(l.amount)) : Offered(at_);
    default:
      return Trim(l.description);
  }
}

std::string SplitEditor::Hint(int field) const {
  switch (field) {
    case kKindField:
      return "C CHECK  D DEPOSIT  P PHONE  W WITHDRAWAL  S SERVICE CHARGE: THIS LINE'S KIND";
    case kLedgerField:
      return IsFresh(at_)
                 ? "? LISTS THE ACCOUNTS; ENTER ON A NEW LINE ENDS THE LINES; UP ARROW: ITS KIND"
                 : "? LISTS THE ACCOUNTS; A NEW CODE MAKES A NEW ACCOUNT; UP ARROW: ITS KIND";
    case kAmountField:
      return "UP TO 999999.99, WITHOUT A SIGN: THE LINE'S KIND GIVES IT";
    default:
      return "UP TO 30 CHARACTERS";
  }
}

// The columns of a line, 78 inside the frame:
//   1 the mark   2-3 the line   5 kind   7-10 ledger code   12-29 its name
//   31-41 amount as it moves the balance   44-73 description
std::string SplitEditor::LineRow(size_t i) const {
  const SplitLine& l = lines_[i];
  std::string amount(11, ' ');
  MbfBytes typed;
  // While an amount is typed the column follows the typing, and stays blank as long as the text
  // does not parse, even if an older amount is stored.
  if (i == at_ && field_ == kAmountField && !typed_.empty()) {
    if (ParseAmount(typed_, false, &typed).ok()) {
      amount = AmountColumn(Signed(l.kind, Amount::FromMbf(typed)), 11);
    }
  } else if (HasAmount(l)) {
    amount = AmountColumn(Signed(l.kind, Amount::FromMbf(l.amount)), 11);
  }
  std::string name;
  if (HasCode(l)) {
    // FindLedger counts accounts from 1 and gives 0 for none, hence the subtraction below.
    const int ledger = FindLedger(ui_.records, l.ledger);
    name = ledger ? Printable(ui_.records.ledger[static_cast<size_t>(ledger - 1)].name())
                  : "(NO SUCH ACCOUNT)";
  }
  return std::string(1, i == at_ ? kMarker : ' ') + Right(std::to_string(i + 1), 2) + " " +
         Printable(std::string(1, l.kind)) + " " + Field(Printable(l.ledger), 4) + " " +
         Field(name, 18) + " " + amount + "  " + Printable(l.description);
}

// Draws just the rows that depend on the lines, because Run also calls it while an amount is being
// typed, when the prompt and its message must stay as they are.
void SplitEditor::DrawLines() {
  Canvas& c = ui_.canvas;
  if (static_cast<int>(at_) < top_) top_ = static_cast<int>(at_);
  // Scrolls just far enough: with line index 12 and the window at 0, the top becomes 3 and the
  // rows show indexes 3 to 12.
  if (static_cast<int>(at_) >= top_ + kLinesRows) top_ = static_cast<int>(at_) - kLinesRows + 1;
  const Amount sum = Sum();
  // The first line's kind is the entry's.
  head_.set_kind(std::string(1, lines_.empty() ? start_.head.kind_letter() : lines_[0].kind) + " ");
  Amount after = start_.balance_before;
  (void)after.Add(sum);
  c.Row(kEntryRow, Framed(LineOf(start_.record, head_, sum, true, after, false)));
  for (int r = 0; r < kLinesRows; ++r) {
    const size_t i = static_cast<size_t>(top_ + r);
    // Rows past the last line are drawn empty, which wipes a line that was deleted or scrolled
    // away.
    c.Row(kFirstLinesRow + r, Framed(i < lines_.size() ? LineRow(i) : ""));
  }
  int counted = 0;
  for (size_t i = 0; i < lines_.size(); ++i) counted += IsFresh(i) ? 0 : 1;
  std::string totals = " " + std::to_string(counted) + (counted == 1 ? " LINE" : " LINES") +
                       "   SUM " + AmountText(AsKind(sum));
  if (start_.has_target) {
    totals += "   TARGET " + AmountText(AsKind(start_.target)) + "   REMAINDER " +
              AmountText(AsKind(Remainder()));
  } else {
    totals += ", THE ENTRY'S AMOUNT";
  }
  c.Row(kSumRow, Framed(totals));
}

void SplitEditor::Draw() {
  ui_.Heading("CHECK REGISTER", start_.title);
  Canvas& c = ui_.canvas;
  c.Row(kFrameTopRow, FrameTop());
  c.Row(kHeaderRow, Framed(RegisterHeader()));
  c.Row(kRuleRow, FrameRule());
  c.Row(kLinesRuleRow, FrameRule("SPLIT LINES"));
  c.Row(kLinesHeaderRow,
        Framed("  # K LEDG " + Field("ACCOUNT", 18) + " " + Right("AMOUNT", 11) + "  DESCRIPTION"));
  DrawLines();
  c.Row(kFrameBottomRow, FrameBottom());
  ui_.Message(message_, Hint(field_));
  c.Row(kKeys2Row, kKeys);
}

// Stores one answer in the current line. A refusal comes back as the status; `*end` is set when
// Enter on a new line's code ends the lines, and `*flow` when choosing an account led out of the
// form. The caller must look at the flow first, because the status is OK then.
Status SplitEditor::Apply(int field, const LineAnswer& a, bool* end, Flow* flow) {
  SplitLine& l = lines_[at_];
  switch (field) {
    case kKindField: {
      if (!a.typed) return Status::Ok();
      const std::string t = Trim(a.text);
      const char k =
          t.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(t[0]))) : 0;
      if (k == kGhostKind) return Status::InvalidArgument("A GHOST ENTRY CANNOT BE SPLIT.");
      // The zero test has to come first: strchr also finds the terminating zero of the string, so
      // an answer that is not one character long would pass as a kind.
      if (k == 0 || std::strchr("CDPWS", k) == nullptr) {
        return Status::InvalidArgument("THE KIND OF A LINE IS ONE OF C D P W S.");
      }
      l.kind = k;
      return Status::Ok();
    }
    case kLedgerField: {
      if (!a.typed) {
        if (HasCode(l)) return Status::Ok();
        // Enter without a code ends the lines if the line is wholly empty. A line that has an
        // amount or a description still needs its code.
        if (IsFresh(at_)) {
          *end = true;
          return Status::Ok();
        }
        return Status::InvalidArgument("TYPE A LEDGER CODE (? SHOWS THE LIST).");
      }
      std::string code;
      CHECKBOOK_RETURN_IF_ERROR(ParseLedgerCode(a.text, &code));
      Pick pick = LedgerOfCode(ui_, code);
      if (pick.flow != Flow::kGoOn) {
        *flow = pick.flow;
        return Status::Ok();
      }
      if (pick.code.empty()) return Status::InvalidArgument(pick.message);
      l.ledger = pick.code;
      return Status::Ok();
    }
    case kAmountField: {
      // Unlike the other fields, the text is read whether or not it was typed, so that Enter can
      // take the default or the offered remainder.
      if (Trim(a.text).empty()) return Status::InvalidArgument("TYPE AN AMOUNT, SUCH AS 62.40.");
      CHECKBOOK_RETURN_IF_ERROR(ParseAmount(a.text, false, &l.amount));
      return Status::Ok();
    }
    default: {
      if (!a.typed) return Status::Ok();
      std::string t;
      CHECKBOOK_RETURN_IF_ERROR(
          ParseText(a.text, CheckEntry::kDescriptionWidth, "DESCRIPTION", false, &t));
      l.description = t;
      return Status::Ok();
    }
  }
}

// Steps back through description, amount, code and kind, then to the description of the line
// before. On the kind of the first line it does nothing.
void SplitEditor::Back() {
  if (field_ == kLedgerField) {
    field_ = kKindField;
  } else if (field_ == kKindField) {
    if (at_ > 0) {
      --at_;
      field_ = kDescriptionField;
    }
  } else {
    --field_;
  }
}

void SplitEditor::Forward() {
  if (field_ != kDescriptionField) {
    ++field_;
    return;
  }
  // The kind is skipped on the way forward. After the last line this points one past the end,
  // which Run turns into a new line.
  ++at_;
  field_ = kLedgerField;
}

Status SplitEditor::Finish(bool* done, Flow* flow) {
  *done = false;
  // A new line left empty is no line.
  while (!lines_.empty() && IsFresh(lines_.size() - 1)) lines_.pop_back();
  // The first incomplete line is refused and the cursor set on the field it lacks, the code before
  // the amount.
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (HasCode(lines_[i]) && HasAmount(lines_[i])) continue;
    at_ = i;
    field_ = HasCode(lines_[i]) ? kAmountField : kLedgerField;
    return Status::InvalidArgument("LINE " + std::to_string(i + 1) + " NEEDS " +
                                   (HasCode(lines_[i]) ? "AN AMOUNT." : "A LEDGER CODE."));
  }
  // Points past the last line, so Run opens a new one if there is room, and the code is asked
  // next.
  const auto more = [&] {
    at_ = lines_.size();
    field_ = kLedgerField;
  };
  if (lines_.size() < 2) {
    more();
    return Status::InvalidArgument("A SPLIT HAS TWO LINES OR MORE.");
  }
  const Amount left = Remainder();
  if (start_.has_target && !left.IsZero()) {
    // Leaves the amount field and redraws, so the question stands under the final lines and sums,
    // without the empty lines just dropped.
    at_ = lines_.size() - 1;
    field_ = kDescriptionField;
    DrawLines();
    message_.clear();
    ui_.Message("", "");
    std::optional<bool> yes =
        AskYes(ui_.screen, ui_.canvas, kKeysRow,
               "THE LINES COME TO " + AmountText(AsKind(Sum())) + ", NOT " +
                   AmountText(AsKind(start_.target)) + ". TAKE " + AmountText(AsKind(Sum())));
    // No answer at all means the input ended; the status is OK, and the flow tells Run to leave.
    if (!yes) {
      *flow = Flow::kInputEnded;
      return Status::Ok();
    }
    // A no opens another line, whose amount will be offered from what remains if its kind has the
    // fitting sign.
    if (!*yes) {
      more();
      return Status::InvalidArgument("THE LINES ARE NOT TAKEN YET: " + AmountText(AsKind(left)) +
                                     " REMAINS OF THE TARGET.");
    }
  }
  *done = true;
  return Status::Ok();
}

// Loops until the lines are taken, the user cancels or the flow leads elsewhere. In the last two
// cases taken is false and the returned lines are empty.
SplitEnd SplitEditor::Run() {
  if (lines_.empty()) lines_.push_back(Fresh());
  for (;;) {
    // A line past the last is a new one, while there is room.
    if (at_ >= lines_.size()) {
      // Deleting the last or the sole line also ends up here, so there is a current line whenever
      // a field is asked.
      if (lines_.size() < static_cast<size_t>(kMaxSplitLines)) {
        lines_.push_back(Fresh());
      } else {
        at_ = lines_.size() - 1;
        field_ = kDescriptionField;
        message_ = "A SPLIT HAS AT MOST " + std::to_string(kMaxSplitLines) + " LINES.";
      }
    }
    typed_.clear();
    Draw();
    LinePrompt prompt;
    prompt.row = kKeysRow;
    const std::string labels[] = {"KIND", "LEDGER ACCOUNT", "AMOUNT", "DESCRIPTION"};
    prompt.label = "LINE " + std::to_string(at_ + 1) + " " + labels[field_];
    prompt.default_text = Default(field_);
    prompt.initial = refused_text_;
    prompt.save_key = true;
    prompt.slash_key = true;
    prompt.slash_after_text = field_ == kAmountField;
    prompt.delete_key = true;
    prompt.list_key = field_ == kLedgerField;
    if (field_ == kAmountField) {
      // Each call puts the text so far into typed_, from which Sum and LineRow work out the row,
      // the total and the remainder.
      prompt.on_typed = [this](const std::string& typed) {
        typed_ = typed;
        DrawLines();
      };
    }
    // The prompt has its copy by now; clearing it here keeps refused text from coming back at a
    // later field.
    refused_text_.clear();
    LineAnswer a = AskLine(ui_.screen, ui_.canvas, prompt);
    // From here on the sums must use what Apply stores, not the text last typed.
    typed_.clear();
    message_.clear();
    bool finish = false, save = false;
    switch (a.exit) {
      case LineExit::kEnded:
        return {Flow::kInputEnded, false, false, {}};
      case LineExit::kCancel:
        return {Flow::kGoOn, false, false, {}};
      case LineExit::kBack:
        Back();
        continue;
      case LineExit::kList: {
        Pick pick = PickLedger(ui_);
        if (pick.flow != Flow::kGoOn) return {pick.flow, false, false, {}};
        if (pick.code.empty()) continue;
        lines_[at_].ledger = pick.code;
        Forward();
        continue;
      }
      case LineExit::kDelete:
        // Worded before the erase, while the index still names the line that goes.
        message_ = IsFresh(at_) ? "" : "LINE " + std::to_string(at_ + 1) + " IS DROPPED.";
        lines_.erase(lines_.begin() + static_cast<long>(at_));
        field_ = kLedgerField;
        continue;
      case LineExit::kSlash:
        finish = true;
        break;
      case LineExit::kSave:
        // Ctrl-S goes through Apply even when nothing was typed, unlike "/" below.
        finish = save = true;
        break;
      case LineExit::kNextDay:
      case LineExit::kPreviousDay:
      case LineExit::kKey:
        continue;
      case LineExit::kAccept:
        break;
    }
    // "/" on an empty answer takes nothing; any other answer is taken first.
    bool end = false;
    Flow flow = Flow::kGoOn;
    Status s =
        a.exit == LineExit::kSlash && !a.typed ? Status::Ok() : Apply(field_, a, &end, &flow);
    if (flow != Flow::kGoOn) return {flow, false, false, {}};
    if (!s.ok()) {
      message_ = s.message();
      if (a.typed) refused_text_ = a.text;
      continue;
    }
    if (!finish && !end) {
      Forward();
      continue;
    }
    bool done = false;
    s = Finish(&done, &flow);
    // Tested before `done`, since an ended input leaves both an OK status and `done` false.
    if (flow != Flow::kGoOn) return {flow, false, false, {}};
    if (done) return {Flow::kGoOn, true, save, lines_};
    message_ = s.message();
  }
}

}  // namespace

SplitEnd EditSplit(Ui& ui, const SplitStart& start) { return SplitEditor(ui, start).Run(); }

}  // namespace checkbook::check_register
