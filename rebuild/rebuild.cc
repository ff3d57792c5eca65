#include "rebuild/rebuild.h"

#include <optional>
#include <vector>

#include "book/rebuild/balances.h"
#include "book/rebuild/complete_rebuild.h"
#include "book/rebuild/eof_pointers.h"
#include "book/rebuild/index_builder.h"
#include "book/rebuild/ledger_chains.h"
#include "book/rebuild/marked_rebuild.h"
#include "book/rebuild/session.h"
#include "book/startup.h"
#include "book/update_stamp.h"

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

void ShowMenu(Screen& screen) {
  screen.Heading();
  screen.out().EndLine();
  screen.MenuFrame(kFrameWidth, kFrameColumn, std::vector<std::string>(kMenuLines, kMenuLines + 6));
}

// Every choice writes, so each runs under the rebuild mark; the complete
// rebuild places its own. Each is one change of the book, so that a kill
// leaves the files as they were; what a failed step wrote stays, as it said.
Outcome RunChoice(BookFiles& files, Session& session, int choice) {
  Change change(files, "REBUILD CHOICE " + std::to_string(choice));
  if (!change.begun().ok()) {
    session.ReportFailure(change.begun(), {"Nothing was changed."});
    return change.begun();
  }
  Outcome o = Status::Ok();
  if (choice == 5) {
    // It writes every file of the book: all journaled with one push.
    Status ahead = files.JournalAhead(session.book().RebuiltFiles());
    if (!ahead.ok()) {
      session.ReportFailure(ahead, {"Nothing was changed."});
      return ahead;
    }
    o = CompleteRebuild(session);
    // The book as the complete rebuild leaves it: the next change need
    // update only what it changes. A stamp that could not be written only
    // costs that change a rebuild of its own.
    if (o.ok()) (void)StampAfterRebuild(files, session.catalogue(), session.book());
  } else {
    Outcome (*const steps[])(Session&) = {BuildCheckIndices, SetLedgerPointers, CalculateBalances,
                                          BuildLedgerIndex,  nullptr,           ResetEofPointers};
    o = RunUnderRebuildMark(session, MarkedRun::kPart, steps[choice - 1]);
  }
  Status committed = change.Commit();
  if (o.ok() && !committed.ok()) {
    session.ReportFailure(committed, {"Nothing was changed."});
    return committed;
  }
  return o;
}

// An account whose files are the sort work files gets no menu, not even the
// choices that do not sort: it cannot be rebuilt whole. The screen says why,
// and a key leaves for CHECKS.
int RefuseSharedWorkFiles(Screen& screen, Session& session, ProgramStarter& starter) {
  screen.Heading();
  screen.out().EndLine();
  (void)CheckWorkFilesApart(session);  // says why
  screen.out().Text("PRESS ANY KEY FOR THE MAIN MENU");
  if (!screen.WaitKey()) return 0;
  return screen.ReturnToChecks(starter, true);
}

// The digit's value; every other key counts 0.
int ChoiceValue(char key) { return key >= '0' && key <= '9' ? key - '0' : 0; }

}  // namespace

int Run(Platform& platform) {
  std::unique_ptr<ProgramContext> run = BeginProgram(platform, ProgramId::kRebuild);
  if (!run) return kProgramFailed;
  Screen& screen = run->screen;
  Session session(run->files(), run->catalogue, run->book, run->settings.current_date, &screen,
                  &platform.clock);
  if (!session.book().FilesThatAreWorkFiles(session.files()).empty()) {
    return RefuseSharedWorkFiles(screen, session, platform.starter);
  }
  for (;;) {
    ShowMenu(screen);
    std::optional<char> key = screen.ChoicePrompt();
    if (!key) return 0;
    if (*key == 'E' || *key == 'e') return screen.ReturnToChecks(platform.starter, true);
    screen.out().Control(kNormal);
    const int choice = ChoiceValue(*key);
    if (choice < 1 || choice > 6) continue;
    Outcome o = RunChoice(run->files(), session, choice);
    if (o.ok()) continue;
    if (!o.goes_on()) return kProgramFailed;
    // The menu would clear the report at once.
    screen.out().Text("PRESS ANY KEY FOR THE MENU");
    if (!screen.WaitKey()) return 0;
  }
}

}  // namespace checkbook::rebuild
