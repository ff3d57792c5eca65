#include "rebuild/rebuild.h"

#include <optional>
#include <vector>

#include "foundation/catalogue.h"
#include "foundation/console.h"
#include "foundation/help_file.h"
#include "rebuild/balances.h"
#include "rebuild/eof_pointers.h"
#include "rebuild/index_builder.h"
#include "rebuild/ledger_chains.h"
#include "rebuild/session.h"

namespace checkbook::rebuild {

const char* const kMenuLines[6] = {
    "1. CREATE CHECK, PHONE & DEPOSIT INDICES",
    "2. SET LEDGER POINTERS & TOTALS               *******",
    "3. CALCULATE ACCOUNT & RECONCILE BALANCES     REBUILD",
    "4. RESET LEDGER INDEX                         *******",
    "5. COMPLETE REBUILD",
    "6. RESET END-OF-FILE POINTERS",
};

namespace {

constexpr int kFrameWidth = 62, kFrameColumn = 10;
constexpr int kFailed = 1;

void ShowMenu(Screen& screen) {
  screen.Heading();
  screen.out().EndLine();
  screen.MenuFrame(kFrameWidth, kFrameColumn, std::vector<std::string>(kMenuLines, kMenuLines + 6));
}

Status RunChoice(Session& session, int choice) {
  switch (choice) {
    case 1:
      return BuildCheckIndices(session);
    case 2:
      return SetLedgerPointers(session);
    case 3:
      return CalculateBalances(session);
    case 4:
      return BuildLedgerIndex(session);
    case 5: {
      Status s = BuildLedgerIndex(session);
      if (s.ok()) s = BuildCheckIndices(session);
      if (s.ok()) s = SetLedgerPointers(session);
      if (s.ok()) s = CalculateBalances(session);
      if (!s.ok() && !session.ended()) {
        session.out().Line("The complete rebuild stopped there; its later steps were not run.");
      }
      return s;
    }
    default:
      return ResetEofPointers(session);
  }
}

// The digit's value; every other key counts 0.
int ChoiceValue(char key) { return key >= '0' && key <= '9' ? key - '0' : 0; }

}  // namespace

int Run(Platform& platform) {
  Screen screen(platform.console, ScreenSetup{});
  StartupSettings settings;
  Status s = ReadStartupSettings(platform.files, ProgramId::kRebuild, &settings);
  if (!s.ok()) {
    screen.out().Line(s.message());
    return kFailed;
  }
  screen.set_setup(SetupFrom(settings));
  Catalogue catalogue(platform.files, screen.out(), settings.current_date);
  Session session(platform, screen, catalogue, settings);
  for (;;) {
    ShowMenu(screen);
    std::optional<char> key = screen.ChoicePrompt();
    if (!key) return 0;
    if (*key == 'E' || *key == 'e') return screen.ReturnToChecks(platform.starter, true);
    screen.out().Control(kNormal);
    const int choice = ChoiceValue(*key);
    if (choice < 1 || choice > 6) continue;
    if (RunChoice(session, choice).ok()) continue;
    if (session.ended()) return kFailed;
    // The menu would clear the report at once.
    screen.out().Text("PRESS ANY KEY FOR THE MENU");
    if (!screen.WaitKey()) return 0;
  }
}

}  // namespace checkbook::rebuild
