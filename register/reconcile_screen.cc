/*
 * Lets the user tick register entries against a bank statement and marks them reconciled when the
 * figures agree. Run first settles what the side file holds, a finish cut off, a session left or a
 * download's offer, or asks for a new statement; Loop then takes keys until a finish or leaving.
 * Ticks are record numbers, which a reload can make stale, so copies of the ticked entries are
 * taken before it and traced afterwards. Refresh rebuilds the list and figures from the register
 * and the ticks, Draw shows them, and Keep writes the session to the side file.
 */
#include "register/reconcile_screen.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "book/entry_rules.h"
#include "book/reconcile.h"
#include "book/reconcile_file.h"
#include "book/split_entry.h"
#include "book/undo_history.h"
#include "foundation/text.h"
#include "register/layout.h"
#include "register/ledger_screen.h"
#include "register/line_entry.h"
#include "register/list_view.h"
#include "register/reconcile_report.h"
#include "register/register_view.h"

namespace checkbook::check_register {

namespace {

// A finish with its adjustment, as the book's journal and history name it.
constexpr char kFinishChange[] = "RECONCILE FINISH";

// Rows 7-16 the entries, row 17 a rule, rows 18-20 the figures.
constexpr int kListRows = 10, kFiguresRuleRow = kFirstLineRow + kListRows;
constexpr int kFiguresRow = kFiguresRuleRow + 1;
// A report shows in the whole frame, rows 5 to 20.
constexpr int kReportFirstRow = kHeaderRow, kReportRows = kFrameBottomRow - kHeaderRow;
// A pause this long after a change keeps the session in the side file, so
// that a closed terminal loses no tick; piped keys come faster than that.
constexpr int kIdleSaveMs = 1000;
constexpr int kAmountWidth = 13;

std::string Right(const std::string& t, size_t width) {
  return t.size() >= width ? t.substr(0, width) : std::string(width - t.size(), ' ') + t;
}

// Reads the header as it was last loaded, so a change made by the store shows here only after a
// reload.
Amount HeaderReconciled(const CheckHeader& h) {
  return Amount::FromMbf(h.bytes(), CheckHeader::kReconcileBalanceOffset);
}

// Zero for a key that is no character, so that it matches no command letter. The cast matters
// because toupper is undefined for a negative char.
char Upper(const Key& k) {
  return k.is_char() ? static_cast<char>(std::toupper(static_cast<unsigned char>(k.ch))) : 0;
}

// Terminals differ in which of the two the backspace key sends.
bool IsBackspace(const Key& k) { return k.is('\b') || k.is('\x7f'); }

// The columns of a listed entry, 78 inside the frame:
//   1 the chosen line's mark   2-4 the box   6-10 record   12 kind
//   14-18 number   20-27 date   29-48 payee   50-62 deposit   64-76 payment
//   77 ">" for an entry dated after the statement
std::string ColumnHeader() {
  return "     " + Right("REC", 5) + " K " + Right("CHK#", 5) + "   DATE   " + Field("PAYEE", 20) +
         " " + Right("DEPOSIT", kAmountWidth) + " " + Right("PAYMENT", kAmountWidth) + "  ";
}

// A split entry is one line, its total in the column its sign gives it.
std::string ListLine(const AccountRecords& records, EntrySpan span, bool ticked, bool chosen,
                     bool later) {
  const int record = span.first;
  const CheckEntry& e = records.entry(record);
  const std::string date = IsDate(e.date()) ? ShowDate(e.date()) : Field(Printable(e.date()), 8);
  std::string deposit(kAmountWidth, ' '), payment(kAmountWidth, ' ');
  const Amount total = EntrySignedAmount(records, span);
  // The parts of a split can have opposite signs, so only its total tells the column: a payment of
  // 50.00 with a part of 80.00 coming in is listed as a deposit of 30.00.
  const bool debit = span.split() ? total.IsNegative() : e.IsDebit();
  if (e.IsGhost()) {
    payment = Right("(" + AmountText(EntryAmount(e)) + ")", kAmountWidth);
  } else if (debit) {
    payment = AmountColumn(-total, kAmountWidth);
  } else {
    deposit = AmountColumn(total, kAmountWidth);
  }
  std::string line(1, chosen ? kMarker : ' ');
  line += std::string("[") + (ticked ? kReconciled : ' ') + "] ";
  line += Right(std::to_string(record), 5) + " " + Printable(std::string(1, e.kind_letter())) +
          " " + Printable(e.check_number()) + " " + date + " " + Printable(e.payee()) + " " +
          deposit + " " + payment + (later ? ">" : " ") + " ";
  return line;
}

// Two figures a row: what the ticks add up to on the left, how that compares
// with the statement on the right.
std::string FigureRow(const std::string& left, const Amount& l, const std::string& right,
                      const std::string& r_text, const std::string& status) {
  return " " + Field(left, 18) + AmountColumn(l, kAmountWidth) + "    " + Field(right, 18) +
         Right(r_text, kAmountWidth) + "  " + status;
}

std::string CountLabel(char sign, int n, const char* one, const char* many) {
  return std::string(1, sign) + " " + std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What the lines of ticks dropped come to on one message.
std::string DroppedLine(const std::vector<std::string>& dropped) {
  // `dropped` must hold at least one line, as both ways out read its front; the callers test that
  // first.
  if (dropped.size() == 1) return dropped.front();
  return std::to_string(dropped.size()) + " TICKS ARE DROPPED. THE FIRST: " + dropped.front();
}

std::string RecordList(const std::vector<int>& records) {
  std::string list;
  for (int r : records) list += (list.empty() ? "" : ", ") + std::to_string(r);
  return list;
}

// One object serves one visit to the screen. What has to outlast the visit is in the register or
// in the side file, and the fields here are built anew from those.
class ReconcileScreen {
 public:
  explicit ReconcileScreen(Ui& ui) : ui_(ui) { view_.rows = kListRows; }
  Flow Run(std::string* said);

 private:
  Files& files() { return ui_.store.files(); }
  const AccountBook& account() { return ui_.store.account_book(); }
  const std::string& statement() const { return rec_.statement_date; }

  // The side file.
  void ReadSide();
  Status WriteSide();
  // The session as it stands into the side file.
  Status Keep();

  // The screen. Refresh works out what the book and the ticks give (a pass
  // over the register), after every change; moving and typing a number
  // change nothing of it.
  void Refresh();
  int Chosen() const { return listed_.empty() ? 0 : listed_[static_cast<size_t>(view_.chosen)]; }
  void Choose(int record);
  void DrawBody();
  void DrawFigures();
  void Draw();
  std::string Hint() const;
  std::string Detail() const;
  // A line entry on row 24 over the screen, `keys` on row 25.
  LineAnswer Ask(LinePrompt prompt, const std::string& keys);
  // A one-key question on row 24, what the keys mean on row 25.
  std::optional<Key> AskKey(const std::string& question, const std::string& keys);

  // The steps.
  Flow CompleteStopped(bool* leave);
  Flow OfferResume(bool* resumed, bool* leave);
  Flow OfferDownload(bool* taken, bool* leave);
  Flow AskStatement(bool first, bool* leave);
  Flow Loop(std::string* said);
  std::optional<Key> NextKey();
  // The ticks after the records were read again: each entry of `held` (the
  // ticked entries as read before) where it is now; the tick of one changed
  // or gone is dropped, with a line saying so. False when one was.
  bool Retrace(const std::vector<TickedEntry>& held);
  void Toggle(int record);
  // How many entries the ticked records are: a split entry's parts are
  // ticked with it.
  int EntriesTicked(const std::set<int>& ticked) const;
  Flow TickNumber(int number);
  Flow WhichRecord(int number, const std::vector<int>& found, int* record);
  Flow Finish(std::string* said, bool* finished);
  Flow Adjust(const Figures& f, bool* added);
  Flow AskAdjustmentLedger(std::string* code);
  Flow WriteMarks(std::string* said, bool* finished);
  // Takes back a finish begun (its adjustment with it): the files are as
  // before it, and so is what the screen holds.
  void TakeBackFinish();
  Flow Undo(bool* reopened);
  Flow ShowReport(const std::vector<std::string>& lines);
  Flow OfferReport(std::string* said);

  Ui& ui_;
  // A finish with its adjustment is one change of the book: begun once the
  // adjustment's questions are answered, so that no key is waited for under
  // the book's lock.
  std::optional<Change> finish_;
  // The side file as last read, with the changes made here. WriteSide writes it whole, so a part
  // reset in this copy is gone from the file after the next write.
  ReconcileFile side_;
  // The download's offer taken or dropped here, which no later write of the
  // side file brings back; any other an import made meanwhile stays.
  std::optional<StatementSession> offer_used_;
  // The statement and its ticks, as record numbers. Its date is also set while `active_` is still
  // false, so that the list can be shown behind the date question.
  Reconciliation rec_;
  bool active_ = false;  // a statement is given
  bool dirty_ = false;   // ticks the side file does not hold yet
  // Set when E could not save. The first failure keeps the user on the screen; with this set,
  // another failure no longer holds him there.
  bool keep_failed_ = false;
  ListView view_;
  // The listed record numbers in ascending order, which Choose depends on; `view_.chosen` and
  // `view_.top` are positions in it, not record numbers.
  std::vector<int> listed_;
  int due_ = 0, hidden_ = 0;
  Figures figures_;
  std::string hint_;
  // `message_` stays on the screen until the next key is read in Loop. `typed_` gathers the digits
  // of a check number, five at the most, until Enter or Escape.
  std::string message_, typed_;
};

// A file that cannot be read counts as empty, so that nothing half read is resumed or completed,
// and the user can still reconcile. The file itself is left alone until something is written over
// it.
void ReconcileScreen::ReadSide() {
  Status s = ReadReconcileFile(files(), account(), &side_);
  if (!s.ok()) {
    side_ = ReconcileFile();
    message_ = "THE RECONCILE FILE CANNOT BE USED: " + s.message() +
               " THE NEXT STATEMENT KEPT REPLACES IT.";
  }
}

// Offers are compared by their encoded form, with the other parts of the file left empty so that
// nothing but the offer can make a difference. No offer gives the empty string.
std::string OfferBytes(const std::optional<StatementSession>& offer) {
  return offer ? EncodeReconcileFile({{}, {}, {}, offer}, "") : "";
}

Status ReconcileScreen::WriteSide() {
  // An import may have offered a statement since the file was read.
  ReconcileFile now;
  // If the user dropped offer A here, the file still holds A: its bytes equal those of
  // `offer_used_`, and it is not taken up again. An offer B that came in meanwhile differs and is
  // carried into what is written, which would otherwise wipe it out.
  if (ReadReconcileFile(files(), account(), &now).ok() && now.offer &&
      OfferBytes(now.offer) != OfferBytes(offer_used_)) {
    side_.offer = now.offer;
  }
  Status s = WriteReconcileFile(files(), account(), side_);
  if (!s.ok()) {
    return Status::IOError("THE RECONCILE FILE " + ReconcileFileSpec(account()).name +
                           " WAS NOT WRITTEN: " + s.message());
  }
  return s;
}

// A session kept is by definition not being finished: Run takes a session together with
// `finishing` for a finish cut off and would try to complete it. `dirty_` is cleared only by a
// write that worked.
Status ReconcileScreen::Keep() {
  side_.session = SessionOf(ui_.records, rec_);
  side_.finishing.reset();
  Status s = WriteSide();
  if (s.ok()) dirty_ = false;
  return s;
}

void ReconcileScreen::Refresh() {
  // The record is remembered, not its position, because the new list may be shorter or longer.
  // With record 12 chosen at position 3 and record 9 gone from the list, Choose finds 12 at
  // position 2.
  const int was = Chosen();
  Listing listing = List(ui_.records, rec_);
  listed_ = std::move(listing.records);
  due_ = listing.due;
  hidden_ = listing.hidden;
  view_.count = static_cast<int>(listed_.size());
  if (was) Choose(was);
  view_.Clamp();
  figures_ = Reckon(ui_.records, rec_);
  // Comes last, as the hint is made from `due_` and `hidden_` just set.
  hint_ = Hint();
}

// Chooses the record itself, else the next one listed after it, else the last. In a list of 3, 8
// and 12, Choose(8) gives position 1, Choose(9) gives 2 and Choose(20) gives 2. An empty list
// leaves the position to Clamp.
void ReconcileScreen::Choose(int record) {
  for (size_t i = 0; i < listed_.size(); ++i) {
    if (listed_[i] >= record) {
      view_.chosen = static_cast<int>(i);
      break;
    }
    view_.chosen = static_cast<int>(i);
  }
  view_.Clamp();
}

void ReconcileScreen::DrawFigures() {
  Canvas& c = ui_.canvas;
  const Figures& f = figures_;
  // Until a balance is given there is nothing to compare with, so both cells stay blank rather
  // than show a difference from zero.
  const std::string statement = active_ ? AmountColumn(rec_.statement_balance, kAmountWidth) : "";
  const std::string difference = active_ ? AmountColumn(f.difference, kAmountWidth) : "";
  c.Row(kFiguresRuleRow, FrameRule());
  c.Row(kFiguresRow, Framed(FigureRow("RECONCILED BEFORE", f.before, "CLEARED BALANCE",
                                      AmountColumn(f.cleared, kAmountWidth), "")));
  c.Row(kFiguresRow + 1, Framed(FigureRow(CountLabel('+', f.deposits, "DEPOSIT", "DEPOSITS"),
                                          f.deposit_sum, "STATEMENT BALANCE", statement, "")));
  c.Row(kFiguresRow + 2,
        Framed(FigureRow(CountLabel('-', f.payments, "PAYMENT", "PAYMENTS"), f.payment_sum,
                         "DIFFERENCE", difference, active_ && f.balanced ? "BALANCED" : "")));
}

void ReconcileScreen::DrawBody() {
  ui_.Heading("RECONCILE", active_ ? "STATEMENT OF " + ShowDate(statement()) : "NEW STATEMENT");
  Canvas& c = ui_.canvas;
  c.Row(kFrameTopRow, FrameTop());
  c.Row(kHeaderRow, Framed(ColumnHeader()));
  c.Row(kRuleRow, FrameRule());
  for (int i = 0; i < kListRows; ++i) {
    const int at = view_.top + i;
    const int row = kFirstLineRow + i;
    if (at < view_.count) {
      const int record = listed_[static_cast<size_t>(at)];
      const bool chosen = at == view_.chosen;
      const CheckEntry& e = ui_.records.entry(record);
      c.Row(row,
            Framed(ListLine(ui_.records, EntryAt(ui_.records, record),
                            rec_.ticked.count(record) > 0, chosen, IsLater(e, statement()))),
            chosen ? 2 : 0, chosen ? 79 : 0);
    } else if (view_.count == 0 && i == 2) {
      c.Row(row, Framed("   NO ENTRY IS OUTSTANDING UP TO " + ShowDate(statement()) + "."));
    } else {
      c.Row(row, Framed(""));
    }
  }
  DrawFigures();
  c.Row(kFrameBottomRow, FrameBottom());
}

std::string ReconcileScreen::Hint() const {
  std::string hint = Plural(due_, "ENTRY", "ENTRIES") + " OUTSTANDING TO " + ShowDate(statement());
  if (rec_.show_later) {
    hint += ", LATER ONES SHOWN (L HIDES THEM)";
  } else if (hidden_) {
    hint += ", " + std::to_string(hidden_) + " LATER (L SHOWS THEM)";
  }
  int ghosts = 0;
  for (int record : rec_.ticked) ghosts += ui_.records.entry(record).IsGhost() ? 1 : 0;
  if (ghosts) hint += "   " + Plural(ghosts, "GHOST", "GHOSTS") + " TICKED, IN NO SUM";
  return hint;
}

std::string ReconcileScreen::Detail() const {
  const int record = Chosen();
  if (!record) return "";
  const CheckEntry& e = ui_.records.entry(record);
  // The notes stand in front of the entry's detail, so that the cut to one row takes the end of
  // the detail and never these warnings.
  std::string note;
  if (e.IsGhost()) note = "GHOST, IN NO SUM.  ";
  if (IsLater(e, statement())) note += "AFTER THE STATEMENT.  ";
  // One row: the hint below it stays in view.
  return (note + EntryDetail(ui_.records, EntryAt(ui_.records, record), ""))
      .substr(0, Canvas::kColumns - 2);
}

// Draws from what Refresh last worked out and reads no figures anew, so a change to the ticks or
// the records needs a Refresh first. A message takes the place of the chosen entry's detail.
void ReconcileScreen::Draw() {
  DrawBody();
  ui_.Message(message_.empty() ? Detail() : message_, hint_);
  Canvas& c = ui_.canvas;
  if (typed_.empty()) {
    c.Row(kKeysRow,
          " SPACE TICKS   A CHECK NUMBER AND ENTER TICKS IT   L LATER ENTRIES   S STATEMENT");
  } else {
    c.Row(kKeysRow, " CHECK NUMBER " + typed_ + "    ENTER TICKS OR UNTICKS IT   ESC CLEARS");
  }
  c.Row(kKeys2Row, " F FINISH   E LEAVE, KEEPING THE TICKS   ARROWS, PAGE UP/DOWN, HOME, END MOVE");
  if (typed_.empty()) {
    c.Cursor(view_.count ? kFirstLineRow + view_.chosen - view_.top : kFirstLineRow, 2);
  } else {
    // The text before the number is 14 characters long, so the first digit is in column 15; after
    // three digits the cursor stands in column 18, where the next one goes.
    c.Cursor(kKeysRow, 15 + static_cast<int>(typed_.size()));
  }
}

LineAnswer ReconcileScreen::Ask(LinePrompt prompt, const std::string& keys) {
  // Callers may have changed the date, the ticks or the records just before asking, so the list
  // behind the question is worked out anew each time. `prompt.row` is set below; a caller's value
  // for it would be lost.
  Refresh();
  DrawBody();
  ui_.Message(message_, active_ ? hint_ : "");
  ui_.canvas.Row(kKeys2Row, keys);
  prompt.row = kKeysRow;
  return AskLine(ui_.screen, ui_.canvas, prompt);
}

std::optional<Key> ReconcileScreen::AskKey(const std::string& question, const std::string& keys) {
  Refresh();
  DrawBody();
  ui_.Message(message_, active_ ? hint_ : "");
  ui_.canvas.Row(kKeysRow, " " + question);
  ui_.canvas.Row(kKeys2Row, keys);
  // The question begins in column 2, so one of 40 characters ends in column 41 and the cursor
  // waits in column 43, a blank between them. A long question holds the cursor at column 79.
  ui_.canvas.Cursor(kKeysRow, std::min(static_cast<int>(question.size()) + 3, 79));
  return ui_.screen.WaitAnyKey();
}

// A finish the side file says was under way: the marks may be in the
// register or not. It is completed when every ticked entry is still there,
// or when the marks are written already; otherwise the statement is
// resumed without the entries that changed.
Flow ReconcileScreen::CompleteStopped(bool* leave) {
  *leave = false;
  // Copies, since Keep and WriteMarks reset these parts of `side_` while the values are still
  // wanted below.
  const StatementSession session = *side_.session;
  const FinishStart start = *side_.finishing;
  // The stop may have come before the marks were written or after, so an entry passes when it is
  // outstanding or bears this finish's own mark. One that bears another mark is not counted as
  // found.
  const std::vector<Traced> traced = Trace(ui_.records, session.ticked, [&](const CheckEntry& e) {
    return !e.IsReconciled() || e.reconcile_mark() == start.mark;
  });
  bool all = true, written = false;
  for (const Traced& t : traced) {
    all = all && t.where == Whereabouts::kFound;
    if (t.where == Whereabouts::kFound) {
      // One entry bearing the mark is enough to show that the marks went into the register. With
      // five ticked and one edited since, the finish is completed with the other four if any of
      // them is marked; if none is, the statement is resumed instead.
      written = written || ui_.records.entry(t.record).reconcile_mark() == start.mark;
    }
  }
  rec_.statement_date = session.statement_date;
  rec_.statement_balance = session.statement_balance;
  rec_.show_later = session.show_later;
  // The ticks are built from the places where the entries were found, which need not be the record
  // numbers the session was saved with.
  rec_.ticked.clear();
  for (const Traced& t : traced) {
    if (t.where == Whereabouts::kFound) rec_.ticked.insert(t.record);
  }
  active_ = true;
  if (!all && !written) {
    std::vector<std::string> dropped;
    rec_ = Resume(ui_.records, session, &dropped);
    message_ = "THE FINISH OF THE STATEMENT OF " + ShowDate(statement()) + " WAS STOPPED, AND " +
               Plural(static_cast<int>(dropped.size()), "TICKED ENTRY", "TICKED ENTRIES") +
               " CHANGED SINCE: " + dropped.front();
    Status s = Keep();
    if (!s.ok()) message_ = s.message();
    return Flow::kGoOn;
  }
  int lost = 0;
  for (const Traced& t : traced) lost += t.where == Whereabouts::kFound ? 0 : 1;
  std::string said;
  bool finished = false;
  // `side_.finishing` is still set here, and WriteMarks takes the mark and the earlier balance
  // from it. The header would not do: if the marks were written before the stop, it holds the
  // later balance already.
  Flow f = WriteMarks(&said, &finished);
  if (f != Flow::kGoOn) return f;
  if (!finished) {
    // Still not complete: nothing else is done until it is.
    message_ = said;
    *leave = true;
    return Flow::kGoOn;
  }
  message_ = "A FINISH STOPPED HALFWAY IS COMPLETE NOW: " + said;
  if (lost) {
    message_ += " " + Plural(lost, "TICKED ENTRY", "TICKED ENTRIES") +
                " CHANGED SINCE AND STAYED OUTSTANDING.";
  }
  // With no statement active, Run goes on to a download's offer or to the question for a new
  // statement.
  active_ = false;
  rec_ = Reconciliation();
  return Flow::kGoOn;
}

Flow ReconcileScreen::OfferResume(bool* resumed, bool* leave) {
  *resumed = *leave = false;
  std::vector<std::string> dropped;
  // Put into `rec_` before the question is asked, so that the ticks of the old session can be seen
  // behind it while the user decides.
  rec_ = Resume(ui_.records, *side_.session, &dropped);
  active_ = true;
  const std::string question = "THE STATEMENT OF " + ShowDate(statement()) + ", " +
                               AmountText(rec_.statement_balance) + ", WAS LEFT WITH " +
                               Plural(EntriesTicked(rec_.ticked), "ENTRY", "ENTRIES") + " TICKED.";
  for (;;) {
    std::optional<Key> key = AskKey(
        question, " R OR ENTER RESUMES IT   N STARTS A NEW STATEMENT, DROPPING IT   E LEAVES");
    if (!key) return Flow::kInputEnded;
    const char c = Upper(*key);
    if (c == 'R' || key->is(kEnter)) {
      *resumed = true;
      // Ticks that moved with their entries are kept where they are now.
      dirty_ =
          !dropped.empty() || EncodeReconcileFile({SessionOf(ui_.records, rec_), {}, {}, {}}, "") !=
                                  EncodeReconcileFile({side_.session, {}, {}, {}}, "");
      if (!dropped.empty()) message_ = DroppedLine(dropped);
      return Flow::kGoOn;
    }
    if (c == 'N') {
      // Only what the screen holds is emptied. The side file keeps the old session until another
      // statement is kept over it, so leaving at the next question does not lose it.
      rec_ = Reconciliation();
      active_ = false;
      return Flow::kGoOn;
    }
    if (c == 'E') {
      *leave = true;
      return Flow::kGoOn;
    }
  }
}

// `first` tells whether the screen opens with this question or S asked it from the list. Opening,
// Escape leaves the reconciliation; later, it goes back to the statement already open. A date and
// a balance are needed together: only when both are accepted does the statement become active.
Flow ReconcileScreen::AskStatement(bool first, bool* leave) {
  *leave = false;
  std::string date = active_ ? statement() : ui_.today;
  // Undoing puts the old statement and its ticks in place of `rec_`, so it is offered only before
  // a session is open.
  const bool can_undo = first && side_.last.has_value();
  for (;;) {
    // Ask refreshes the list, so while no statement is open the entries behind the question follow
    // the date as + and - move it.
    if (!active_) rec_.statement_date = date;
    LinePrompt prompt;
    prompt.label = "STATEMENT DATE";
    prompt.default_text = IsDate(date) ? ShowDate(date) : date;
    prompt.day_keys = true;
    // Two single keys, U and P, not a word.
    if (can_undo && side_.last) prompt.command_keys = "UP";
    std::string keys = " ENTER KEEPS [ ]  + AND - A DAY  ESC ";
    keys += first ? "LEAVES" : "KEEPS THE STATEMENT";
    if (!prompt.command_keys.empty()) {
      keys += "  U UNDO, P REPORT OF " + ShowDate(side_.last->statement_date);
    }
    // Said only when there is nothing else to say, so that it does not cover an error from the
    // round before.
    if (message_.empty() && !prompt.command_keys.empty()) {
      const FinishedReconciliation& l = *side_.last;
      message_ = "LAST RECONCILED: THE STATEMENT OF " + ShowDate(l.statement_date) + ", " +
                 AmountText(l.statement_balance) + ", " +
                 Plural(EntriesAmong(l.marked), "ENTRY", "ENTRIES") + ", ON " +
                 ShowDate(l.finish_date) + ".";
    }
    LineAnswer a = Ask(prompt, keys);
    switch (a.exit) {
      case LineExit::kEnded:
        return Flow::kInputEnded;
      case LineExit::kCancel:
        *leave = first;
        return Flow::kGoOn;
      case LineExit::kNextDay:
      case LineExit::kPreviousDay:
        date = ShiftDate(date, a.exit == LineExit::kNextDay ? 1 : -1);
        continue;
      case LineExit::kKey: {
        // Cleared before the command runs, because what Undo reports has to be still there when
        // the question is asked again.
        message_.clear();
        if (a.key == 'P') {
          Flow f = ShowReport(ReconcileReport(ui_.records, ui_.settings.account, *side_.last));
          if (f != Flow::kGoOn) return f;
          continue;
        }
        // U is the only command key left after P. When the old statement was reopened it is active
        // and has its balance, so the questions end here and the list takes over.
        bool reopened = false;
        Flow f = Undo(&reopened);
        if (f != Flow::kGoOn || reopened) return f;
        continue;
      }
      case LineExit::kBack:
      case LineExit::kList:
      case LineExit::kSave:
      case LineExit::kSlash:
      case LineExit::kDelete:
        continue;
      case LineExit::kAccept:
        break;
    }
    std::string parsed;
    Status s = ParseDate(a.text, &parsed);
    if (!s.ok()) {
      message_ = s.message();
      continue;
    }
    date = parsed;
    message_.clear();
    // The ending balance; the up arrow goes back to the date.
    LinePrompt balance;
    balance.label = "ENDING BALANCE ON THE STATEMENT";
    if (active_) balance.default_text = PlainAmount(rec_.statement_balance);
    // The new date goes into `rec_` at once, and the list behind the balance question already runs
    // up to it. When that question is cancelled, stepped back from or answered with a bad amount,
    // `was_date` is put back.
    const std::string was_date = rec_.statement_date;
    rec_.statement_date = date;
    LineAnswer b =
        Ask(balance, " AS THE STATEMENT ENDS, SUCH AS 1234.56 (-12.00 OVERDRAWN)   ESC " +
                         std::string(first ? "LEAVES" : "KEEPS THE STATEMENT"));
    if (b.exit == LineExit::kEnded) return Flow::kInputEnded;
    if (b.exit == LineExit::kCancel) {
      rec_.statement_date = was_date;
      *leave = first;
      return Flow::kGoOn;
    }
    if (b.exit != LineExit::kAccept) {
      rec_.statement_date = was_date;
      continue;
    }
    MbfBytes bytes;
    // An empty answer is refused and not read as zero; a statement that ends at nothing has to be
    // typed as such.
    s = b.text.empty() ? Status::InvalidArgument(
                             "TYPE THE STATEMENT'S ENDING BALANCE, SUCH AS "
                             "1234.56.")
                       : ParseAmount(b.text, true, &bytes);
    if (!s.ok()) {
      rec_.statement_date = was_date;
      message_ = s.message();
      continue;
    }
    rec_.statement_balance = Amount::FromMbf(bytes);
    active_ = true;
    // The statement is accepted even when this write fails: the user is told and can go on
    // ticking.
    s = Keep();
    message_ = s.ok() ? "" : s.message();
    return Flow::kGoOn;
  }
}

std::optional<Key> ReconcileScreen::NextKey() {
  if (dirty_) {
    // Only unsaved ticks need a wait with a limit. A key within 1000 ms is returned at once and
    // the save is put off; a quiet second gives kNone, the session is written, and the wait below
    // has no limit.
    Key k = ui_.screen.ReadKey(kIdleSaveMs);
    if (k.is_end()) return std::nullopt;
    if (k.kind != Key::Kind::kNone) return k;
    Status s = Keep();
    if (!s.ok()) {
      message_ = s.message();
      dirty_ = false;  // said once; E tries again
      Draw();
    }
  }
  return ui_.screen.WaitAnyKey();
}

// `held` has to be taken before the reload, as a record number alone cannot tell which entry was
// ticked. An entry ticked as record 12 and found at 13 moves the tick to 13, and the answer is
// still true; false means that a tick was lost and `message_` tells of it.
bool ReconcileScreen::Retrace(const std::vector<TickedEntry>& held) {
  std::vector<std::string> dropped;
  const Reconciliation now = Resume(
      ui_.records, {rec_.statement_date, rec_.statement_balance, rec_.show_later, held}, &dropped);
  if (now.ticked != rec_.ticked) {
    rec_.ticked = now.ticked;
    dirty_ = true;
  }
  if (dropped.empty()) return true;
  message_ = DroppedLine(dropped);
  return false;
}

void ReconcileScreen::Toggle(int record) {
  // Chosen gives 0 for an empty list.
  if (!record) return;
  const CheckEntry& e = ui_.records.entry(record);
  // A split entry is ticked whole: the finish marks every record of it.
  const EntrySpan span = EntryAt(ui_.records, record);
  // The state of the record named decides for the whole entry. For a split in records 4 to 6,
  // toggling 5 while it is unticked ticks all three. The figures are not worked out here; the
  // callers refresh.
  const bool tick = rec_.ticked.count(record) == 0;
  for (int r = span.first; r <= span.last; ++r) {
    if (tick) {
      rec_.ticked.insert(r);
    } else {
      rec_.ticked.erase(r);
    }
  }
  dirty_ = true;
  message_ = std::string(tick ? "TICKED: " : "UNTICKED: ") + "RECORD " + std::to_string(record) +
             ", " + DescribeEntry(ui_.records, span) + (e.IsGhost() ? " (A GHOST: IN NO SUM)" : "");
}

int ReconcileScreen::EntriesTicked(const std::set<int>& ticked) const {
  return EntriesAmong(TickedEntries(ui_.records, ticked));
}

// Asks until a record from `found` is named. Going back is no failure: it returns kGoOn with
// `*record` at 0, and the caller has to test for that before ticking.
Flow ReconcileScreen::WhichRecord(int number, const std::vector<int>& found, int* record) {
  *record = 0;
  std::string listed;
  for (int r : found) {
    listed += (listed.empty() ? "" : "; ") + std::to_string(r) +
              (rec_.ticked.count(r) ? " (TICKED) " : " ") +
              DescribeEntry(ui_.records, EntryAt(ui_.records, r));
  }
  const std::string records = RecordList(found);
  for (;;) {
    message_ = "NUMBER " + std::to_string(number) + " IS RECORDS " + listed;
    LinePrompt prompt;
    prompt.label = "TICK OR UNTICK WHICH RECORD";
    LineAnswer a = Ask(prompt, " ONE OF " + records + "   ESC TICKS NONE");
    if (a.exit == LineExit::kEnded) return Flow::kInputEnded;
    if (a.exit == LineExit::kCancel) {
      message_ = "NOTHING WAS TICKED OR UNTICKED.";
      return Flow::kGoOn;
    }
    if (a.exit != LineExit::kAccept) continue;
    // A number that is not among those listed, or text that is none, brings the question back.
    const int r = NumberOf(a.text);
    if (std::find(found.begin(), found.end(), r) != found.end()) {
      message_.clear();
      *record = r;
      return Flow::kGoOn;
    }
  }
}

// Ticks or unticks by check number, wherever the entry stands in the list and even when it is not
// shown. The number is sought among the outstanding entries first.
Flow ReconcileScreen::TickNumber(int number) {
  const std::vector<int> found = WithNumber(ui_.records, number);
  if (found.empty()) {
    // Nothing can be ticked any more; this pass only looks for a better answer than "not found"
    // and names the first reconciled entry with the number.
    for (const EntrySpan& span : Entries(ui_.records)) {
      const CheckEntry& e = ui_.records.entry(span.first);
      if (e.IsReconciled() && NumberOf(e.check_number()) == number) {
        message_ = DescribeEntry(ui_.records, span) + " IS RECONCILED ALREADY (RECORD " +
                   std::to_string(span.first) + ").";
        return Flow::kGoOn;
      }
    }
    message_ = "NO OUTSTANDING ENTRY HAS THE NUMBER " + std::to_string(number) + ".";
    return Flow::kGoOn;
  }
  // Two entries of one number: the user says which, none is guessed.
  int target = found.front();
  if (found.size() > 1) {
    Flow f = WhichRecord(number, found, &target);
    if (f != Flow::kGoOn || target == 0) return f;
  }
  // A tick on an entry not shown would change the figures with nothing to see, so the later
  // entries are turned on. A statement to March 31 and a check dated April 2 is such a case. The
  // test is made before `show_later` changes, as the message below needs the old state.
  const bool hidden = IsLater(ui_.records.entry(target), statement()) && !rec_.show_later;
  if (hidden) rec_.show_later = true;
  Toggle(target);
  // Must come before Choose, which can only find the target in a list that holds it.
  Refresh();
  Choose(target);
  if (hidden) message_ += "; DATED AFTER THE STATEMENT, SO THE LATER ENTRIES ARE SHOWN";
  return Flow::kGoOn;
}

// Covers a difference with an entry of its own, in three stages: the questions, a second look at
// the difference, and then the change to the book. `*added` turns true only when the entry is in
// the register, ticked and kept; after any other outcome Finish takes back what was begun.
Flow ReconcileScreen::Adjust(const Figures& f, bool* added) {
  *added = false;
  // A trial entry without a ledger account, never written, made for its direction and amount. A
  // statement of 500.00 against a cleared balance of 480.00 gives a deposit of 20.00.
  CheckEntry probe;
  Status s = AdjustmentEntry(rec_, f, "", &probe);
  if (!s.ok()) {
    message_ = s.message();
    return Flow::kGoOn;
  }
  const bool up = probe.kind_letter() == kDepositKind;
  const std::string amount = AmountText(EntryAmount(probe));
  std::optional<Key> key =
      AskKey("THE STATEMENT IS " + amount + (up ? " MORE" : " LESS") + " THAN THE CLEARED BALANCE.",
             " A ADJUSTS BY A " + std::string(up ? "DEPOSIT" : "WITHDRAWAL") + " OF " + amount +
                 " AND FINISHES   ANY OTHER KEY GOES BACK");
  if (!key) return Flow::kInputEnded;
  if (Upper(*key) != 'A') {
    message_ = "NOT FINISHED: THE DIFFERENCE IS " + AmountText(f.difference) + ".";
    return Flow::kGoOn;
  }
  const std::vector<TickedEntry> held = TickedEntries(ui_.records, rec_.ticked);
  std::string code;
  Flow flow = AskAdjustmentLedger(&code);
  // A ledger account made on the way reads the records again, and what
  // another session saved with them: the adjustment is of the difference
  // as it is now.
  const bool kept = Retrace(held);
  if (flow != Flow::kGoOn || code.empty() || !kept) return flow;
  // The user agreed to an adjustment of the amount he was shown. If the records read since give
  // another difference, he is asked to finish again instead of having a different sum entered.
  const Figures now = Reckon(ui_.records, rec_);
  if (now.difference != f.difference) {
    message_ = "NOT FINISHED: THE DIFFERENCE IS " + AmountText(now.difference) +
               " NOW, AFTER ANOTHER SESSION'S CHANGE.";
    return Flow::kGoOn;
  }
  CheckEntry entry;
  s = AdjustmentEntry(rec_, now, code, &entry);
  // The ticks as they stand before the entry is added. Retrace sets the ticks from this copy
  // alone, so the new record has to be ticked after that call and not before it.
  const std::vector<TickedEntry> before = TickedEntries(ui_.records, rec_.ticked);
  if (s.ok()) {
    finish_.emplace(ui_.store.files(), kFinishChange,
                    account().side_file(SideFile::kUndoHistory).name);
    s = finish_->begun();
  }
  int record = 0;
  if (s.ok()) s = ui_.store.AddEntries({entry}, &record);
  if (ui_.store.stopped()) return Flow::kStop;
  // Read again even when adding failed, so that the screen shows the register as it now is.
  Status r = ui_.Reload();
  if (ui_.store.stopped()) return Flow::kStop;
  (void)Retrace(before);
  // Record 0 means that nothing was added. A failure that still gave a record number goes on, with
  // that record ticked.
  if (!s.ok() && record == 0) {
    message_ = s.message();
    return Flow::kGoOn;
  }
  if (!r.ok()) {
    message_ = r.message();
    return Flow::kGoOn;
  }
  // Ticked and kept at once: a stop before the finish leaves it ticked.
  rec_.ticked.insert(record);
  s = Keep();
  if (!s.ok()) {
    message_ = s.message();
    return Flow::kGoOn;
  }
  *added = true;
  return Flow::kGoOn;
}

void ReconcileScreen::TakeBackFinish() {
  if (!finish_) return;
  // Asked before the reset, which destroys the change. A change that never began wrote nothing, so
  // nothing has to be read again.
  const bool began = finish_->begun().ok();
  finish_.reset();
  if (!began) return;
  (void)ui_.Reload();
  // The adjustment was the last record and is gone with the change. If it was record 41 and the
  // register ends at 40 again, a tick left on 41 would point past the end.
  std::erase_if(rec_.ticked, [&](int r) { return r > ui_.records.last_record(); });
  // Keep may have written the adjustment's tick within the change, so the copy in memory is
  // replaced by the file as it was put back.
  ReadSide();
}

// The ledger account of the adjustment: the last adjustment's by default;
// `?` lists them, and what is picked there waits for Enter. A new code
// makes a new account, as in the entry form. `*code` stays empty when the
// user goes back.
Flow ReconcileScreen::AskAdjustmentLedger(std::string* code) {
  const int last = LastWithPayee(ui_.records, kAdjustmentPayee);
  std::string shown = last ? ui_.records.entry(last).ledger_account() : "";
  std::string refused;  // back for mending
  for (;;) {
    LinePrompt prompt;
    prompt.label = "LEDGER ACCOUNT OF THE ADJUSTMENT";
    prompt.default_text = Trim(shown);
    prompt.initial = refused;
    prompt.list_key = true;
    LineAnswer a = Ask(prompt, " ? LISTS THE ACCOUNTS   ESC GOES BACK WITHOUT AN ADJUSTMENT");
    if (a.exit == LineExit::kEnded) return Flow::kInputEnded;
    if (a.exit == LineExit::kCancel) {
      message_ = "NOT FINISHED: NO ADJUSTMENT WAS MADE.";
      return Flow::kGoOn;
    }
    if (a.exit == LineExit::kList) {
      Pick pick = PickLedger(ui_);
      if (pick.flow != Flow::kGoOn) return pick.flow;
      // A pick only becomes the default of the next round; the user can still type another code
      // over it or go back.
      if (!pick.code.empty()) shown = pick.code;
      message_ = pick.code.empty() ? "" : "ENTER TAKES " + Trim(pick.code) + " FOR THE ADJUSTMENT.";
      continue;
    }
    if (a.exit != LineExit::kAccept) continue;
    // Only text the user typed comes back for mending. A default taken with Enter is offered as
    // the default again.
    refused = a.typed ? a.text : "";
    std::string typed;
    Status s = ParseLedgerCode(a.text, &typed);
    if (!s.ok()) {
      message_ = s.message();
      continue;
    }
    // An empty code here is no account: the user is told why and asked again.
    Pick pick = LedgerOfCode(ui_, typed);
    if (pick.flow != Flow::kGoOn) return pick.flow;
    if (pick.code.empty()) {
      message_ = pick.message;
      continue;
    }
    message_.clear();
    *code = pick.code;
    return Flow::kGoOn;
  }
}

// Runs in a fixed order: the marks, a reload, the side file, the commit. `*finished` is set after
// the last of them, and `*said` tells the outcome either way.
Flow ReconcileScreen::WriteMarks(std::string* said, bool* finished) {
  *finished = false;
  // After an adjustment the change is open already, and the marks join it, so that both can be
  // undone as one step. Otherwise it begins here.
  if (!finish_)
    finish_.emplace(ui_.store.files(), kFinishChange,
                    account().side_file(SideFile::kUndoHistory).name);
  if (!finish_->begun().ok()) {
    *said = "NOT FINISHED: " + finish_->begun().message();
    finish_.reset();
    return Flow::kGoOn;
  }
  // The journal takes a finish cut off back whole: the side file needs no
  // word of its own that one is under way (a book from before that holds one
  // is still completed).
  const FinishStart start = side_.finishing.value_or(FinishStart{
      kStatementMark, HeaderReconciled(ui_.records.header), ui_.records.header.reconcile_date()});
  std::vector<Store::MarkChange> changes;
  for (int record : rec_.ticked) changes.push_back({record, ui_.records.entry(record), start.mark});
  const std::vector<TickedEntry> held = TickedEntries(ui_.records, rec_.ticked);
  // `start` was filled before this call because the header read afterwards has the new reconciled
  // balance, while the report and Undo need the one from before.
  Status s = ui_.store.SetReconcileMarks(changes);
  if (ui_.store.stopped()) return Flow::kStop;
  if (!s.ok()) {
    side_.finishing.reset();
    *said = "NOT FINISHED: " + s.message();
    TakeBackFinish();
    (void)Retrace(held);
    return Flow::kGoOn;
  }
  // The balance after the finish and the entries with their new marks are both taken from the
  // records, so these have to be read again before `last` is filled.
  Status r = ui_.Reload();
  if (ui_.store.stopped()) return Flow::kStop;
  if (!r.ok()) {
    *said = "NOT FINISHED: " + r.message();
    TakeBackFinish();
    return Flow::kGoOn;
  }
  FinishedReconciliation last;
  last.statement_date = rec_.statement_date;
  last.statement_balance = rec_.statement_balance;
  last.finish_date = ui_.store.current_date();
  last.mark = start.mark;
  last.reconciled_before = start.reconciled_before;
  last.reconcile_date_before = start.reconcile_date_before;
  last.reconciled_after = HeaderReconciled(ui_.records.header);
  // Copied with the marks on them; the report and Undo later compare each entry's mark with
  // `last.mark` to see whether it still stands as the finish left it.
  last.marked = TickedEntries(ui_.records, rec_.ticked);
  // The open session goes and the finished one takes its place in a single write, so the file does
  // not show the statement as both open and finished.
  side_.session.reset();
  side_.finishing.reset();
  side_.last = last;
  s = WriteSide();
  // Committed only when the side file is written too. If either step fails, the reset below drops
  // the change uncommitted, and the register and side file are read again, since `side_` was
  // altered before the write.
  if (s.ok()) s = finish_->Commit();
  finish_.reset();
  if (!s.ok()) {
    *said = "NOT FINISHED: " + s.message();
    (void)ui_.Reload();
    ReadSide();
    return Flow::kGoOn;
  }
  *finished = true;
  *said = "RECONCILED TO " + ShowDate(last.statement_date) + ": " +
          Plural(EntriesAmong(last.marked), "ENTRY", "ENTRIES") + " MARKED, RECONCILED BALANCE " +
          AmountText(last.reconciled_after) + ".";
  return Flow::kGoOn;
}

// Balanced ticks go straight to the marks; otherwise an adjustment has to close the difference
// first. Coming back with `*finished` false and kGoOn leaves the user in the list.
Flow ReconcileScreen::Finish(std::string* said, bool* finished) {
  *finished = false;
  // Worked out from the records and ticks at this moment, not taken from `figures_`.
  Figures f = Reckon(ui_.records, rec_);
  if (!f.balanced) {
    bool added = false;
    Flow flow = Adjust(f, &added);
    if (flow != Flow::kGoOn || !added) {
      TakeBackFinish();
      return flow;
    }
    // The adjustment is now ticked and has to bring the difference to nothing. This is tested and
    // not assumed, as no marks may be written for a statement that does not balance.
    f = Reckon(ui_.records, rec_);
    if (!f.balanced) {
      TakeBackFinish();
      // Set after TakeBackFinish, since the reading of the side file in there can set a message of
      // its own.
      message_ = "NOT FINISHED: WITH THE ADJUSTMENT THE DIFFERENCE IS STILL " +
                 AmountText(f.difference) + ".";
      return Flow::kGoOn;
    }
  }
  Flow flow = WriteMarks(said, finished);
  if (flow != Flow::kGoOn) return flow;
  if (!*finished && side_.finishing) {
    // The marks are written and the rest is the next reconcile's: nothing
    // is left to tick here.
    *finished = true;
    dirty_ = active_ = false;
    return Flow::kGoOn;
  }
  if (!*finished) {
    message_ = *said;
    Refresh();
    return Flow::kGoOn;
  }
  // Turned off before the report is offered: if input ends at that question, Run saves ticks only
  // for an active statement, and the finished session must not get back into the side file.
  active_ = false;
  message_ = *said;
  return OfferReport(said);
}

Flow ReconcileScreen::OfferReport(std::string* said) {
  for (;;) {
    std::optional<Key> key = AskKey("THE REPORT OF THIS RECONCILIATION?",
                                    " S ON THE SCREEN   P ON THE PRINTER   ANY OTHER KEY NONE");
    if (!key) return Flow::kInputEnded;
    const char c = Upper(*key);
    const std::vector<std::string> lines =
        ReconcileReport(ui_.records, ui_.settings.account, *side_.last);
    if (c == 'S') return ShowReport(lines);
    if (c == 'P') {
      Status s = PrintReport(ui_.platform.printer, lines);
      message_ = s.ok() ? "THE REPORT WENT TO THE PRINTER." : s.message();
      // A printer that fails brings the question back with the reason, so that the screen can be
      // chosen instead.
      if (!s.ok()) continue;
      *said += " " + message_;
      return Flow::kGoOn;
    }
    return Flow::kGoOn;
  }
}

Flow ReconcileScreen::ShowReport(const std::vector<std::string>& lines) {
  Canvas& c = ui_.canvas;
  const int count = static_cast<int>(lines.size());
  int top = 0;
  std::string said;
  for (;;) {
    top = std::max(0, std::min(top, count - kReportRows));
    ui_.Heading("RECONCILIATION REPORT", "LINES " + std::to_string(top + 1) + "-" +
                                             std::to_string(std::min(count, top + kReportRows)) +
                                             " OF " + std::to_string(count));
    c.Row(kFrameTopRow, FrameTop());
    for (int i = 0; i < kReportRows; ++i) {
      const int at = top + i;
      c.Row(kReportFirstRow + i, Framed(at < count ? " " + lines[static_cast<size_t>(at)] : ""));
    }
    c.Row(kFrameBottomRow, FrameBottom());
    ui_.Message(said, "");
    c.Row(kKeysRow, " ARROWS, PAGE UP/DOWN, HOME, END MOVE   P PRINTS IT");
    c.Row(kKeys2Row, " E, ESC OR ENTER BACK");
    c.Cursor(kKeysRow, 2);
    std::optional<Key> key = ui_.screen.WaitAnyKey();
    if (!key) return Flow::kInputEnded;
    said.clear();
    const Key& k = *key;
    if (k.is(NavKey::kUp)) --top;
    if (k.is(NavKey::kDown)) ++top;
    if (k.is(NavKey::kPageUp)) top -= kReportRows;
    if (k.is(NavKey::kPageDown)) top += kReportRows;
    if (k.is(NavKey::kHome)) top = 0;
    if (k.is(NavKey::kEnd)) top = count;
    if (Upper(k) == 'P') {
      Status s = PrintReport(ui_.platform.printer, lines);
      said = s.ok() ? "THE REPORT WENT TO THE PRINTER." : s.message();
    }
    if (Upper(k) == 'E' || k.is(kEscape) || k.is(kEnter)) return Flow::kGoOn;
  }
}

// The last finish taken back: its entries outstanding again, ticked in a
// session of its statement, so that what was wrong can be put right and the
// statement finished again.
Flow ReconcileScreen::Undo(bool* reopened) {
  *reopened = false;
  // A copy, because `side_.last` is reset further down and the messages after that still need its
  // figures.
  const FinishedReconciliation last = *side_.last;
  // Here an entry counts as found only while it bears the finish's mark. One whose mark was
  // altered comes back as settled and is sorted out below.
  const std::vector<Traced> traced = Trace(ui_.records, last.marked, [&](const CheckEntry& e) {
    return e.reconcile_mark() == last.mark;
  });
  std::vector<Store::MarkChange> changes;
  std::set<int> ticks, changed;
  std::vector<std::string> left;
  for (size_t i = 0; i < traced.size(); ++i) {
    const Traced& t = traced[i];
    const std::string what = "RECORD " + std::to_string(last.marked[i].record) + ", " +
                             DescribeEntry(last.marked[i].entry);
    if (t.where == Whereabouts::kFound) {
      // `changes` and `changed` hold the entries whose mark is to be blanked, `ticks` also those
      // outstanding already. Of ten marked, with one unmarked by hand and one edited since, eight
      // are changed, nine are ticked again and one is named in `left`.
      changes.push_back({t.record, ui_.records.entry(t.record), "  "});
      changed.insert(t.record);
      ticks.insert(t.record);
    } else if (t.where == Whereabouts::kSettled && !ui_.records.entry(t.record).IsReconciled()) {
      ticks.insert(t.record);  // outstanding already
    } else if (t.where == Whereabouts::kSettled) {
      left.push_back(what + ", MARKED \"" + ui_.records.entry(t.record).reconcile_mark() +
                     "\" SINCE");
    } else {
      left.push_back(what + (t.where == Whereabouts::kChanged ? ", CHANGED SINCE"
                                                              : ", NO LONGER IN THE REGISTER"));
    }
  }
  // A finish that marked no entries passes this test and can still be undone.
  if (ticks.empty() && !last.marked.empty()) {
    // A split has moved them out, say: there is nothing left to take back.
    message_ = "NOTHING TO UNDO: NO ENTRY OF THAT FINISH IS IN THE REGISTER AS IT MARKED IT.";
    return Flow::kGoOn;
  }
  std::optional<bool> yes =
      AskYes(ui_.screen, ui_.canvas, kKeysRow,
             "UNDO THE RECONCILIATION OF " + ShowDate(last.statement_date) + ": " +
                 Plural(EntriesTicked(changed), "ENTRY", "ENTRIES") + " BACK TO OUTSTANDING");
  if (!yes) return Flow::kInputEnded;
  if (!*yes) {
    message_ = "NOTHING WAS UNDONE.";
    return Flow::kGoOn;
  }
  // The finish is the history's newest step while nothing wrote its files
  // since: taken back as `checkbook undo` takes it, its adjustment with it.
  // Else its marks alone go, as far as they are still in place.
  const std::string history = account().side_file(SideFile::kUndoHistory).name;
  std::vector<UndoStep> steps;
  Status s = ReadUndoHistory(files(), history, &steps);
  std::string what;
  bool rebuilt = false;
  // The order of the tests matters: the last step is looked at only if there is one, and it is
  // undone only if it is a finish. When this fails, the marks in `changes` are blanked instead,
  // and an adjustment then stays in the register.
  const bool whole = s.ok() && !steps.empty() && steps.back().what == kFinishChange &&
                     UndoLastChange(ui_.store.files(), history, nullptr, &what, &rebuilt).ok();
  s = whole ? Status::Ok() : ui_.store.SetReconcileMarks(changes);
  if (ui_.store.stopped()) return Flow::kStop;
  Status r = ui_.Reload();
  if (ui_.store.stopped()) return Flow::kStop;
  // This one failure is told from the others by how its message begins, so the wording is relied
  // upon here. No mark was altered, and the screen keeps its state.
  if (!s.ok() && s.message().rfind("NO MARK", 0) == 0) {
    message_ = "NOTHING WAS UNDONE: " + s.message();
    return Flow::kGoOn;
  }
  // Undoing the whole step removes the adjustment's record, which was among the entries marked.
  // With ticks on 12, 30 and 41 and a register that ends at 40, 12 and 30 remain.
  std::erase_if(ticks, [&](int record) { return record > ui_.records.last_record(); });
  rec_ = Reconciliation();
  rec_.statement_date = last.statement_date;
  rec_.statement_balance = last.statement_balance;
  rec_.ticked = ticks;
  active_ = true;
  *reopened = true;
  // Without it the same finish cannot be undone twice. The Keep that follows writes this together
  // with the reopened session.
  side_.last.reset();
  Status k = Keep();
  // The balance in the header shows whether the undoing brought back the earlier state. Entries
  // left as they were can make it differ, and then both balances are shown.
  const Amount now = HeaderReconciled(ui_.records.header);
  if (!s.ok() || !r.ok()) {
    message_ = (!s.ok() ? s : r).message();
  } else if (now == last.reconciled_before) {
    message_ = "UNDONE: RECONCILED BALANCE BACK TO " + AmountText(now) + "; ITS " +
               Plural(EntriesTicked(ticks), "ENTRY IS", "ENTRIES ARE") + " TICKED AGAIN.";
  } else {
    message_ = "UNDONE: RECONCILED BALANCE " + AmountText(now) + " (BEFORE THAT FINISH " +
               AmountText(last.reconciled_before) + ").";
  }
  if (!left.empty()) {
    message_ += left.size() == 1 ? " LEFT AS IT WAS: "
                                 : " LEFT AS THEY WERE (" + std::to_string(left.size()) + "): ";
    message_ += left.front() + ".";
  }
  if (!k.ok()) message_ += " " + k.message();
  return Flow::kGoOn;
}

// Takes one key a round: draw, wait, catch up with other sessions, act. It ends when the statement
// is finished, when E leaves it, or when a step returns something other than kGoOn.
Flow ReconcileScreen::Loop(std::string* said) {
  // Tells whether the next round has to work out the list and figures. It is true unless a key
  // says otherwise, so a new command is refreshed by default; moving and typing turn it off to
  // save a pass over the register.
  bool changed = true;
  for (;;) {
    if (changed) Refresh();
    changed = true;
    Draw();
    std::optional<Key> key = NextKey();
    if (!key) return Flow::kInputEnded;
    message_.clear();
    // What another session saved meanwhile is read before the key acts; a
    // tick of an entry it changed is dropped.
    const std::vector<TickedEntry> held = TickedEntries(ui_.records, rec_.ticked);
    bool reloaded = false;
    Status reread = ui_.ReloadIfChanged(&reloaded);
    if (ui_.store.stopped()) return Flow::kStop;
    if (reloaded) {
      // A message about a dropped tick comes before one about the reading.
      if (Retrace(held)) message_ = reread.ok() ? "" : reread.message();
      // Done before the key acts: the chosen position may now belong to another entry, and a space
      // would tick the wrong one.
      Refresh();
    }
    const Key& k = *key;
    const char c = Upper(k);
    if (view_.Move(k)) {
      changed = false;
    } else if (k.is_char() && k.ch >= '0' && k.ch <= '9') {
      // A sixth digit is ignored, as the number column is five wide.
      if (typed_.size() < 5) typed_.push_back(k.ch);
      changed = false;
    } else if (IsBackspace(k)) {
      if (!typed_.empty()) typed_.pop_back();
      changed = false;
    } else if (k.is(kEscape)) {
      typed_.clear();
      changed = false;
    } else if (k.is(kEnter)) {
      if (typed_.empty()) {
        message_ = "TYPE A CHECK NUMBER BEFORE ENTER; SPACE TICKS THE ENTRY CHOSEN.";
      } else {
        // Taken out before `typed_` is cleared, so that the number is not still shown as typed
        // behind a question TickNumber may ask.
        const int number = NumberOf(typed_);
        typed_.clear();
        Flow f = TickNumber(number);  // which works the figures out anew
        if (f != Flow::kGoOn) return f;
        changed = false;
      }
    } else if (k.is(' ')) {
      Toggle(Chosen());
    } else if (c == 'L') {
      rec_.show_later = !rec_.show_later;
      dirty_ = true;
    } else if (c == 'S') {
      typed_.clear();
      bool leave = false;
      Flow f = AskStatement(false, &leave);
      if (f != Flow::kGoOn) return f;
    } else if (c == 'F') {
      typed_.clear();
      bool finished = false;
      Flow f = Finish(said, &finished);
      // A finish that was not made, for a difference left or a write that failed, goes on with the
      // ticks in the list.
      if (f != Flow::kGoOn || finished) return f;
    } else if (c == 'E') {
      Status s = dirty_ || !side_.session ? Keep() : Status::Ok();
      if (!s.ok() && !keep_failed_) {
        keep_failed_ = true;
        message_ = s.message() + " E AGAIN LEAVES WITHOUT IT.";
        continue;
      }
      if (!s.ok()) {
        *said = "THE TICKS WERE NOT KEPT: " + s.message();
        return Flow::kGoOn;
      }
      *said = "THE STATEMENT OF " + ShowDate(statement()) + " IS KEPT WITH " +
              Plural(EntriesTicked(rec_.ticked), "ENTRY", "ENTRIES") + " TICKED: R RESUMES IT.";
      return Flow::kGoOn;
    }
  }
}

// A statement a bank's download left in the side file: taken, it is the
// open statement with its ticks, to be confirmed or mended as any other.
Flow ReconcileScreen::OfferDownload(bool* taken, bool* leave) {
  *taken = *leave = false;
  std::vector<std::string> dropped;
  // Held apart from `rec_` until the user takes it, so no statement is open while the question
  // stands.
  const Reconciliation offered = Resume(ui_.records, *side_.offer, &dropped);
  const std::string question = "THE BANK'S DOWNLOAD OFFERS " + ShowDate(offered.statement_date) +
                               ", " + AmountText(offered.statement_balance) + ", " +
                               Plural(EntriesTicked(offered.ticked), "ENTRY", "ENTRIES") +
                               " CLEARED.";
  for (;;) {
    std::optional<Key> key =
        AskKey(question, " Y OR ENTER TAKES IT, TO CONFIRM OR MEND   N DROPS IT   E LEAVES");
    if (!key) return Flow::kInputEnded;
    const char c = Upper(*key);
    if (c == 'Y' || key->is(kEnter) || c == 'N') {
      // Noted before either write below, as WriteSide compares the offer in the file with this
      // one; without it the offer would be read back and kept.
      offer_used_ = side_.offer;
      side_.offer.reset();
    }
    if (c == 'Y' || key->is(kEnter)) {
      rec_ = offered;
      active_ = true;
      *taken = true;
      // Also replaces a session in the file that the user declined to resume just before.
      Status s = Keep();
      message_ = !s.ok() ? s.message() : dropped.empty() ? "" : DroppedLine(dropped);
      return Flow::kGoOn;
    }
    if (c == 'N') {
      // Writes the file without the offer and changes nothing else of it; Run then asks for a
      // statement. E, by contrast, writes nothing, and the offer is made again next time.
      Status s = WriteSide();
      if (!s.ok()) message_ = s.message();
      return Flow::kGoOn;
    }
    if (c == 'E') {
      *leave = true;
      return Flow::kGoOn;
    }
  }
}

Flow ReconcileScreen::Run(std::string* said) {
  said->clear();
  ui_.canvas.Clear();
  ReadSide();
  // A finish cut off comes first, as its marks may be in the register already and any new ticking
  // would build on a half-made state.
  if (side_.session && side_.finishing) {
    bool leave = false;
    Flow f = CompleteStopped(&leave);
    if (f != Flow::kGoOn) return f;
    if (leave) {
      *said = message_;
      return Flow::kGoOn;
    }
  }
  bool resumed = false;
  // `active_` is true here when the cut-off finish was turned back into an open session; that goes
  // straight to the list without being offered again.
  if (side_.session && !side_.finishing && !active_) {
    bool leave = false;
    Flow f = OfferResume(&resumed, &leave);
    if (f != Flow::kGoOn) return f;
    if (leave) return Flow::kGoOn;
  }
  bool taken = false;
  // A resumed session passes the offer over for this visit. It stays in `side_` and so in the
  // file, for a later one.
  if (!resumed && !active_ && side_.offer) {
    bool leave = false;
    Flow f = OfferDownload(&taken, &leave);
    if (f != Flow::kGoOn) return f;
    if (leave) return Flow::kGoOn;
  }
  if (!resumed && !taken && !active_) {
    bool leave = false;
    Flow f = AskStatement(true, &leave);
    if (f != Flow::kGoOn) return f;
    if (leave) {
      *said = message_;
      return Flow::kGoOn;
    }
  }
  // Each visit begins at the first entry, whatever the questions before it did to the chosen line.
  view_.chosen = 0;
  view_.Clamp();
  Flow f = Loop(said);
  // Input that ends midway (a closed terminal) leaves the ticks kept too.
  if (f == Flow::kInputEnded && dirty_ && active_) (void)Keep();
  return f;
}

}  // namespace

Flow Reconcile(Ui& ui, std::string* said) { return ReconcileScreen(ui).Run(said); }

}  // namespace checkbook::check_register
