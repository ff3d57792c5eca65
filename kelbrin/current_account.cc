/*
 * Two dialogs on the account record. ChooseCurrentAccount reads the account and the list anew on
 * each pass, so a choice just saved appears as the current account on the next screen, and it runs
 * until END. SetInitializeToggle reads once before its loop and returns after its single save.
 */
#include "kelbrin/current_account.h"

#include <optional>
#include <string>

#include "foundation/account_list.h"

namespace checkbook::kelbrin {

namespace {

constexpr int kSlotColumn = 5;

void ShowAccounts(Session& s, const AccountRecord& r3, const AccountListRecord& r11) {
  LineOutput& out = s.out();
  out.Line("ACCOUNT CURRENTLY IN USE ==>  " + r3.current_account()).EndLine();
  out.Line("Available:").EndLine();
  for (int k = 1; k <= AccountListRecord::kSlots; ++k) {
    out.Tab(kSlotColumn).Line(r11.slot_name(k));
  }
}

}  // namespace

Outcome ChooseCurrentAccount(Session& s) {
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s.files(), &help));
  for (;;) {
    s.screen.Clear();
    std::string r3, r11;
    CHECKBOOK_RETURN_IF_ERROR(help->Read(kAccountRecord, &r3));
    CHECKBOOK_RETURN_IF_ERROR(help->Read(kAccountListRecord, &r11));
    AccountListRecord list(r11);
    ShowAccounts(s, AccountRecord(r3), list);
    std::optional<std::string> answer = s.screen.LineEntry("   New Current Account or <END>");
    if (!answer) return Flow::kInputEnded;
    // Blanks alone would pick the first empty slot: no current account.
    if (IsBlank(*answer)) continue;
    if (IsEnd(*answer)) return CloseHelp(&help);
    // The first slot whose name begins with the answer.
    int k = list.FindSlot(UpperCase(*answer));
    // Slots count from 1, so 0 means that no name matched. Nothing is written, and the list is
    // shown again after the pause.
    if (k == 0) {
      s.out().EndLine();
      s.out().Line("That account has not been set up yet.");
      s.out().Line("You must ADD the account before making it CURRENT.");
      if (!s.screen.LineEntry("<ENTER> to continue")) return Flow::kInputEnded;
      continue;
    }
    CHECKBOOK_RETURN_IF_ERROR(
        Save(s, "CURRENT ACCOUNT SET", [&] { return MakeCurrentAccount(*help, list, k); }));
  }
}

Outcome SetInitializeToggle(Session& s) {
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s.files(), &help));
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(help->Read(kAccountRecord, &bytes));
  // Read once and not changed by the loop, so after an answer other than Y or y the screen again
  // shows the stored state, not the one typed.
  const char stored = AccountRecord(bytes).toggle();
  for (;;) {
    s.screen.Clear();
    // Only the character 1 counts as initialized; a blank or any other character shows as NOT.
    s.out().Text("CURRENT STATE OF THE TOGGLE IS: ").Text(stored == '1' ? "" : "NOT ");
    s.out().Line("INITIALIZED").EndLine();
    std::optional<std::string> answer = s.screen.LineEntry("SET IT TO: 1 = INITIALIZED  0 = NOT");
    if (!answer) return Flow::kInputEnded;
    // Tested before the first character is taken, or END would be offered as the toggle E.
    if (IsEnd(*answer)) return CloseHelp(&help);
    std::optional<std::string> okay = s.screen.LineEntry("IS TOGGLE OKAY");
    if (!okay) return Flow::kInputEnded;
    if (*okay != "Y" && *okay != "y") continue;
    // Only the first character counts and its value is not checked: "10" stores 1.
    char toggle = answer->empty() ? ' ' : (*answer)[0];
    CHECKBOOK_RETURN_IF_ERROR(Save(s, "INITIALIZE TOGGLE SET", [&] {
      // The update sets only the toggle, so the account name in the same record is left alone.
      return help->Update<AccountRecord>(kAccountRecord,
                                         [toggle](AccountRecord* r) { r->set_toggle(toggle); });
    }));
    return CloseHelp(&help);
  }
}

}  // namespace checkbook::kelbrin
