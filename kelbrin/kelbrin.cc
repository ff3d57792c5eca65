/*
 * Builds one Session from the start-up context and passes it by reference through the main menu,
 * the end-of-file menu and each operation. Control comes back as a bool: false means input ended,
 * and it unwinds through RunChoice and MainMenu to exit status 0. A failed operation does not end
 * the run; Finished shows its message and the menu is drawn again. Only a start-up that yields no
 * context gives a failing exit status.
 */
#include "kelbrin/kelbrin.h"

#include <optional>
#include <string>

#include "book/startup.h"
#include "kelbrin/accounts.h"
#include "kelbrin/check_format.h"
#include "kelbrin/codes.h"
#include "kelbrin/current_account.h"
#include "kelbrin/drives.h"
#include "kelbrin/eof_editor.h"
#include "kelbrin/eof_listing.h"
#include "kelbrin/percentages.h"
#include "kelbrin/session.h"

namespace checkbook::kelbrin {

namespace {

constexpr const char* kMainMenu[] = {
    "1. Process END-OF-FILE FILE Information",
    "2. Set/Reset INITIALIZE TOGGLE: ",
    "3. ALLOCATE Files to DRIVES",
    "4. Edit DEPRECIATION Percentages",
    "5. Edit INVESTMENT CREDIT Percentages",
    "6. Add/Delete Checking Accounts",
    "7. Set/Reset CURRENT Checking Account",
    "8. Enter/Edit/Display CHECK Printing FORMAT",
    "9. Set Clear Screen & Backspace Codes",
};

constexpr const char* kEofMenu[] = {
    "1. EDIT end-of-file file information",
    "2. LIST end-of-file file information",
    "3. RESET HELP file pointers",
};

constexpr int kMenuColumn = 10;
// Both columns are on one screen line: "VERSION " fills columns 19 to 26, which leaves 27 to 34
// for the version text before the prompt at 35.
constexpr int kVersionColumn = 19, kChoiceColumn = 35;
constexpr int kEofTitleColumn = 11;

// Shows a failed operation; false when input ended, so the program ends.
bool Finished(Session& s, const Outcome& result) {
  // Ended input is tested first because there is then no failure to show and no key to wait for.
  // After a failure, ShowFailure's own pause can still meet the end of input, and its false is
  // passed on as well.
  if (!result.goes_on()) return false;
  return result.ok() || ShowFailure(s.screen, result.status());
}

void ShowMainMenu(Session& s) {
  s.screen.Heading();
  LineOutput& out = s.out();
  out.EndLine();
  for (const char* line : kMainMenu) out.Tab(kMenuColumn).Line(line);
  out.Tab(kVersionColumn).Text("VERSION ").Text(s.settings.version);
  out.Tab(kChoiceColumn).Text("ENTER CHOICE ");
}

void ShowEofMenu(Session& s) {
  s.screen.Clear();
  LineOutput& out = s.out();
  for (const std::string& title : s.settings.titles) out.Tab(kEofTitleColumn).Line(title);
  out.EndLine();
  for (const char* line : kEofMenu) out.Tab(kMenuColumn).Line(line);
  out.EndLine();
}

// The end-of-file file menu; false when input ended.
bool EofFileMenu(Session& s) {
  for (;;) {
    ShowEofMenu(s);
    std::optional<std::string> answer = s.screen.LineEntry("ENTER CHOICE");
    if (!answer) return false;
    // Leaving is tested before the answer is read as a number, since Choice would turn these words
    // into no item.
    if (*answer == "E" || *answer == "e" || IsEnd(*answer)) return true;
    Outcome result = Status::Ok();
    // An answer such as "4" or "1.5" makes Choice return 0; `result` then stays Ok and the menu is
    // drawn again.
    switch (Choice(*answer, 3)) {
      case 1:
        result = EditEofRecords(s);
        break;
      case 2:
        result = ListEofRecords(s);
        break;
      case 3:
        result = ResetCatalogue(s);
        break;
      default:
        break;
    }
    if (!Finished(s, result)) return false;
  }
}

// Runs main menu choice 1 to 9; false when input ended.
bool RunChoice(Session& s, int choice) {
  switch (choice) {
    case 1:
      // Not wrapped in Finished, because the submenu already passes each of its own results
      // through it.
      return EofFileMenu(s);
    case 2:
      return Finished(s, SetInitializeToggle(s));
    case 3:
      return Finished(s, EditDrives(s));
    case 4:
      return Finished(s, EditPercentages(s, PercentTable::kDepreciation));
    case 5:
      return Finished(s, EditPercentages(s, PercentTable::kInvestmentCredit));
    case 6:
      return Finished(s, EditAccountList(s));
    case 7:
      return Finished(s, ChooseCurrentAccount(s));
    case 8:
      return Finished(s, EditCheckFormat(s));
    case 9:
      return Finished(s, EditCodes(s));
    default:
      return true;
  }
}

int MainMenu(Session& s) {
  for (;;) {
    ShowMainMenu(s);
    std::optional<char> key = s.screen.BlinkWait(Screen::BlinkStyle::kWritesMark);
    if (!key) return 0;
    s.screen.Clear();
    if (*key == 'E' || *key == 'e') return 0;
    // One key makes the whole answer, so no Enter is needed and only 1 to 9 can be chosen. Another
    // key gives 0, which RunChoice answers with true, and the menu returns.
    if (!RunChoice(s, Choice(std::string(1, *key), 9))) return 0;
  }
}

}  // namespace

int Run(Platform& platform) {
  std::unique_ptr<ProgramContext> run = BeginProgram(platform, ProgramId::kKelbrin);
  if (!run) return kProgramFailed;
  // The second menu shows an empty fourth title line.
  run->settings.titles[3] = std::string(1, ' ');
  Session session{run->platform, run->screen, run->catalogue, run->settings, run->files()};
  // The session holds references into `run`, so `run` must stay alive until the menu loop returns.
  return MainMenu(session);
}

}  // namespace checkbook::kelbrin
