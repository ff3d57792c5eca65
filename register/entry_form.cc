/*
 * Asks for one register entry field by field, new or changed, and saves it. Run draws the form,
 * reads a line and lets Apply put the answer into a draft, which goes to the store only in Save or
 * SaveTransferSide. While lines_ holds anything the entry is a split, and its total, sign and
 * ledger codes come from the lines, not from the draft. Before a save Run reads the records again,
 * then looks for a missing field, a check number used twice and a doubtful date, and each of these
 * can send the user back to a field. Save then adds records, changes one, replaces a span of them,
 * or hands over to the change of a transfer's two sides.
 */
#include "register/entry_form.h"

#include <array>
#include <cstring>

#include "book/entry_rules.h"
#include "book/reconcile.h"
#include "book/split_entry.h"
#include "book/transfer.h"
#include "foundation/text.h"
#include "register/date_question.h"
#include "register/layout.h"
#include "register/ledger_screen.h"
#include "register/line_entry.h"
#include "register/print_screen.h"
#include "register/register_view.h"
#include "register/split_form.h"

namespace checkbook::check_register {

namespace {

// The order counts three times: it is the order Run walks the fields, the row of each on the
// screen, and the index into kLabels and visited_. A field added here needs its label at the same
// place and kFields raised.
enum FieldId { kKind, kNumber, kDate, kPayee, kAmount, kLedger, kDescription, kAccount, kMark };
constexpr int kFields = 9;
constexpr const char* kLabels[kFields] = {"KIND",        "CHECK NUMBER",  "DATE",
                                          "PAYEE",       "AMOUNT",        "LEDGER ACCOUNT",
                                          "DESCRIPTION", "CUSTOMER ACCT", "RECONCILED"};

constexpr int kContextRows = 4;                             // entries shown above the form
constexpr int kFormRuleRow = kFirstLineRow + kContextRows;  // 11
constexpr int kFirstFieldRow = kFormRuleRow + 1;            // 12 to 20
constexpr char kForwardPayee[] = "BALANCE FORWARD";
constexpr char kForwardMemo[] = "OPENING BALANCE";

// Cuts a kind's name before its explanation in brackets: "X (Y)" gives "X". Without a bracket find
// gives npos and substr keeps the whole name.
std::string ShortKind(char letter) {
  std::string name = KindName(letter);
  return name.substr(0, name.find(" ("));
}

// The entry lives in draft_ and, when split, in lines_ as well; the draft then still gives the
// kind, number, date, payee and customer account for the whole entry. The read_ members keep what
// the book held when the form opened and are not edited here.
class Form {
 public:
  // A record number past the last one means a new entry, and record 2 is the balance forward in
  // either case. A change loads the entry twice, once to edit and once to compare with the book at
  // the save.
  Form(Ui& ui, int record, char kind) : ui_(ui), record_(record) {
    new_ = record > ui.records.last_record();
    forward_ = record == 2;
    if (new_) {
      kind_given_ = kind != 0;
      // A new balance forward is a deposit whatever kind was asked for; otherwise the caller's
      // letter counts, and 0 means a check.
      char letter = forward_ ? kDepositKind : (kind ? kind : kCheckKind);
      draft_.set_kind(std::string(1, letter) + " ");
      draft_.set_date(ui.today);
      draft_.set_reconcile_mark("  ");
      draft_.set_account("");
      // Comes after set_kind, because the next number is looked up by the draft's kind.
      SetDefaultNumber();
      if (forward_) {
        draft_.set_payee(kForwardPayee);
        draft_.set_description(kForwardMemo);
        // The opening balance is the bank's own: cleared by definition.
        draft_.set_reconcile_mark(kHandMark);
        // Lets Enter pass at the amount of the balance forward, where another new entry must have
        // one typed or offered.
        amount_set_ = true;
      }
    } else {
      draft_ = read_ = ui.records.entry(record);
      span_ = EntryAt(ui.records, record);
      read_records_ = EntryRecords(ui.records, span_);
      if (span_.split()) lines_ = SplitLines(read_records_);
      amount_set_ = true;
      // Only a warning: the form goes on and the change may still be saved.
      if (draft_.IsReconciled() && !draft_.IsGhost() && record != 2) {
        message_ = "RECORD " + std::to_string(record) +
                   " IS RECONCILED: A NEW AMOUNT MOVES THE RECONCILED BALANCE TOO.";
      }
    }
    // What the entry adds to the balance now, taken out again wherever a balance with the draft's
    // amount is worked out. A new entry and a ghost have nothing to take out.
    if (!new_ && !draft_.IsGhost()) old_signed_ = EntrySignedAmount(ui.records, span_);
  }

  FormResult Run();

 private:
  // Split in lines (book/split_entry.h) rather than one line of its own.
  bool split() const { return !lines_.empty(); }
  // The amount as the kind gives it its sign (a split's total), and as it
  // moves the balance.
  Amount Total() const;
  Amount Signed() const;
  // "/" at the amount: the split's lines, with what was typed before it as
  // their target. `*taken` once lines are taken, `*save` when the user
  // saved from them.
  Status OpenLines(const LineAnswer& a, Flow* flow, bool* taken, bool* save);
  // The newest entry of the payee typed, when it is split as this one would
  // be (the same kind): its lines, to offer again.
  std::vector<SplitLine> PayeeSplit() const;
  // "RECORD 20", or "RECORDS 20-22" of the records the entry will be.
  std::string RecordsText(int first) const;
  bool Skipped(int f, bool forward) const;
  std::string Default(int f) const;
  std::string Shown(int f) const;
  std::string Hint(int f) const;
  void Draw(int current);
  Status Apply(int f, const LineAnswer& a, Flow* flow);
  Status ApplyLedger(const std::string& text, bool typed, Flow* flow);
  void Remember(const std::string& payee);
  void SetDefaultNumber();
  // The first field that a save may not leave as it is, or -1.
  int Missing(std::string* why) const;
  // Asks before a check number that another check has; false goes back to
  // the number, nullopt when input ended.
  std::optional<bool> NumberTakenAnyway();
  FormResult Save();
  FormResult SaveTransferSide(std::unique_ptr<OtherSide> other);
  std::string Title() const;

  Ui& ui_;
  // For a new entry this is provisional: Run sets it again just before the save.
  int record_;
  // kind_given_ is true when the caller chose the kind, so that a new entry's form starts below
  // that field.
  bool new_ = false, forward_ = false, kind_given_ = false;
  // Tells "no amount yet" from an amount of zero, which the draft's bytes alone could not.
  bool amount_set_ = false;
  // Goes false once a number is typed; a later change of kind then leaves that number alone.
  bool number_is_default_ = true;
  CheckEntry draft_;
  CheckEntry read_;  // the entry changed, as the form opened on it
  EntrySpan span_;   // its records
  // Handed to StillAsRead before a save and to ReplaceEntries with it, so both work from what the
  // user was shown.
  std::vector<CheckEntry> read_records_;
  std::vector<SplitLine> lines_;  // none while the entry is one line
  bool lines_offered_ = false;    // the payee's last split, not taken yet
  Amount old_signed_;
  // Fields the user has accepted, by typing or by Enter; Remember does not fill these from the
  // payee's last entry.
  std::array<bool, kFields> visited_{};
  // message_ stands for one line of input and is then cleared; refused_text_ fills the next prompt
  // with the answer that was refused, so it can be mended rather than typed again.
  std::string message_, proposal_hint_, refused_text_;
};

void Form::SetDefaultNumber() {
  if (!new_ || !number_is_default_) return;
  std::string next = NextNumber(ui_.records, draft_.kind_letter());
  // ParseNumber puts the default into the same field form as a number typed in Apply.
  std::string field;
  (void)ParseNumber(next, false, &field);
  draft_.set_check_number(field);
}

// Whether Run passes over field `f`. The direction matters for the kind and the number: they may
// be skipped on the way down and still be reached with the up arrow.
bool Form::Skipped(int f, bool forward) const {
  switch (f) {
    case kKind:
      return forward_ || (forward && kind_given_);
    case kNumber: {
      if (forward_) return true;
      char k = draft_.kind_letter();
      bool numbered = k == kCheckKind || k == kPhoneKind || k == kGhostKind;
      // A new deposit, withdrawal or service charge seldom has a number, so the way down passes an
      // empty one. Once it holds something the field is stopped at again.
      return new_ && forward && !numbered && Trim(draft_.check_number()).empty();
    }
    case kMark:
      return new_;
    case kLedger:
    case kDescription:
      return split();  // each line has its own
    default:
      return false;
  }
}

// The lines carry their signs, while the form shows an amount without the kind's own sign: a debit
// split into -30.00 and -12.50 sums to -42.50 and is shown as 42.50.
Amount Form::Total() const {
  if (!split()) return EntryAmount(draft_);
  const Amount sum = SplitTotal(lines_);
  return draft_.IsDebit() ? -sum : sum;
}

// Kept apart from Total because this one is added to balances: a ghost counts as nothing here,
// though its amount is still shown.
Amount Form::Signed() const {
  if (split()) return SplitTotal(lines_);
  return draft_.IsGhost() ? Amount() : SignedAmount(draft_);
}

std::string Form::RecordsText(int first) const {
  if (!split()) return "RECORD " + std::to_string(first);
  return "RECORDS " + std::to_string(first) + "-" +
         std::to_string(first + static_cast<int>(lines_.size()) - 1);
}

std::vector<SplitLine> Form::PayeeSplit() const {
  const int r = LastWithPayee(ui_.records, draft_.payee());
  // LastWithPayee gives 0 for a payee not used before. A change is never offered another entry's
  // lines.
  if (!new_ || r == 0) return {};
  const EntrySpan span = EntryAt(ui_.records, r);
  // The first record's kind stands for the whole split. With another kind the lines' signs would
  // not suit this entry.
  if (!span.split() || ui_.records.entry(span.first).kind_letter() != draft_.kind_letter()) {
    return {};
  }
  return SplitLines(EntryRecords(ui_.records, span));
}

// The text the prompt offers and Enter keeps. Shown builds on it for the form's rows and adds
// explanations that must not end up in an answer.
std::string Form::Default(int f) const {
  switch (f) {
    case kKind:
      return std::string(1, draft_.kind_letter());
    case kNumber:
      return Trim(draft_.check_number());
    case kDate:
      // A stored date that does not hold as one is offered as it stands, so an odd record shows
      // what it has.
      return IsDate(draft_.date()) ? ShowDate(draft_.date()) : Trim(draft_.date());
    case kPayee:
      return Trim(draft_.payee());
    case kAmount:
      return amount_set_ ? PlainAmount(Total()) : "";
    case kLedger:
      return Trim(draft_.ledger_account());
    case kDescription:
      return Trim(draft_.description());
    case kAccount:
      return Trim(draft_.account());
    default:
      return draft_.IsReconciled() ? "Y" : "N";
  }
}

std::string Form::Shown(int f) const {
  switch (f) {
    case kKind:
      return Printable(std::string(1, draft_.kind_letter())) + "  " +
             KindName(draft_.kind_letter());
    case kDate: {
      std::string d = Default(kDate);
      std::string day = DayName(draft_.date());
      return day.empty() ? d : d + "  " + day;
    }
    // The balance after the entry is the running one, less what the entry gave before, plus what
    // it gives now. With 500.00 after a check of 40.00 that becomes 60.00: 500.00 + 40.00 - 60.00
    // = 480.00. tally.after starts at record 2, hence the index `last - 2`; a split is read at its
    // last record, where all its lines have counted.
    case kAmount: {
      if (!amount_set_) return "";
      // After this entry: the end of the register for a new one.
      Amount after =
          new_ ? ui_.tally.balance : ui_.tally.after[static_cast<size_t>(span_.last - 2)];
      (void)after.Subtract(old_signed_);
      (void)after.Add(Signed());
      std::string text = AmountText(Total());
      // A fixed 16 columns, so the words after the amount stay in place while it changes.
      text.resize(16, ' ');
      if (forward_) return text + "THE BALANCE BROUGHT FORWARD";
      if (draft_.IsGhost()) return text + "A MEMO: THE BALANCE STAYS " + AmountText(after);
      if (split()) {
        text += "IN " + std::to_string(lines_.size()) + " LINES, ";
      }
      return text + "BALANCE AFTER IT " + AmountText(after);
    }
    case kLedger: {
      if (split()) {
        std::string codes = "SPLIT:";
        for (const SplitLine& l : lines_) {
          // "SPLIT:" is six characters long, so the first code is set off by a blank and the later
          // ones by a comma: "SPLIT: A, B".
          codes += (codes.size() > 6 ? ", " : " ") + Trim(Printable(l.ledger));
        }
        return codes;
      }
      std::string code = draft_.ledger_account();
      if (Trim(code).empty()) return "";
      // FindLedger counts from 1 and gives 0 for no such account, so the zero must be dealt with
      // before the index `r - 1` is used.
      int r = FindLedger(ui_.records, code);
      if (r == 0) return Trim(code) + "  (NO SUCH ACCOUNT YET)";
      const LedgerRecord& l = ui_.records.ledger[static_cast<size_t>(r - 1)];
      std::string name = Printable(l.name());
      return Printable(code) + "  " + name + "  " + ClassMeaning(ui_.records, l.class_code());
    }
    case kMark:
      return draft_.IsReconciled() ? "YES" : "NO";
    case kNumber: {
      // A check number twice is most often a slip of the finger.
      std::string shown = Printable(Default(f));
      if (draft_.kind_letter() != kCheckKind) return shown;
      // record_ is passed so that an entry being changed is not reported as its own double. Only
      // the first match is named here; NumberTakenAnyway counts the rest at the save.
      std::vector<int> also = EntriesWithCheckNumber(ui_.records, draft_.check_number(), record_);
      if (also.empty()) return shown;
      return Field(shown, 8) + "CHECK " + shown + " IS RECORD " + std::to_string(also.front()) +
             " TOO";
    }
    case kDescription:
      return split() ? "EACH LINE HAS ITS OWN" : Printable(Default(f));
    default:
      return Printable(Default(f));
  }
}

// The line of help for one field. Draw shows it for the current field, and Run's on_proposal
// writes the payee's again while typing goes on.
std::string Form::Hint(int f) const {
  switch (f) {
    case kKind:
      return "C CHECK  D DEPOSIT  P PHONE  W WITHDRAWAL  S SERVICE CHARGE  G GHOST (A MEMO)";
    case kNumber:
      return draft_.kind_letter() == kCheckKind ? "1 TO 99999; THE DEFAULT IS THE LAST CHECK + 1"
                                                : "1 TO 99999, OR NONE";
    case kDate:
      return "MMDDYY, MM/DD/YY OR YYYY-MM-DD;  + OR - MOVES A DAY";
    case kPayee:
      return proposal_hint_.empty()
                 ? "UP TO 20 CHARACTERS; THE FIRST LETTERS OF ONE USED BEFORE OFFER IT"
                 : proposal_hint_;
    case kAmount:
      if (forward_) return "THE OPENING BALANCE; A MINUS FOR AN OVERDRAWN ACCOUNT";
      if (draft_.IsGhost()) return "UP TO 999999.99, WITHOUT A SIGN";
      // Tested before split(), since offered lines already make the entry a split and would get
      // the other hint.
      if (lines_offered_) {
        return "AS LAST TIME, IN " + std::to_string(lines_.size()) +
               " LINES: ENTER TAKES THEM, / CHANGES THEM";
      }
      if (split()) return "/ CHANGES THE LINES; AN AMOUNT TYPED MAKES IT ONE LINE AGAIN";
      return "UP TO 999999.99, WITHOUT A SIGN: THE KIND GIVES IT.  / SPLITS IT";
    case kLedger:
      return forward_ ? "? LISTS THE ACCOUNTS; NONE IS ALLOWED HERE"
                      : "? LISTS THE ACCOUNTS; A NEW CODE MAKES A NEW ACCOUNT";
    case kDescription:
      return "UP TO 30 CHARACTERS";
    case kAccount:
      return "UP TO 6 CHARACTERS; THE REPORTS MATCH IT FROM THE RIGHT";
    default:
      return "Y RECONCILED, N OUTSTANDING";
  }
}

std::string Form::Title() const {
  if (forward_ && new_) return "OPENING BALANCE, RECORD 2";
  if (new_) return "NEW " + ShortKind(draft_.kind_letter()) + ", RECORD " + std::to_string(record_);
  return "CHANGE OF RECORD " + std::to_string(record_);
}

// Writes every row on each pass of Run; the canvas sends only those that differ, so a step from
// one field to the next costs little.
void Form::Draw(int current) {
  ui_.Heading("CHECK REGISTER", Title());
  Canvas& c = ui_.canvas;
  c.Row(kFrameTopRow, FrameTop());
  c.Row(kHeaderRow, Framed(RegisterHeader()));
  c.Row(kRuleRow, FrameRule());
  // The entries before it, it last when it is one already.
  const std::vector<EntrySpan> spans = Entries(ui_.records);
  // The index of the entry on the lowest context row. For a new entry in an empty register it is
  // -1, and all the rows above the form stay blank.
  const int last_shown = new_ ? static_cast<int>(spans.size()) - 1 : SpanIndex(spans, record_);
  for (int i = 0; i < kContextRows; ++i) {
    // With last_shown at 1 the four rows take -2, -1, 0 and 1: two blank rows, then the two
    // entries.
    const int at = last_shown - kContextRows + 1 + i;
    if (at < 0) {
      c.Row(kFirstLineRow + i, Framed(""));
      continue;
    }
    const bool chosen = !new_ && at == last_shown;
    // The reverse video runs from column 2 to 79, which leaves the frame's two sides as they are.
    c.Row(kFirstLineRow + i,
          Framed(EntryLine(ui_.records, ui_.tally, spans[static_cast<size_t>(at)], chosen)),
          chosen ? 2 : 0, chosen ? 79 : 0);
  }
  c.Row(kFormRuleRow, FrameRule(Title()));
  for (int f = 0; f < kFields; ++f) {
    std::string row = f == current ? std::string(" ") + kMarker + " " : "   ";
    // A new entry is not asked for its mark. The empty row is still written, to keep the frame
    // closed and to wipe what the row showed before.
    if (f == kMark && new_) {
      c.Row(kFirstFieldRow + f, Framed(""));
      continue;
    }
    std::string label = kLabels[f];
    if (f == kNumber && draft_.kind_letter() != kCheckKind) label = "NUMBER";
    row += Field(label, 17) + Shown(f);
    c.Row(kFirstFieldRow + f, Framed(row));
  }
  c.Row(kFrameBottomRow, FrameBottom());
  ui_.Message(message_, Hint(current));
  std::string keys = " ENTER KEEPS [ ]  UP ARROW GOES BACK  ^S SAVES NOW  ESC OR END CANCELS";
  c.Row(kKeys2Row, keys);
}

// Fills a new entry from the newest one of the same payee, leaving alone the fields already
// accepted. Apply calls it when a payee is typed, so going back to type another payee fills the
// open fields anew.
void Form::Remember(const std::string& payee) {
  if (!new_) return;
  // Another payee typed: the lines offered for the one before go.
  if (lines_offered_ && !visited_[kAmount]) {
    lines_.clear();
    lines_offered_ = false;
    // Offering the lines had set this; left true, the form would accept an amount that went with
    // them.
    amount_set_ = false;
  }
  int r = LastWithPayee(ui_.records, payee);
  if (r == 0) return;
  const EntrySpan span = EntryAt(ui_.records, r);
  const CheckEntry& last = ui_.records.entry(span.first);
  if (span.split()) {
    // Its lines are offered as they were: Enter at the amount takes them.
    const std::vector<SplitLine> lines = SplitLines(EntryRecords(ui_.records, span));
    // Lines are offered only to the same kind, for their signs belong to it, and never over lines
    // the entry already has.
    if (!visited_[kAmount] && !split() && last.kind_letter() == draft_.kind_letter()) {
      lines_ = lines;
      lines_offered_ = amount_set_ = true;
    }
    // The account may have been deleted since that entry, and a new entry should not start with a
    // code that leads nowhere.
    if (!visited_[kLedger] && FindLedger(ui_.records, lines.front().ledger) != 0) {
      draft_.set_ledger_account(lines.front().ledger);
    }
    if (!visited_[kDescription]) draft_.set_description(lines.front().description);
    if (!visited_[kAccount]) draft_.set_account(last.account());
    return;
  }
  if (!visited_[kLedger] && FindLedger(ui_.records, last.ledger_account()) != 0) {
    draft_.set_ledger_account(last.ledger_account());
  }
  // A ghost's amount moved no balance, and zero or less is no useful default, so neither is
  // offered.
  if (!visited_[kAmount] && !split() && !last.IsGhost() && EntryAmount(last).Sign() > 0) {
    // Copies the amount's stored bytes instead of converting them through Amount and back, so the
    // value is taken over exactly.
    std::string b = last.bytes();
    MbfBytes bytes;
    for (size_t i = 0; i < bytes.size(); ++i) {
      bytes[i] = static_cast<unsigned char>(b[CheckEntry::kAmountOffset + i]);
    }
    SetAmountBytes(&draft_, bytes);
    amount_set_ = true;
  }
  if (!visited_[kDescription]) draft_.set_description(last.description());
  if (!visited_[kAccount]) draft_.set_account(last.account());
}

// Errors to show at the amount come back as the status. An ended input or a stop comes back in
// `*flow` with an OK status, so Run has to look at the flow first.
Status Form::OpenLines(const LineAnswer& a, Flow* flow, bool* taken, bool* save) {
  *taken = *save = false;
  if (forward_)
    return Status::InvalidArgument("THE BALANCE FORWARD IS ONE AMOUNT: IT IS NOT SPLIT.");
  if (draft_.IsGhost()) return Status::InvalidArgument("A GHOST ENTRY CANNOT BE SPLIT.");
  SplitStart start;
  start.title = Title();
  start.record = record_;
  start.head = draft_;
  if (a.typed) {
    MbfBytes bytes;
    CHECKBOOK_RETURN_IF_ERROR(ParseAmount(a.text, false, &bytes));
    start.has_target = true;
    // The target carries the entry's sign, as the lines do: 62.40 typed before the slash on a
    // debit becomes -62.40.
    start.target = draft_.IsDebit() ? -Amount::FromMbf(bytes) : Amount::FromMbf(bytes);
  }
  // What the split form starts from, in this order: the entry's own lines, the payee's last split,
  // and last a single line made from the draft.
  start.lines = lines_;
  if (start.lines.empty()) start.lines = PayeeSplit();
  if (start.lines.empty()) {
    // The entry as it stands is the first line, to be split from.
    SplitLine first;
    first.kind = draft_.kind_letter();
    first.ledger = draft_.ledger_account();
    // An amount typed with the slash is the target to be divided, so it is not put into the first
    // line as well.
    if (amount_set_ && !a.typed) {
      std::memcpy(first.amount.data(), draft_.bytes().data() + CheckEntry::kAmountOffset,
                  first.amount.size());
    }
    first.description = draft_.description();
    start.lines.push_back(first);
  }
  // The running balance with the entry's former amount taken out, so the split form can add its
  // own lines to it without counting the entry twice.
  start.balance_before =
      new_ ? ui_.tally.balance : ui_.tally.after[static_cast<size_t>(span_.last - 2)];
  (void)start.balance_before.Subtract(old_signed_);
  SplitEnd end = EditSplit(ui_, start);
  if (end.flow != Flow::kGoOn) {
    *flow = end.flow;
    return Status::Ok();
  }
  // Left without taking the lines: the draft and lines_ stay as they were, and the message says
  // which of the two that is.
  if (!end.taken) {
    message_ = split() ? "THE LINES ARE AS THEY WERE." : "THE ENTRY IS NOT SPLIT.";
    return Status::Ok();
  }
  lines_ = std::move(end.lines);
  lines_offered_ = false;
  amount_set_ = true;
  // The draft's kind follows the first line, because Total takes its sign from the draft and a
  // later save its kind.
  draft_.set_kind(std::string(1, lines_.front().kind) + " ");
  *taken = true;
  *save = end.save;
  return Status::Ok();
}

// Enter and a typed code share the second half. Enter on an empty code is refused except for the
// balance forward, which may go without an account.
Status Form::ApplyLedger(const std::string& text, bool typed, Flow* flow) {
  std::string current = draft_.ledger_account();
  if (!typed) {
    if (Trim(current).empty()) {
      return forward_ ? Status::Ok()
                      : Status::InvalidArgument("TYPE A LEDGER CODE (? SHOWS THE LIST).");
    }
    // A change may keep a code that has no account. A new entry's unknown code goes on as if it
    // had just been typed, so that LedgerOfCode deals with it.
    if (!new_ || FindLedger(ui_.records, current) != 0) return Status::Ok();
  }
  std::string code;
  CHECKBOOK_RETURN_IF_ERROR(ParseLedgerCode(typed ? text : current, &code));
  Pick pick = LedgerOfCode(ui_, code);
  if (pick.flow != Flow::kGoOn) {
    *flow = pick.flow;
    return Status::Ok();
  }
  // No code with the flow going on means that no account came of it; the message tells the user
  // why.
  if (pick.code.empty()) return Status::InvalidArgument(pick.message);
  draft_.set_ledger_account(code);
  return Status::Ok();
}

// Puts one answer into the draft. A refused answer returns before its field is changed. The ledger
// account goes first, because Enter has rules of its own there.
Status Form::Apply(int f, const LineAnswer& a, Flow* flow) {
  if (f == kLedger) return ApplyLedger(a.text, a.typed, flow);
  if (!a.typed) {
    // Enter keeps what the field holds, as it is; only what a new entry
    // cannot do without is asked again.
    if (f == kAmount && !amount_set_)
      return Status::InvalidArgument("TYPE AN AMOUNT, SUCH AS 62.40.");
    if (f == kNumber && draft_.kind_letter() == kCheckKind && Trim(draft_.check_number()).empty()) {
      return Status::InvalidArgument("A CHECK NEEDS ITS NUMBER.");
    }
    return Status::Ok();
  }
  switch (f) {
    case kKind: {
      char letter = 0;
      CHECKBOOK_RETURN_IF_ERROR(ParseKind(a.text, &letter));
      // Refused before the lines or the draft are touched, so the split stays whole.
      if (split() && letter == kGhostKind) {
        return Status::InvalidArgument("A GHOST ENTRY CANNOT BE SPLIT.");
      }
      // The lines of the entry's kind follow it; the others keep theirs.
      for (SplitLine& l : lines_) {
        // Has to run while the draft still holds the old letter: going from C to P turns the C
        // lines into P and leaves a D line as it is.
        if (l.kind == draft_.kind_letter()) l.kind = letter;
      }
      draft_.set_kind(std::string(1, letter) + " ");
      // The new kind may count its numbers apart from the old one. Nothing happens here once a
      // number was typed, or for a change.
      SetDefaultNumber();
      return Status::Ok();
    }
    case kNumber: {
      std::string field;
      CHECKBOOK_RETURN_IF_ERROR(ParseNumber(a.text, draft_.kind_letter() == kCheckKind, &field));
      draft_.set_check_number(field);
      number_is_default_ = false;
      return Status::Ok();
    }
    case kDate: {
      std::string d;
      CHECKBOOK_RETURN_IF_ERROR(ParseDate(a.text, &d));
      draft_.set_date(d);
      return Status::Ok();
    }
    case kPayee: {
      std::string t;
      CHECKBOOK_RETURN_IF_ERROR(ParseText(a.text, CheckEntry::kPayeeWidth, "PAYEE", false, &t));
      draft_.set_payee(t);
      // Comes after the payee is accepted, so a refused text fills no other field.
      Remember(t);
      return Status::Ok();
    }
    case kAmount: {
      MbfBytes bytes;
      // Only the balance forward may be below zero, for an overdrawn account; elsewhere the kind
      // gives the sign.
      CHECKBOOK_RETURN_IF_ERROR(ParseAmount(a.text, forward_, &bytes));
      if (split()) {
        // One line again: the first line's account and description stay.
        draft_.set_kind(std::string(1, lines_.front().kind) + " ");
        draft_.set_ledger_account(lines_.front().ledger);
        draft_.set_description(lines_.front().description);
        lines_.clear();
        lines_offered_ = false;
        // Run clears message_ before it calls Apply, so this text is still there for the next
        // drawing.
        message_ = "ONE LINE NOW, NOT SPLIT: THE FIRST LINE'S LEDGER ACCOUNT AND DESCRIPTION.";
      }
      SetAmountBytes(&draft_, bytes);
      amount_set_ = true;
      return Status::Ok();
    }
    case kDescription: {
      std::string t;
      CHECKBOOK_RETURN_IF_ERROR(
          ParseText(a.text, CheckEntry::kDescriptionWidth, "DESCRIPTION", false, &t));
      draft_.set_description(t);
      return Status::Ok();
    }
    case kAccount: {
      std::string t;
      CHECKBOOK_RETURN_IF_ERROR(ParseCustomerAccount(a.text, &t));
      draft_.set_account(t);
      return Status::Ok();
    }
    default: {
      std::string t = Trim(a.text);
      if (t == "Y" || t == "y") {
        // A mark already there is kept: answering Y to a reconciled entry does not replace it with
        // the hand mark.
        if (!draft_.IsReconciled()) draft_.set_reconcile_mark(kHandMark);
      } else if (t == "N" || t == "n") {
        draft_.set_reconcile_mark("  ");
      } else {
        return Status::InvalidArgument("TYPE Y FOR RECONCILED OR N FOR OUTSTANDING.");
      }
      return Status::Ok();
    }
  }
}

// Needed beside Apply's own checks because ^S can jump to the save from any field and pass over
// the ones below. A change is not checked, so an old record may keep its gaps.
int Form::Missing(std::string* why) const {
  if (!new_) return -1;
  if (draft_.kind_letter() == kCheckKind && Trim(draft_.check_number()).empty()) {
    *why = "A CHECK NEEDS ITS NUMBER.";
    return kNumber;
  }
  if (!amount_set_) {
    *why = "TYPE AN AMOUNT, SUCH AS 62.40.";
    return kAmount;
  }
  if (!forward_ && !split() && FindLedger(ui_.records, draft_.ledger_account()) == 0) {
    *why = "TYPE A LEDGER CODE (? SHOWS THE LIST).";
    return kLedger;
  }
  // The lines offered may name an account deleted since.
  for (size_t i = 0; i < lines_.size(); ++i) {
    // A one-line entry has no lines and skips this loop. The fault is reported at the amount,
    // since that is where "/" opens the lines.
    if (FindLedger(ui_.records, lines_[i].ledger) != 0) continue;
    *why = "LINE " + std::to_string(i + 1) + " NAMES NO LEDGER ACCOUNT: / CHANGES THE LINES.";
    return kAmount;
  }
  return -1;
}

std::optional<bool> Form::NumberTakenAnyway() {
  if (draft_.kind_letter() != kCheckKind) return true;
  // A change that keeps the number its check had asks nothing again.
  if (!new_ && read_.kind_letter() == kCheckKind && read_.check_number() == draft_.check_number()) {
    return true;
  }
  const std::vector<int> taken =
      EntriesWithCheckNumber(ui_.records, draft_.check_number(), new_ ? 0 : record_);
  if (taken.empty()) return true;
  const std::string number = Trim(Printable(draft_.check_number()));
  std::string where = "RECORD " + std::to_string(taken.front());
  // One match gives "RECORD 12", two give "RECORDS 12 AND 30", and three or more give "RECORD 12
  // AND 2 OTHERS", so the question stays short.
  if (taken.size() == 2)
    where = "RECORDS " + std::to_string(taken[0]) + " AND " + std::to_string(taken[1]);
  if (taken.size() > 2) where += " AND " + std::to_string(taken.size() - 1) + " OTHERS";
  const CheckEntry& first = ui_.records.entry(taken.front());
  message_ = "RECORD " + std::to_string(taken.front()) + " IS " +
             DescribeEntry(ui_.records, EntryAt(ui_.records, taken.front())) + " OF " +
             ShowDate(first.date()) + ".";
  // Drawn before the question so that the description of the first match stands on the screen
  // while the user decides.
  Draw(kNumber);
  std::optional<bool> yes =
      AskYes(ui_.screen, ui_.canvas, kKeysRow,
             "CHECK " + number + " IS ALREADY " + where + ". ENTER IT ANYWAY");
  message_.clear();
  // An ended input leaves no message, as Run closes the form on it.
  if (yes && !*yes) {
    message_ = "NOTHING WAS SAVED YET: TYPE ANOTHER NUMBER; THE NEXT CHECK NUMBER IS " +
               NextNumber(ui_.records, kCheckKind) + ".";
  }
  return yes;
}

// Comes after Run's checks and writes to the store. The result names the record saved, or 0 where
// the save was refused.
FormResult Form::Save() {
  FormResult result;
  std::vector<CheckEntry> records = {draft_};
  Status s;
  // The draft alone is the record to write unless the entry is split; MakeSplit then makes the
  // records from the draft and the lines.
  if (split()) s = MakeSplit(draft_, lines_, &records);
  if (!s.ok()) return {Flow::kGoOn, 0, "NOTHING WAS SAVED: " + s.message()};
  std::unique_ptr<OtherSide> other;
  // The other side of a transfer is looked for only when the entry was one line and still is. A
  // lookup that fails counts as no other side, and the change goes on as a plain one.
  if (!new_ && !split() && !span_.split() &&
      FindOtherSide(ui_.store.files(), ui_.settings, ui_.records, span_, &other).ok() && other) {
    return SaveTransferSide(std::move(other));
  }
  if (new_) {
    s = ui_.store.AddEntries(records, &result.record);
  } else if (!split() && !span_.split()) {
    // read_ goes along as the entry the user started from.
    s = ui_.store.ChangeEntry(record_, draft_, &read_);
    result.record = record_;
  } else {
    // Split, or split before: its records replaced whole, as many as it has now.
    s = ui_.store.ReplaceEntries(span_.first, span_.last, records, &read_records_,
                                 "ENTRY " + std::to_string(record_) + " CHANGED");
    result.record = record_;
  }
  // Tested after the write and again after the reading, since the store may stop at either.
  if (ui_.store.stopped()) return {Flow::kStop, 0, s.message()};
  // Read again even after a failed save, so the screen shows what the book holds now and the
  // message below gives the new balance.
  Status reloaded = ui_.Reload();
  if (ui_.store.stopped()) return {Flow::kStop, 0, reloaded.message()};
  if (!s.ok()) {
    result.message = s.message();
    // A message that starts with NOTHING, or an invalid argument, is taken as nothing written, so
    // no record is named; another failure keeps the number.
    if (s.message().rfind("NOTHING", 0) == 0 || s.IsInvalidArgument()) result.record = 0;
    return result;
  }
  if (!reloaded.ok()) {
    result.message = reloaded.message();
    return result;
  }
  result.message = RecordsText(result.record) + (new_ ? " SAVED: " : " CHANGED: ") +
                   ShortKind(draft_.kind_letter()) + " " + Trim(Printable(draft_.payee())) + " " +
                   AmountText(Total()) + ".  BALANCE " + AmountText(ui_.tally.balance);
  // Runs last because it may add to the message and set the flow the caller goes by. Only a new
  // check is offered for printing, not a changed one.
  if (new_ && draft_.kind_letter() == kCheckKind) {
    result.flow = OfferToPrint(ui_, result.record, &result.message);
  }
  return result;
}

// A change of one side of a transfer offers the other the amount, the date
// and the description, which both sides share (the payee, the number and the
// ledger account are each side's own), in one change of the book; without
// it this side alone is changed and the link dropped.
FormResult Form::SaveTransferSide(std::unique_ptr<OtherSide> other) {
  const std::string there = other->account->name() + " RECORD " + std::to_string(other->span.first);
  std::optional<bool> both = true;
  // One amount cannot be shared out over the other side's lines, so the user is not asked and only
  // this side changes.
  if (other->span.split()) {
    both = false;
  } else {
    both = AskYes(ui_.screen, ui_.canvas, kKeysRow,
                  "CHANGE THE OTHER SIDE OF THE TRANSFER TOO, " + there);
    if (!both) return {Flow::kInputEnded, 0, ""};
  }
  // Opened before either account is written and committed only after the links are settled, so the
  // steps between belong to one change.
  Change change(ui_.store.files(), "TRANSFER CHANGED",
                ui_.store.account_book().side_file(SideFile::kUndoHistory).name);
  Status s = change.begun();
  // Looked up a second time because the question may have waited long enough for another session
  // to change the other side.
  if (s.ok()) s = FindOtherSide(ui_.store.files(), ui_.settings, ui_.records, span_, &other);
  if (s.ok() && !other) {
    s = Status::InvalidArgument("ANOTHER SESSION CHANGED THE TRANSFER MEANWHILE.");
  }
  if (s.ok()) s = ui_.store.ChangeEntry(record_, draft_, &read_);
  std::vector<CheckEntry> theirs;
  if (s.ok() && *both) {
    // A copy, so other->records still holds the entry as it was read when ChangeEntry gets both.
    // It has one record, as a split side was ruled out above.
    theirs = other->records;
    CheckEntry& e = theirs.front();
    e.set_date(draft_.date());
    e.set_description(draft_.description());
    MbfBytes amount;
    std::memcpy(amount.data(), draft_.bytes().data() + CheckEntry::kAmountOffset, amount.size());
    // The kind gives an amount its sign, so the same bytes serve a debit in one account and a
    // credit in the other.
    SetAmountBytes(&e, amount);
    s = other->account->store().ChangeEntry(other->span.first, e, &other->records.front());
  }
  if (s.ok()) s = ui_.Reload();
  if (s.ok()) {
    // Needs the records as reloaded after the change. The null pointer tells it that the other
    // side was left alone.
    s = FollowLinks(ui_.store.files(), ui_.store.account_book(), ui_.records, *other, {draft_},
                    *both ? &theirs : nullptr);
  }
  if (s.ok()) s = change.Commit();
  // The records are read again below whether or not the change went through, so the screen does
  // not keep an entry that was not committed.
  if (ui_.store.stopped()) return {Flow::kStop, 0, s.message()};
  (void)ui_.Reload();
  if (!s.ok()) {
    // The test for NOTHING keeps the message from saying it twice.
    return {
        Flow::kGoOn, record_,
        s.message().rfind("NOTHING", 0) == 0 ? s.message() : "NOTHING WAS SAVED: " + s.message()};
  }
  return {Flow::kGoOn, record_,
          RecordsText(record_) + " CHANGED" +
              (*both ? ", AND " + there + " TOO." : "; " + there + " STAYS, NO LONGER LINKED.") +
              "  BALANCE " + AmountText(ui_.tally.balance)};
}

// `f` is the field asked for, and kFields or more means "save now"; `forward` is the way the user
// last moved, which Skipped needs. Each pass either asks one field or tries the save.
FormResult Form::Run() {
  if (new_ && record_ > kMaxRecords) {
    return {Flow::kGoOn, 0, kRegisterFull};
  }
  int f = 0;
  bool forward = true;
  for (;;) {
    while (f < kFields && f >= 0 && Skipped(f, forward)) f += forward ? 1 : -1;
    // The up arrow went past the first field that may be asked. For the balance forward, going up
    // from the date skips the number and the kind and ends at -1; starting down again lands on the
    // date.
    if (f < 0) {
      f = 0;
      forward = true;
      continue;
    }
    if (f >= kFields) {
      // What another session saved meanwhile counts: the records are read
      // again, and the entry changed must still be the one shown.
      if (new_) {
        (void)ui_.Reload();
        // Two sessions may both have opened the form for record 2; the later one must not enter a
        // second opening balance.
        if (forward_ && ui_.records.has_balance_forward()) {
          return {Flow::kGoOn, 2,
                  "NOTHING WAS SAVED: ANOTHER SESSION ENTERED THE BALANCE FORWARD MEANWHILE."};
        }
        // If the form opened on record 41 and another session saved two entries meanwhile, this
        // one becomes record 43.
        record_ = ui_.records.last_record() + 1;
      } else if (Status still = ui_.StillAsRead(span_, read_records_); !still.ok()) {
        if (ui_.store.stopped()) return {Flow::kStop, 0, still.message()};
        return {Flow::kGoOn, record_, "NOTHING WAS SAVED: " + still.message()};
      }
      if (ui_.store.stopped()) return {Flow::kStop, 0, ""};
      std::string why;
      int missing = Missing(&why);
      // The field is asked again and the form then walks on downwards from it. Every return to the
      // save goes through all these checks anew.
      if (missing >= 0) {
        message_ = why;
        f = missing;
        forward = true;
        continue;
      }
      std::optional<bool> anyway = NumberTakenAnyway();
      if (!anyway) return {Flow::kInputEnded, 0, ""};
      if (!*anyway) {
        f = kNumber;
        forward = true;
        continue;
      }
      // A change that keeps the entry's date asks nothing about it again.
      const std::string question =
          !new_ && draft_.date() == read_.date()
              ? ""
              : DateQuestion(ui_.records, record_, draft_.date(), ui_.today);
      // The date is asked about last, once the fields are complete and the number is settled.
      if (!question.empty()) {
        Draw(kDate);
        std::optional<bool> yes = AskYes(ui_.screen, ui_.canvas, kKeysRow, question);
        if (!yes) return {Flow::kInputEnded, 0, ""};
        if (!*yes) {
          message_ = "NOTHING WAS SAVED YET: TYPE ANOTHER DATE.";
          f = kDate;
          forward = true;
          continue;
        }
      }
      return Save();
    }
    Draw(f);
    LinePrompt prompt;
    prompt.row = kKeysRow;
    prompt.label = kLabels[f];
    prompt.default_text = Default(f);
    prompt.initial = refused_text_;
    prompt.save_key = true;
    prompt.list_key = f == kLedger;
    prompt.day_keys = f == kDate;
    // "/" is a key of its own only at the amount; in a date it is part of what is typed, as in
    // MM/DD/YY.
    prompt.slash_key = prompt.slash_after_text = f == kAmount;
    if (f == kPayee) {
      prompt.propose = [this](const std::string& typed) {
        std::vector<std::string> out;
        for (int r : PayeesStartingWith(ui_.records, typed, 8)) {
          out.push_back(Trim(ui_.records.entry(r).payee()));
        }
        return out;
      };
      // Called as the proposed payee changes; no payee brings back the plain hint. The lambdas
      // reach the form through `this`, which outlives the prompt.
      prompt.on_proposal = [this](const std::string& payee) {
        proposal_hint_.clear();
        int r = payee.empty() ? 0 : LastWithPayee(ui_.records, payee);
        if (r) {
          const EntrySpan span = EntryAt(ui_.records, r);
          const CheckEntry& last = ui_.records.entry(span.first);
          // The signed total of a split is negative for a debit, so it is turned round below to
          // read like a one-line amount.
          const Amount total = EntrySignedAmount(ui_.records, span);
          const std::string what =
              span.split()
                  ? "SPLIT IN " + std::to_string(span.records()) + ", " +
                        AmountText(last.IsDebit() ? -total : total)
                  : Trim(Printable(last.ledger_account())) + ", " + AmountText(EntryAmount(last));
          proposal_hint_ = "ENTER TAKES " + payee + " (" + what + ")  TAB NEXT  DEL AS TYPED";
        }
        // Writes the row itself, because Draw does not run again until AskLine has returned.
        ui_.canvas.Row(kStatusRow, " " + Hint(kPayee));
      };
    }
    // The prompt has its copy by now, so a refused answer is offered back once only.
    refused_text_.clear();
    LineAnswer a = AskLine(ui_.screen, ui_.canvas, prompt);
    message_.clear();
    proposal_hint_.clear();
    switch (a.exit) {
      case LineExit::kEnded:
        return {Flow::kInputEnded, 0, ""};
      case LineExit::kCancel:
        return {Flow::kGoOn, 0, "NOTHING WAS SAVED."};
      case LineExit::kBack:
        // Going back drops what was typed in this field and does not mark it as visited.
        --f;
        forward = false;
        continue;
      case LineExit::kNextDay:
      case LineExit::kPreviousDay:
        // Stays on the date, so each press moves it one more day.
        draft_.set_date(ShiftDate(draft_.date(), a.exit == LineExit::kNextDay ? 1 : -1));
        continue;
      case LineExit::kList: {
        Pick pick = PickLedger(ui_);
        if (pick.flow != Flow::kGoOn) return {pick.flow, 0, ""};
        if (pick.code.empty()) continue;
        draft_.set_ledger_account(pick.code);
        // Marked here as Apply is not called for a pick; without it a payee typed later would
        // replace the account chosen.
        visited_[kLedger] = true;
        ++f;
        forward = true;
        continue;
      }
      case LineExit::kKey:  // a form has no command letters
      case LineExit::kDelete:
        continue;
      case LineExit::kSlash: {
        Flow flow = Flow::kGoOn;
        bool taken = false, save = false;
        Status s = OpenLines(a, &flow, &taken, &save);
        if (flow != Flow::kGoOn) return {flow, 0, ""};
        if (!s.ok()) {
          message_ = s.message();
          if (a.typed) refused_text_ = a.text;
          continue;
        }
        if (taken) {
          visited_[kAmount] = true;
          // From the amount the next field is the ledger account, but a split skips that and the
          // description, so the form goes on at the customer account.
          f = save ? kFields : f + 1;
        }
        forward = true;
        continue;
      }
      case LineExit::kAccept:
      case LineExit::kSave:
        break;
    }
    Flow flow = Flow::kGoOn;
    Status s = Apply(f, a, &flow);
    if (flow != Flow::kGoOn) return {flow, 0, ""};
    if (!s.ok()) {
      message_ = s.message();
      if (a.typed) refused_text_ = a.text;
      forward = true;
      continue;
    }
    // Enter counts as well as typing: a default once accepted is the user's own and is not filled
    // in again.
    visited_[static_cast<size_t>(f)] = true;
    // ^S saves only after the current answer has been accepted, so the text in the field is not
    // lost.
    if (a.exit == LineExit::kSave) {
      f = kFields;
      forward = true;
      continue;
    }
    ++f;
    forward = true;
  }
}

}  // namespace

FormResult AddEntry(Ui& ui, char kind) {
  // Until the register has its balance forward the kind asked for is dropped, since the opening
  // balance has to come first.
  return Form(ui, ui.records.last_record() + 1, ui.records.has_balance_forward() ? kind : 0).Run();
}

// The kind is 0 because a change takes it from the record itself.
FormResult ChangeEntry(Ui& ui, int record) { return Form(ui, record, 0).Run(); }

}  // namespace checkbook::check_register
