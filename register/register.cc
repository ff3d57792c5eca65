#include "register/register.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "book/account_session.h"
#include "book/entry_rules.h"
#include "book/journal.h"
#include "book/reconcile.h"
#include "book/split_entry.h"
#include "book/startup.h"
#include "book/transfer.h"
#include "book/undo_history.h"
#include "foundation/console.h"
#include "foundation/startup_settings.h"
#include "foundation/text.h"
#include "register/accounts_screen.h"
#include "register/entry_form.h"
#include "register/layout.h"
#include "register/ledger_screen.h"
#include "register/list_view.h"
#include "register/print_screen.h"
#include "register/reconcile_screen.h"
#include "register/register_view.h"
#include "register/transfer_screen.h"
#include "register/ui.h"
#include "register/view_filter.h"

namespace checkbook::check_register {

namespace {

// What an entry is, in a question or a message: "CHECK 123 CORNER MARKET $62.40".
std::string Describe(const AccountRecords& records, EntrySpan span) {
  const CheckEntry& e = records.entry(span.first);
  // Taking back a reconciled entry moves the reconciled balance too.
  return DescribeEntry(records, span) + (e.IsReconciled() && !e.IsGhost() ? ", RECONCILED" : "");
}

// "RECORD 19", or a split entry's "RECORDS 20-22".
std::string RecordsOf(EntrySpan span) {
  return span.split() ? "RECORDS " + std::to_string(span.first) + "-" + std::to_string(span.last)
                      : "RECORD " + std::to_string(span.first);
}

constexpr char kTab = 9;

// Both rows of keys are full: words are cut as far as the keys need it.
// Enter changes the chosen line, as in any list: its room is the other keys'.
constexpr char kKeys[] =
    " C CHECK  D DEPOSIT  P PHONE  W WITHDR  S SRV  G GHOST  T XFER  K PRINT  O ACCT";
constexpr char kKeys2[] =
    " B SORT  V VOID  X DEL  U UNDO  F FIND  / FILTER  L LEDG  R RECON  E EXIT";

class RegisterScreen {
 public:
  explicit RegisterScreen(Ui& ui) : ui_(ui) {
    // The count has to be in place before ToEnd can select the newest entry.
    Refresh();
    view_.ToEnd();
  }
  Flow Run();

 private:
  // The chosen entry, by its first record (0 in an empty register).
  int Chosen() const { return view_.count ? ChosenSpan().first : 0; }
  EntrySpan ChosenSpan() const { return spans_[static_cast<size_t>(view_.chosen)]; }
  // The entries of the records as read; the splits still opened keep their
  // parts in view.
  void Refresh();
  void Follow(int record) {
    Refresh();
    if (record >= 2 && view_.count) view_.chosen = ViewIndex(spans_, record);
    view_.Clamp();
  }
  void Draw();
  void OpenOrClose();
  Flow Form(const FormResult& r);
  Flow Void();
  Flow Delete();
  // A void or delete (`after`: the entry's records as the act leaves them,
  // none for a deletion) of one side of a transfer: the other side is
  // offered too, and either way the links follow, all in one change.
  // `*handled` false when the entry is no side of a transfer.
  Flow TransferSides(EntrySpan span, const std::vector<CheckEntry>& read,
                     const std::vector<CheckEntry>& after, const char* act, bool* handled);
  Flow Undo();
  Flow Find();
  // B: record order and date order in turn, the chosen entry kept.
  void ToggleOrder();
  // "/": the list narrowed to what a filter answer names.
  Flow Narrow();
  Flow Saved(const Status& s, int record, const std::string& done);
  // Whether the entry `span` is still `read` just before it is changed; when
  // not, the records are read again and the message says so after `nothing`.
  bool Unchanged(EntrySpan span, const std::vector<CheckEntry>& read, const std::string& nothing);

  Ui& ui_;
  std::vector<EntrySpan> spans_;
  std::set<int> open_;  // split entries shown with their parts, by first record
  ListView view_;
  ViewOrder order_ = ViewOrder::kRecord;
  ViewFilter filter_;
  Tally balances_;  // the running balances as the order shown runs
  std::string message_, last_find_;
};

void RegisterScreen::Refresh() {
  spans_ = ViewEntries(ui_.records, order_, filter_);
  balances_ = ViewBalances(ui_.records, ui_.tally, order_);
  view_.count = static_cast<int>(spans_.size());
  view_.below.assign(spans_.size(), 0);
  std::set<int> still;
  for (size_t i = 0; i < spans_.size(); ++i) {
    if (spans_[i].split() && open_.count(spans_[i].first)) {
      view_.below[i] = spans_[i].records();
      still.insert(spans_[i].first);
    }
  }
  open_ = std::move(still);
  view_.Clamp();
}

void RegisterScreen::Draw() {
  ui_.Heading(order_ == ViewOrder::kDate ? "CHECK REGISTER, DATE ORDER" : "CHECK REGISTER",
              view_.count
                  ? RecordsOf(ChosenSpan()) + " OF " + std::to_string(ui_.records.last_record())
              : filter_.active() ? "NO ENTRY SHOWN"
                                 : "NO ENTRIES YET");
  Canvas& c = ui_.canvas;
  c.Row(kFrameTopRow, FrameTop(filter_.active() ? " SHOWN: " + filter_.answer + " " : ""));
  c.Row(kHeaderRow, Framed(RegisterHeader()));
  c.Row(kRuleRow, FrameRule());
  if (view_.count) {
    DrawEntries(ui_, kFirstLineRow, spans_, view_, view_.chosen, &balances_);
  } else if (filter_.active()) {
    for (int i = 0; i < kLineRows; ++i) c.Row(kFirstLineRow + i, Framed(""));
    c.Row(kFirstLineRow + 2,
          Framed("   NO ENTRY MATCHES " + filter_.answer + " NOW. ESC SHOWS THEM ALL AGAIN."));
  } else {
    static const char* const kEmpty[kLineRows] = {
        "",
        "",
        "   THE REGISTER HOLDS NO ENTRIES YET.",
        "",
        "   ITS FIRST ENTRY, RECORD 2, IS THE BALANCE BROUGHT FORWARD: THE ACCOUNT'S",
        "   BALANCE ON THE DAY ITS REGISTER BEGINS. PRESS A TO ENTER IT; THE CHECKS",
        "   AND DEPOSITS FOLLOW IT.",
        "",
        "",
        "",
        "",
        "",
        "",
        ""};
    for (int i = 0; i < kLineRows; ++i) c.Row(kFirstLineRow + i, Framed(kEmpty[i]));
  }
  c.Row(kFrameBottomRow, FrameBottom());
  std::string detail;
  if (view_.count) {
    detail = EntryDetail(ui_.records, ChosenSpan(),
                         open_.count(Chosen()) ? "TAB HIDES THEM" : "TAB SHOWS THEM");
  }
  // Narrowed, the line under the list counts what is shown and adds it up.
  ui_.Message(message_.empty() ? detail : message_,
              filter_.active()
                  ? std::to_string(view_.count) + " OF " +
                        std::to_string(Entries(ui_.records).size()) + " ENTRIES SHOWN, TOTAL " +
                        AmountText(ViewTotal(ui_.records, spans_)) + "    BALANCE " +
                        AmountText(ui_.tally.balance)
                  : "BALANCE " + AmountText(ui_.tally.balance) + "    RECONCILED " +
                        AmountText(ui_.tally.reconciled) + "    OUTSTANDING " +
                        std::to_string(ui_.tally.outstanding));
  c.Row(kKeysRow, kKeys);
  c.Row(kKeys2Row, kKeys2);
  c.Cursor(view_.count ? kFirstLineRow + view_.RowOf(view_.chosen) - view_.top : kFirstLineRow, 2);
}

void RegisterScreen::OpenOrClose() {
  if (!view_.count) return;
  const EntrySpan span = ChosenSpan();
  if (!span.split()) {
    message_ =
        "RECORD " + std::to_string(span.first) + " IS NO SPLIT ENTRY: TAB SHOWS THE PARTS OF ONE.";
    return;
  }
  if (!open_.erase(span.first)) open_.insert(span.first);
  Refresh();
}

Flow RegisterScreen::Form(const FormResult& r) {
  // Ended input or a stop is passed on at once, with message and selection untouched. Further
  // down, record 0 means that the form names no record, so the selection stays.
  if (r.flow != Flow::kGoOn) return r.flow;
  message_ = r.message;
  Follow(r.record ? r.record : Chosen());
  return Flow::kGoOn;
}

Flow RegisterScreen::Saved(const Status& s, int record, const std::string& done) {
  // Checked after the save and again after the reload, since either may find the store stopped.
  // The reload is done even when the save failed, and the save's message then wins over the
  // reload's.
  if (ui_.store.stopped()) return Flow::kStop;
  Status r = ui_.Reload();
  if (ui_.store.stopped()) return Flow::kStop;
  message_ = !s.ok() ? s.message() : (!r.ok() ? r.message() : done);
  Follow(record);
  return Flow::kGoOn;
}

bool RegisterScreen::Unchanged(EntrySpan span, const std::vector<CheckEntry>& read,
                               const std::string& nothing) {
  Status s = ui_.StillAsRead(span, read);
  if (s.ok()) return true;
  message_ = nothing + s.message();
  Follow(span.first);
  return false;
}

// The last change of the history taken back, once the user has seen what it
// was and said Y.
Flow RegisterScreen::Undo() {
  const std::string history = ui_.store.account_book().side_file(SideFile::kUndoHistory).name;
  std::vector<UndoStep> steps;
  Status s = ReadUndoHistory(ui_.store.files(), history, &steps);
  if (!s.ok() || steps.empty()) {
    message_ = s.ok() ? "THERE IS NO CHANGE TO TAKE BACK." : s.message();
    return Flow::kGoOn;
  }
  std::optional<bool> yes =
      AskYes(ui_.screen, ui_.canvas, kKeysRow, "TAKE BACK THE LAST CHANGE, " + steps.back().what);
  if (!yes) return Flow::kInputEnded;
  if (!*yes) {
    message_ = "NOTHING WAS TAKEN BACK.";
    return Flow::kGoOn;
  }
  std::string what;
  bool rebuilt = false;
  s = ui_.store.UndoLast(&what, &rebuilt);
  return Saved(s.ok() ? s : Status::IOError(s.message() + " NOTHING WAS CHANGED."), Chosen(),
               "TAKEN BACK: " + what + (rebuilt ? ", THE BOOK REBUILT." : "."));
}

// A split entry is voided whole: every part's amount 0, each description
// marked VOID, so that no ledger account keeps a part of it.
Flow RegisterScreen::Void() {
  if (!view_.count) return Flow::kGoOn;
  const EntrySpan span = ChosenSpan();
  const int record = span.first;
  if (record == 2) {
    message_ = "THE BALANCE FORWARD IS NOT VOIDED: ENTER CHANGES ITS AMOUNT.";
    return Flow::kGoOn;
  }
  const std::vector<CheckEntry> read = EntryRecords(ui_.records, span);
  if (std::all_of(read.begin(), read.end(), [](const CheckEntry& e) { return IsVoid(e); })) {
    message_ = RecordsOf(span) + (span.split() ? " ARE" : " IS") + " VOID ALREADY.";
    return Flow::kGoOn;
  }
  std::optional<bool> yes = AskYes(ui_.screen, ui_.canvas, kKeysRow,
                                   "VOID " + RecordsOf(span) + ", " + Describe(ui_.records, span));
  if (!yes) return Flow::kInputEnded;
  if (!*yes) {
    message_ = "NOTHING WAS CHANGED.";
    return Flow::kGoOn;
  }
  if (!Unchanged(span, read, "NOTHING WAS CHANGED: ")) return Flow::kGoOn;
  std::vector<CheckEntry> voided = read;
  for (CheckEntry& e : voided) VoidEntry(&e);
  bool handled = false;
  Flow sides = TransferSides(span, read, voided, "VOID", &handled);
  if (handled) return sides;
  const Status s = span.split() ? ui_.store.ReplaceEntries(span.first, span.last, voided, &read,
                                                           "ENTRY " + std::to_string(record) +
                                                               " VOIDED, SPLIT IN " +
                                                               std::to_string(span.records()))
                                : ui_.store.ChangeEntry(record, voided.front(), &read.front());
  Flow f = Saved(s, record, "");
  if (message_.empty()) {
    message_ = RecordsOf(span) + (span.split() ? " ARE" : " IS") + " VOID.  BALANCE " +
               AmountText(ui_.tally.balance);
  }
  return f;
}

Flow RegisterScreen::TransferSides(EntrySpan span, const std::vector<CheckEntry>& read,
                                   const std::vector<CheckEntry>& after, const char* act,
                                   bool* handled) {
  *handled = false;
  std::unique_ptr<OtherSide> other;
  if (!FindOtherSide(ui_.store.files(), ui_.settings, ui_.records, span, &other).ok() || !other) {
    return Flow::kGoOn;
  }
  *handled = true;
  const std::string there = other->account->name() + " RECORD " + std::to_string(other->span.first);
  // Asked before the book is taken: no key is waited for under its lock.
  std::optional<bool> both =
      AskYes(ui_.screen, ui_.canvas, kKeysRow,
             std::string(act) + " THE OTHER SIDE OF THE TRANSFER TOO, " + there);
  if (!both) return Flow::kInputEnded;
  const std::string what = std::string("TRANSFER ") + (after.empty() ? "DELETED" : "VOIDED");
  Change change(ui_.store.files(), what,
                ui_.store.account_book().side_file(SideFile::kUndoHistory).name);
  Status s = change.begun();
  // Read again under the lock: what is written is what it writes over.
  if (s.ok()) s = FindOtherSide(ui_.store.files(), ui_.settings, ui_.records, span, &other);
  if (s.ok() && !other)
    s = Status::InvalidArgument("ANOTHER SESSION CHANGED THE TRANSFER MEANWHILE.");
  const std::string record = std::to_string(span.first);
  if (s.ok()) {
    s = ui_.store.ReplaceEntries(span.first, span.last, after, &read,
                                 "ENTRY " + record + (after.empty() ? " DELETED" : " VOIDED"));
  }
  std::vector<CheckEntry> theirs;
  if (s.ok() && *both) {
    if (!after.empty()) {
      theirs = other->records;
      for (CheckEntry& e : theirs) VoidEntry(&e);
    }
    s = other->account->store().ReplaceEntries(other->span.first, other->span.last, theirs,
                                               &other->records, what);
  }
  if (s.ok()) s = ui_.Reload();
  if (s.ok()) {
    s = FollowLinks(ui_.store.files(), ui_.store.account_book(), ui_.records, *other, after,
                    *both ? &theirs : nullptr);
  }
  if (s.ok()) s = change.Commit();
  const std::string said = "RECORD " + record + (after.empty() ? " WAS DELETED" : " IS VOID") +
                           (*both ? ", AND " + there + " TOO."
                                  : "; " + there + " STAYS, NO LONGER LINKED AS A TRANSFER.");
  const int next = after.empty() ? std::min(span.first, ui_.records.last_record()) : span.first;
  return Saved(s.ok() ? s
                      : Status::IOError(s.message().rfind("NOTHING", 0) == 0
                                            ? s.message()
                                            : "NOTHING WAS CHANGED: " + s.message()),
               next, said);
}

Flow RegisterScreen::Delete() {
  if (!view_.count) return Flow::kGoOn;
  const EntrySpan span = ChosenSpan();
  const int record = span.first;
  if (record == 2) {
    message_ = "RECORDS 1 AND 2 ARE NOT DELETED: RECORD 2 CARRIES THE BALANCE FORWARD.";
    return Flow::kGoOn;
  }
  const std::vector<CheckEntry> read = EntryRecords(ui_.records, span);
  std::optional<bool> yes =
      AskYes(ui_.screen, ui_.canvas, kKeysRow,
             "DELETE " + RecordsOf(span) + ", " + Describe(ui_.records, span));
  if (!yes) return Flow::kInputEnded;
  if (!*yes) {
    message_ = "NOTHING WAS DELETED.";
    return Flow::kGoOn;
  }
  if (!Unchanged(span, read, "NOTHING WAS DELETED: ")) return Flow::kGoOn;
  bool handled = false;
  Flow sides = TransferSides(span, read, {}, "DELETE", &handled);
  if (handled) return sides;
  // The entry after it takes its place; the last one's place is the end.
  const int next = std::min(record, ui_.records.last_record() - span.records());
  if (!span.split()) {
    return Saved(
        ui_.store.DeleteEntry(record, &read.front()), next,
        "RECORD " + std::to_string(record) + " WAS DELETED; THE ENTRIES AFTER IT MOVED UP.");
  }
  return Saved(ui_.store.ReplaceEntries(span.first, span.last, {}, &read,
                                        "ENTRY " + std::to_string(record) + " DELETED, SPLIT IN " +
                                            std::to_string(span.records())),
               next, RecordsOf(span) + " WERE DELETED; THE ENTRIES AFTER THEM MOVED UP.");
}

void RegisterScreen::ToggleOrder() {
  const int record = Chosen();
  order_ = order_ == ViewOrder::kRecord ? ViewOrder::kDate : ViewOrder::kRecord;
  Follow(record);
  message_ = order_ == ViewOrder::kDate
                 ? "BY DATE NOW, THE BALANCE RUNNING IN DATE ORDER. B RETURNS TO RECORD ORDER."
                 : "IN RECORD ORDER AGAIN.";
}

Flow RegisterScreen::Narrow() {
  LinePrompt prompt;
  prompt.label = "SHOW ONLY";
  prompt.default_text = filter_.answer;
  ViewFilter wanted;
  bool ended = false;
  bool taken = ui_.Ask(
      prompt, "TEXT  #LEDGER  AMOUNT OR 50-100  DATE OR 070187-073187  O OUTSTANDING",
      [&](const LineAnswer& a) {
        CHECKBOOK_RETURN_IF_ERROR(ParseViewFilter(a.text, &wanted));
        // A view of nothing is refused here, where the answer can be mended.
        if (ViewEntries(ui_.records, order_, wanted).empty()) {
          return Status::InvalidArgument("NO ENTRY MATCHES " + wanted.answer + ".");
        }
        return Status::Ok();
      },
      &ended);
  if (ended) return Flow::kInputEnded;
  if (!taken) return Flow::kGoOn;
  filter_ = std::move(wanted);
  Refresh();
  view_.ToEnd();
  return Flow::kGoOn;
}

Flow RegisterScreen::Find() {
  LinePrompt prompt;
  prompt.label = "FIND A CHECK NUMBER, A DATE OR A PAYEE";
  prompt.default_text = last_find_;
  bool ended = false;
  std::string wanted;
  bool taken = ui_.AskText(prompt, "SEARCHES BACK FROM THE ENTRY SHOWN, THEN ROUND FROM THE END",
                           &wanted, &ended);
  if (ended) return Flow::kInputEnded;
  if (!taken || wanted.empty()) return Flow::kGoOn;
  // Again for the same answer goes on from the entry before; a part found
  // is its entry found. Only the entries in view are searched, in the
  // order shown.
  const int from = wanted == last_find_ ? view_.chosen - 1 : view_.chosen;
  last_find_ = wanted;
  const int found =
      view_.count ? FindInView(ui_.records, spans_, wanted, from < 0 ? view_.count - 1 : from) : -1;
  if (found >= 0) {
    view_.chosen = found;
    view_.Clamp();
  } else {
    message_ =
        "NO ENTRY " + std::string(filter_.active() ? "SHOWN " : "") + "MATCHES " + wanted + ".";
  }
  return Flow::kGoOn;
}

Flow RegisterScreen::Run() {
  for (;;) {
    Draw();
    std::optional<Key> key = ui_.screen.WaitAnyKey();
    if (!key) return Flow::kInputEnded;
    message_.clear();
    // What another session saved meanwhile is shown before the key acts.
    bool reloaded = false;
    Status r = ui_.ReloadIfChanged(&reloaded);
    if (ui_.store.stopped()) return Flow::kStop;
    if (reloaded) {
      Refresh();
      message_ =
          r.ok() ? "ANOTHER SESSION CHANGED THE ACCOUNT: THE REGISTER IS READ AGAIN." : r.message();
    }
    if (view_.Move(*key)) continue;
    const Key& k = *key;
    char c = k.is_char() ? static_cast<char>(std::toupper(static_cast<unsigned char>(k.ch))) : 0;
    Flow f = Flow::kGoOn;
    if (c == 'E') return Flow::kGoOn;
    if (c != 0 && std::string_view(kKinds).find(c) != std::string_view::npos) {
      f = Form(AddEntry(ui_, c));
    } else if (c == 'T') {
      f = Form(Transfer(ui_));
    } else if (c == 'A' || k.is(NavKey::kInsert)) {
      f = Form(AddEntry(ui_, 0));
    } else if (k.is(kEnter) && Chosen()) {
      f = Form(ChangeEntry(ui_, Chosen()));
    } else if (k.is(kTab)) {
      OpenOrClose();
    } else if (c == 'V') {
      f = Void();
    } else if (c == 'X' || k.is(NavKey::kDelete)) {
      f = Delete();
    } else if (c == 'U') {
      f = Undo();
    } else if (c == 'F') {
      f = Find();
    } else if (c == 'B') {
      ToggleOrder();
    } else if (c == '/') {
      f = Narrow();
    } else if (k.is(kEscape) && filter_.active()) {
      const int record = Chosen();
      filter_ = ViewFilter();
      Follow(record);
      message_ = "EVERY ENTRY IS SHOWN AGAIN.";
    } else if (c == 'L') {
      f = LedgerAccounts(ui_);
      Refresh();
    } else if (c == 'K') {
      f = PrintChecks(ui_, Chosen(), &message_);
    } else if (c == 'O') {
      f = OtherAccounts(ui_, &message_);
    } else if (c == 'R') {
      f = Reconcile(ui_, &message_);
      ui_.canvas.Clear();
      Refresh();
    }
    if (f != Flow::kGoOn) return f;
  }
}

// How a run began: the register screen, or reconcile mode alone (`checkbook
// reconcile`), which ends to the shell.
enum class Mode { kRegister, kReconcileOnly };

// The one screen of a program that cannot work on the account: why, and on
// a key back to the main menu (or the shell).
int Refuse(Ui& ui, Mode mode, const std::vector<std::string>& lines) {
  ui.canvas.Clear();
  ui.Heading("CHECK REGISTER", "");
  int row = 6;
  for (const std::string& line : lines) ui.canvas.Row(row++, " " + line);
  // A key and the end of input lead to the same failure status here, as this mode has no menu to
  // go back to.
  if (mode == Mode::kReconcileOnly) {
    ui.canvas.Row(row + 1, " PRESS ANY KEY TO END");
    (void)ui.screen.WaitAnyKey();
    ui.screen.out().Control(kNormal);
    ui.screen.Clear();
    return kProgramFailed;
  }
  ui.canvas.Row(row + 1, " PRESS ANY KEY FOR THE MAIN MENU");
  if (!ui.screen.WaitAnyKey()) return 0;
  return ui.screen.ReturnToChecks(ui.platform.starter, true);
}

// The catalogue refused for good: its lines, and the program ends without
// starting CHECKS.
int Stop(Screen& screen, const Store& store, const std::string& message) {
  screen.out().Control(kNormal);
  screen.Clear();
  // The store's own lines come first and the message stands in when there are none. They are
  // written after the screen is cleared, so they remain on the terminal when the program ends.
  std::vector<std::string> lines = store.stop_lines();
  if (lines.empty()) lines.push_back(message);
  for (const std::string& line : lines) screen.out().Line(line);
  return kProgramFailed;
}

int RunIn(Platform& platform, Mode mode) {
  std::unique_ptr<ProgramContext> run = BeginProgram(platform, ProgramId::kRegister);
  if (!run) return kProgramFailed;
  const StartupSettings& settings = run->settings;
  Screen& screen = run->screen;
  Canvas canvas(screen);
  Store store(run->files(), run->catalogue, run->book, settings.current_date);
  Ui ui{run->platform, screen, canvas, settings, store, {}, {}, platform.clock.Today(), {}, {}};
  Status s = CheckCurrentAccount(settings);
  if (!s.ok()) return Refuse(ui, mode, FitLines(s.message() + " NOTHING WAS CHANGED.", 78));
  s = ui.Reload();
  if (store.stopped()) return Stop(screen, store, s.message());
  if (!s.ok()) {
    return Refuse(ui, mode,
                  {s.message(), "NOTHING WAS CHANGED.",
                   "REBUILD OR INITIALIZE THE ACCOUNT (2 OR 4 ON THE MAIN MENU)."});
  }
  canvas.Clear();
  std::string said;
  Flow f = mode == Mode::kRegister ? RegisterScreen(ui).Run() : Reconcile(ui, &said);
  if (f == Flow::kInputEnded) return 0;
  if (f == Flow::kStop) return Stop(screen, store, "");
  if (mode == Mode::kRegister) return screen.ReturnToChecks(platform.starter, true);
  screen.out().Control(kNormal);
  screen.Clear();
  if (!said.empty()) screen.out().Line(said);
  return 0;
}

}  // namespace

int Run(Platform& platform) { return RunIn(platform, Mode::kRegister); }

int RunReconcile(Platform& platform) { return RunIn(platform, Mode::kReconcileOnly); }

}  // namespace checkbook::check_register
