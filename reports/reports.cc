#include "reports/reports.h"

#include <string>
#include <vector>

#include "foundation/catalogue.h"
#include "foundation/console.h"
#include "foundation/help_file.h"
#include "reports/account_reports.h"
#include "reports/income_statement.h"
#include "reports/other_reports.h"
#include "reports/report_output.h"

namespace checkbook::reports {

namespace {

constexpr int kFrameWidth = 59, kFrameColumn = 4;
constexpr int kFailed = 1;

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

using Report = Outcome (*)(Reporting&);
constexpr Report kReports[7] = {SummaryOfAccounts, OneAccount, AllAccounts,    IncomeStatement,
                                DeductionSummary,  OnePayee,   CustomerAccount};

void ShowMenu(Screen& screen) {
  screen.Heading();
  screen.out().EndLine().EndLine();
  screen.MenuFrame(kFrameWidth, kFrameColumn, MenuLines());
}

}  // namespace

int Run(Platform& p) {
  Screen screen(p.console, ScreenSetup{});
  StartupSettings settings;
  Status s = ReadStartupSettings(p.files, ProgramId::kReports, &settings);
  if (!s.ok()) {
    screen.out().Line(s.message());
    return kFailed;
  }
  screen.set_setup(SetupFrom(settings));
  // The catalogue's fatal messages start on a line of their own.
  LineOutput catalogue_screen(
      [&screen](std::string_view bytes) {
        if (screen.out().column() != 1) screen.out().EndLine();
        screen.out().Control(bytes);
      },
      LineOutput::Controls::kBlank);
  Catalogue catalogue(p.files, catalogue_screen, settings.current_date);
  ReportOutput out(screen, p.printer);
  Reporting reporting{p.files, screen, out, catalogue, settings};
  for (;;) {
    ShowMenu(screen);
    std::optional<char> key = screen.ChoicePrompt();
    if (!key) return 0;
    if (*key == 'E' || *key == 'e') return screen.ReturnToChecks(p.starter, /*normal_first=*/true);
    screen.out().Control(kNormal);
    if (*key < '1' || *key > '7') continue;
    Outcome o = kReports[*key - '1'](reporting);
    if (o == Outcome::kMenu && !out.Finish()) o = Outcome::kInputEnded;
    if (o == Outcome::kMenu) continue;
    out.Drop();
    return o == Outcome::kFatal ? kFailed : 0;
  }
}

}  // namespace checkbook::reports
