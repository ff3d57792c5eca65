#include "register/register.h"

#include <cctype>

#include "book/account_session.h"
#include "book/entry_rules.h"
#include "book/reconcile.h"
#include "book/startup.h"
#include "book/undo_history.h"
#include "foundation/console.h"
#include "foundation/startup_settings.h"
#include "foundation/text.h"
#include "register/entry_form.h"
#include "register/layout.h"
#include "register/ledger_screen.h"
#include "register/list_view.h"
#include "register/print_screen.h"
#include "register/reconcile_screen.h"
#include "register/register_view.h"
#include "register/ui.h"

namespace checkbook::check_register {

namespace {

// What an entry is, in a question or a message: "CHECK 123 CORNER MARKET $62.40".
std::string Describe(const CheckEntry& e) {
  // Taking back a reconciled entry moves the reconciled balance too.
  return DescribeEntry(e) + (e.IsReconciled() && !e.IsGhost() ? ", RECONCILED" : "");
}

class RegisterScreen {
 public:
  explicit RegisterScreen(Ui& ui) : ui_(ui) {
    Refresh();
    view_.ToEnd();
  }
  Flow Run();

 private:
  int Chosen() const { return view_.count ? view_.chosen + 2 : 0; }
  void Refresh() {
    view_.count = static_cast<int>(ui_.records.entries.size());
    view_.Clamp();
  }
  void Follow(int record) {
    Refresh();
    if (record >= 2) view_.chosen = record - 2;
    view_.Clamp();
  }
  void Draw();
  Flow Form(const FormResult& r);
  Flow Void();
  Flow Delete();
  Flow Undo();
  Flow Find();
  Flow Saved(const Status& s, int record, const std::string& done);
  // Whether entry `record` is still `read` just before it is changed; when
  // not, the records are read again and the message says so after `nothing`.
  bool Unchanged(int record, const CheckEntry& read, const std::string& nothing);

  Ui& ui_;
  ListView view_;
  std::string message_, last_find_;
};

void RegisterScreen::Draw() {
  ui_.Heading("CHECK REGISTER", view_.count ? "RECORD " + std::to_string(Chosen()) + " OF " +
                                                  std::to_string(ui_.records.last_record())
                                            : "NO ENTRIES YET");
  Canvas& c = ui_.canvas;
  c.Row(kFrameTopRow, FrameTop());
  c.Row(kHeaderRow, Framed(RegisterHeader()));
  c.Row(kRuleRow, FrameRule());
  if (view_.count) {
    DrawEntries(ui_, kFirstLineRow, kLineRows, view_.top + 2, Chosen());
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
  std::string detail = view_.count ? EntryDetail(ui_.records, Chosen()) : "";
  ui_.Message(message_.empty() ? detail : message_,
              "BALANCE " + AmountText(ui_.tally.balance) + "    RECONCILED " +
                  AmountText(ui_.tally.reconciled) + "    OUTSTANDING " +
                  std::to_string(ui_.tally.outstanding));
  c.Row(kKeysRow, " C CHECK  D DEPOSIT  P PHONE  W WITHDRAWAL  S SERVICE  G GHOST  A ADD  K PRINT");
  c.Row(kKeys2Row,
        " ENTER CHANGE  V VOID  X DELETE  U UNDO  F FIND  L LEDGER  R RECONCILE  E EXIT");
  c.Cursor(view_.count ? kFirstLineRow + view_.chosen - view_.top : kFirstLineRow, 2);
}

Flow RegisterScreen::Form(const FormResult& r) {
  if (r.flow != Flow::kGoOn) return r.flow;
  message_ = r.message;
  Follow(r.record ? r.record : Chosen());
  return Flow::kGoOn;
}

Flow RegisterScreen::Saved(const Status& s, int record, const std::string& done) {
  if (ui_.store.stopped()) return Flow::kStop;
  Status r = ui_.Reload();
  if (ui_.store.stopped()) return Flow::kStop;
  message_ = !s.ok() ? s.message() : (!r.ok() ? r.message() : done);
  Follow(record);
  return Flow::kGoOn;
}

bool RegisterScreen::Unchanged(int record, const CheckEntry& read, const std::string& nothing) {
  Status s = ui_.StillAsRead(record, read);
  if (s.ok()) return true;
  message_ = nothing + s.message();
  Follow(record);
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

Flow RegisterScreen::Void() {
  const int record = Chosen();
  if (!record) return Flow::kGoOn;
  if (record == 2) {
    message_ = "THE BALANCE FORWARD IS NOT VOIDED: ENTER CHANGES ITS AMOUNT.";
    return Flow::kGoOn;
  }
  const CheckEntry read = ui_.records.entry(record);
  CheckEntry e = read;
  if (IsVoid(e)) {
    message_ = "RECORD " + std::to_string(record) + " IS VOID ALREADY.";
    return Flow::kGoOn;
  }
  std::optional<bool> yes = AskYes(ui_.screen, ui_.canvas, kKeysRow,
                                   "VOID RECORD " + std::to_string(record) + ", " + Describe(e));
  if (!yes) return Flow::kInputEnded;
  if (!*yes) {
    message_ = "NOTHING WAS CHANGED.";
    return Flow::kGoOn;
  }
  if (!Unchanged(record, read, "NOTHING WAS CHANGED: ")) return Flow::kGoOn;
  VoidEntry(&e);
  Flow f = Saved(ui_.store.ChangeEntry(record, e, &read), record, "");
  if (message_.empty()) {
    message_ =
        "RECORD " + std::to_string(record) + " IS VOID.  BALANCE " + AmountText(ui_.tally.balance);
  }
  return f;
}

Flow RegisterScreen::Delete() {
  const int record = Chosen();
  if (!record) return Flow::kGoOn;
  if (record == 2) {
    message_ = "RECORDS 1 AND 2 ARE NOT DELETED: RECORD 2 CARRIES THE BALANCE FORWARD.";
    return Flow::kGoOn;
  }
  const CheckEntry e = ui_.records.entry(record);
  std::optional<bool> yes = AskYes(ui_.screen, ui_.canvas, kKeysRow,
                                   "DELETE RECORD " + std::to_string(record) + ", " + Describe(e));
  if (!yes) return Flow::kInputEnded;
  if (!*yes) {
    message_ = "NOTHING WAS DELETED.";
    return Flow::kGoOn;
  }
  if (!Unchanged(record, e, "NOTHING WAS DELETED: ")) return Flow::kGoOn;
  return Saved(ui_.store.DeleteEntry(record, &e), std::min(record, ui_.records.last_record() - 1),
               "RECORD " + std::to_string(record) + " WAS DELETED; THE ENTRIES AFTER IT MOVED UP.");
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
  // Again for the same answer goes on from the entry before.
  int from = wanted == last_find_ ? Chosen() - 1 : Chosen();
  if (from < 2) from = ui_.records.last_record();
  last_find_ = wanted;
  int found = FindEntry(ui_.records, wanted, from);
  if (found) {
    Follow(found);
  } else {
    message_ = "NO ENTRY MATCHES " + wanted + ".";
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
    } else if (c == 'A' || k.is(NavKey::kInsert)) {
      f = Form(AddEntry(ui_, 0));
    } else if (k.is(kEnter) && Chosen()) {
      f = Form(ChangeEntry(ui_, Chosen()));
    } else if (c == 'V') {
      f = Void();
    } else if (c == 'X' || k.is(NavKey::kDelete)) {
      f = Delete();
    } else if (c == 'U') {
      f = Undo();
    } else if (c == 'F') {
      f = Find();
    } else if (c == 'L') {
      f = LedgerAccounts(ui_);
      Refresh();
    } else if (c == 'K') {
      f = PrintChecks(ui_, Chosen(), &message_);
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
  Ui ui{run->platform, screen, canvas, settings, store, {}, {}, platform.clock.Today(), {}};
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
