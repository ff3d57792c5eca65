/*
 * Runs the menu loop of the report program. BeginProgram supplies the context, one Reporting value
 * built from it goes to whichever report is chosen, and the Flow that comes back decides whether
 * the menu is shown again. E, the end of input or a report that stops the program ends the loop
 * with an exit status.
 */
#include "reports/reports.h"

#include <string>
#include <vector>

#include "book/startup.h"
#include "reports/account_reports.h"
#include "reports/income_statement.h"
#include "reports/other_reports.h"
#include "reports/report_output.h"

namespace checkbook::reports {

namespace {

constexpr int kFrameWidth = 59, kFrameColumn = 4;

const std::vector<std::string>& MenuLines() {
  static const std::vector<std::string> lines = {
      "1. LIST SUMMARY OF ACCOUNTS",
      "2. LIST ALL TRANSACTIONS FOR ONE ACCOUNT",
      "3. LIST ALL TRANSACTIONS BY ACCOUNT" + std::string(11, ' ') + "Check",
      "4. PRINT INCOME STATEMENT" + std::string(19, ' ') + "Reporting",
      "5. LIST ITEMIZED DEDUCTION SUMMARY" + std::string(11, ' ') + "Program",
      "6. LIST TRANSACTIONS FOR ONE PAYEE" + std::string(11, ' '),
      "7. REPORT ONE CUSTOMER ACCOUNT",
  };
  return lines;
}

using Report = Flow (*)(Reporting&);
// The order must match the menu's numbers, since the key picks by position: '3' less '1' is 2,
// AllAccounts.
constexpr Report kReports[7] = {SummaryOfAccounts, OneAccount, AllAccounts,    IncomeStatement,
                                DeductionSummary,  OnePayee,   CustomerAccount};

void ShowMenu(Screen& screen) {
  screen.Heading();
  screen.out().EndLine().EndLine();
  screen.MenuFrame(kFrameWidth, kFrameColumn, MenuLines());
}

}  // namespace

int Run(Platform& p) {
  std::unique_ptr<ProgramContext> run = BeginProgram(p, ProgramId::kReports);
  if (!run) return kProgramFailed;
  Screen& screen = run->screen;
  // Made once, outside the loop, so that the answer about 132 columns holds for later reports.
  ReportOutput out(screen, p.printer);
  Reporting reporting{run->files(), screen, out, run->catalogue, run->settings, run->book};
  for (;;) {
    ShowMenu(screen);
    std::optional<char> key = screen.ChoicePrompt();
    if (!key) return 0;
    if (*key == 'E' || *key == 'e') return screen.ReturnToChecks(p.starter, /*normal_first=*/true);
    screen.out().Control(kNormal);
    if (*key < '1' || *key > '7') continue;
    Flow o = kReports[*key - '1'](reporting);
    // Finish is called only for a report that ran to its end; if it fails, that counts as input
    // ended and the exit status is 0.
    if (o == Flow::kGoOn && !out.Finish()) o = Flow::kInputEnded;
    if (o == Flow::kGoOn) continue;
    out.Drop();
    return o == Flow::kStop ? kProgramFailed : 0;
  }
}

}  // namespace checkbook::reports
