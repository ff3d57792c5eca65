/*
 * Lists the book's accounts and lets the user make another one current. OtherAccounts runs an
 * AccountsScreen, which reads the figures once, then draws, waits for a key and acts on it until
 * there is a Flow to return. Enter goes to Take, which refuses, asks or switches; for a switch
 * MakeCurrent commits the change first and only then does Hand start the next program. Two texts
 * steer this: message_ is shown on the list until the next key, while done_, the caller's string,
 * is filled when the list must be left with something to say.
 */
#include "register/accounts_screen.h"

#include <cctype>
#include <vector>

#include "book/book_accounts.h"
#include "book/entry_rules.h"
#include "foundation/account_list.h"
#include "foundation/help_file.h"
#include "foundation/programs.h"
#include "foundation/text.h"
#include "register/layout.h"
#include "register/list_view.h"

namespace checkbook::check_register {

namespace {

// Text longer than the width keeps its first characters, so the columns after it stay in place.
std::string Right(const std::string& t, size_t width) {
  return t.size() >= width ? t.substr(0, width) : std::string(width - t.size(), ' ') + t;
}

std::string Header() {
  return "   " + Field("ACCOUNT", 7) + "  CURRENT  " + Right("ENTRIES", 7) + "  " +
         Right("BALANCE", 13) + "  " + Right("RECONCILED", 13) + "  LAST ENTRY";
}

// The widths match those in Header and must change together. The uninitialized case is tested
// before the read status, so such an account shows the ENTER hint whatever f.read holds.
std::string Line(const AccountFigures& f, bool chosen) {
  std::string line(1, chosen ? kMarker : ' ');
  line += "  " + Printable(f.account.name) + "  " + Field(f.current ? "   *" : "", 7) + "  ";
  if (!f.account.initialized()) return line + "NOT INITIALIZED: ENTER OFFERS ALLOCATE";
  if (!f.read.ok()) return line + "ITS FILES CANNOT BE READ";
  return line + Right(std::to_string(f.entries), 7) + "  " + AmountColumn(f.balance, 13) + "  " +
         AmountColumn(f.reconciled, 13) + "  " + (f.latest ? f.latest->Slashed() : "");
}

class AccountsScreen {
 public:
  AccountsScreen(Ui& ui, std::string* message) : ui_(ui), done_(*message) {}
  Flow Run();

 private:
  void Read();
  void Draw();
  const AccountFigures* Chosen() const {
    return accounts_.empty() ? nullptr : &accounts_[static_cast<size_t>(view_.chosen)];
  }
  // Compares with the account in this run's settings, which need not be the one f.current marks;
  // Take tests both.
  bool OnScreen(const AccountFigures& f) const {
    return f.account.name == ui_.settings.current_account;
  }
  Flow Take(const AccountFigures& f);
  // Makes `f`'s account current in one change of the book; false with
  // message_ saying why when it could not be.
  bool MakeCurrent(const AccountFigures& f);
  // The program started in this one's place, with `line` on a cleared
  // screen meanwhile, as the main menu is loaded.
  Flow Hand(ProgramId program, const std::string& line);

  Ui& ui_;
  std::string& done_;
  std::vector<AccountFigures> accounts_;
  ListView view_;
  std::string message_;
};

void AccountsScreen::Read() {
  Status s = ReadAccountFigures(ui_.store.files(), &accounts_);
  if (!s.ok()) message_ = s.message();
  view_.count = static_cast<int>(accounts_.size());
  for (size_t i = 0; i < accounts_.size(); ++i) {
    if (OnScreen(accounts_[i])) view_.chosen = static_cast<int>(i);
  }
  // Needed when no account matched or the list is empty, as chosen then still has its earlier
  // value.
  view_.Clamp();
}

void AccountsScreen::Draw() {
  ui_.Heading("ACCOUNTS OF THE BOOK", std::to_string(accounts_.size()) + " ACCOUNTS");
  Canvas& c = ui_.canvas;
  c.Row(kFrameTopRow, FrameTop());
  c.Row(kHeaderRow, Framed(Header()));
  c.Row(kRuleRow, FrameRule());
  for (int i = 0; i < kLineRows; ++i) {
    const int at = view_.top + i;
    // With top 2 and 5 accounts, the first three rows show entries 2 to 4; the others are written
    // as empty frames.
    if (at < view_.count) {
      const bool chosen = at == view_.chosen;
      c.Row(kFirstLineRow + i, Framed(Line(accounts_[static_cast<size_t>(at)], chosen)),
            chosen ? 2 : 0, chosen ? 79 : 0);
    } else {
      c.Row(kFirstLineRow + i, Framed(""));
    }
  }
  c.Row(kFrameBottomRow, FrameBottom());
  std::string detail;
  if (const AccountFigures* f = Chosen()) {
    const std::string name = Trim(Printable(f->account.name));
    if (OnScreen(*f)) {
      detail = name + " IS THE ACCOUNT ON THE REGISTER NOW.";
    } else if (!f->account.initialized()) {
      detail = name + " HAS NO FILES YET: ENTER MAKES IT CURRENT AND OFFERS ALLOCATE.";
    } else if (!f->read.ok()) {
      detail = f->read.message();
    } else {
      detail = "ENTER MAKES " + name + " THE CURRENT ACCOUNT AND SHOWS ITS REGISTER.";
    }
  }
  ui_.Message(message_.empty() ? detail : message_,
              "* THE CURRENT ACCOUNT; THE BALANCES AS REBUILD KEEPS THEM");
  c.Row(kKeysRow, " ENTER SWITCHES TO THE ACCOUNT  E BACK TO THE REGISTER");
  c.Row(kKeys2Row, " ARROWS, PAGE UP, PAGE DOWN, HOME AND END MOVE");
  c.Cursor(kFirstLineRow + view_.chosen - view_.top, 2);
}

// Each step runs only while s is ok, so the first failure is the one reported, and Commit is
// reached only when everything before it succeeded.
bool AccountsScreen::MakeCurrent(const AccountFigures& f) {
  BookFiles& files = ui_.store.files();
  Change change(files, "CURRENT ACCOUNT SET");
  Status s = change.begun();
  std::unique_ptr<HelpFile> help;
  std::string r11;
  if (s.ok()) s = HelpFile::Open(files, &help);
  if (s.ok()) s = help->Read(kAccountListRecord, &r11);
  // The list as it is under the lock: another program may have changed it
  // since it was shown.
  const int slot = s.ok() ? SlotNamed(AccountListRecord(r11), f.account.name) : 0;
  // Slot 0 means the name was not found. It counts only while s is ok, or a failed read would be
  // reported as a missing account.
  if (s.ok() && slot == 0) {
    s = Status::NotFound("THE ACCOUNT " + Trim(Printable(f.account.name)) +
                         " IS NO LONGER IN THE BOOK.");
  }
  if (s.ok()) s = MakeCurrentAccount(*help, AccountListRecord(r11), slot);
  // Closed after a failure too, and before the commit: an error in closing stops the commit but
  // does not replace an earlier error.
  if (help) {
    Status c = help->Close();
    if (s.ok()) s = c;
  }
  if (s.ok()) s = change.Commit();
  if (s.ok()) return true;
  message_ = s.message() + " THE CURRENT ACCOUNT STAYS AS IT WAS.";
  return false;
}

Flow AccountsScreen::Hand(ProgramId program, const std::string& line) {
  Screen& screen = ui_.screen;
  screen.out().Control(kNormal).EndLine();
  screen.Clear();
  for (int i = 0; i < 8; ++i) screen.out().EndLine();
  screen.out().Tab(20).Text(line).EndLine();
  Status s = StartProgram(ui_.platform.starter, program);
  if (s.ok()) return Flow::kInputEnded;
  // The loading line went to the screen past the canvas, which would otherwise take its remembered
  // rows as still shown and skip them.
  ui_.canvas.Clear();
  // The switch is already committed and stays. Filling done_ makes Run leave the list although the
  // flow is kGoOn.
  done_ = "THE CURRENT ACCOUNT WAS SET, BUT " + std::string(ProgramName(program)) +
          " COULD NOT BE STARTED: " + s.message();
  return Flow::kGoOn;
}

Flow AccountsScreen::Take(const AccountFigures& f) {
  const std::string name = Trim(Printable(f.account.name));
  // Both must hold: if the account on the register is no longer the current one, Enter still makes
  // it current and starts REGISTER again.
  if (OnScreen(f) && f.current) {
    message_ = name + " IS THE ACCOUNT ON THE REGISTER NOW.";
    return Flow::kGoOn;
  }
  if (!f.account.initialized()) {
    std::optional<bool> yes = AskYes(ui_.screen, ui_.canvas, kKeysRow,
                                     "MAKE " + name + " CURRENT AND INITIALIZE IT WITH ALLOCATE");
    if (!yes) return Flow::kInputEnded;
    if (!*yes) {
      message_ = "NOTHING WAS CHANGED.";
      return Flow::kGoOn;
    }
    // On failure message_ holds the reason, and kGoOn with done_ empty keeps the list open to show
    // it.
    if (!MakeCurrent(f)) return Flow::kGoOn;
    return Hand(ProgramId::kAllocate, "LOADING ALLOCATE FOR " + name);
  }
  if (!f.read.ok()) {
    message_ = f.read.message();
    return Flow::kGoOn;
  }
  if (!MakeCurrent(f)) return Flow::kGoOn;
  return Hand(ProgramId::kRegister, "LOADING THE REGISTER OF " + name);
}

Flow AccountsScreen::Run() {
  Read();
  for (;;) {
    Draw();
    std::optional<Key> key = ui_.screen.WaitAnyKey();
    if (!key) return Flow::kInputEnded;
    message_.clear();
    if (view_.Move(*key)) continue;
    const Key& k = *key;
    // Lower case e works as well; a key that is no character gives 0, which matches no letter.
    const char c =
        k.is_char() ? static_cast<char>(std::toupper(static_cast<unsigned char>(k.ch))) : 0;
    if (c == 'E' || k.is(kEscape)) return Flow::kGoOn;
    if (k.is(kEnter) && Chosen()) {
      // A copy: the list is read again while the figures are taken.
      const AccountFigures f = *Chosen();
      Flow flow = Take(f);
      if (flow != Flow::kGoOn || !done_.empty()) return flow;
    }
  }
}

}  // namespace

Flow OtherAccounts(Ui& ui, std::string* message) {
  // Run takes any text here as a reason to leave, so an old message would close the list after the
  // first Enter, even a refused one.
  message->clear();
  return AccountsScreen(ui, message).Run();
}

}  // namespace checkbook::check_register
