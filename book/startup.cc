#include "book/startup.h"

#include <string>
#include <vector>

#include "foundation/programs.h"
#include "foundation/rebuild_mark.h"

namespace checkbook {

namespace {

// Long enough to read three lines; a key ends it sooner and is kept.
constexpr int kNoticeMs = 4000;

// What a rebuild cut off left, said before the program's first screen.
void SayUnfinishedRebuild(ProgramContext& run) {
  std::vector<std::string> accounts;
  // A mark that cannot be read is taken for one that names no account.
  if (ReadRebuildMark(run.files(), &accounts).ok() && accounts.empty()) return;
  std::string which;
  for (const std::string& account : accounts) which += (which.empty() ? " of " : " and ") + account;
  run.screen.Clear();
  run.out().Line("The last rebuild" + which + " did not finish.");
  run.out().Line("Its indices, ledger chains and totals may be part old, part new.");
  run.out().Line("REBUILD's complete rebuild (choice 5) repairs them.");
  run.screen.Linger(kNoticeMs);
}

}  // namespace

ProgramContext::ProgramContext(Platform& p, ProgramId program, StartupSettings s)
    : book_files(p.files, std::string(ProgramName(program))),
      platform{book_files, p.console, p.printer, p.starter, p.clock, p.settings},
      settings(std::move(s)),
      screen(p.console, SetupFrom(settings)),
      catalogue(book_files, settings.current_date),
      book(AccountBook::From(settings)) {
  book_files.set_waiting_notice([this](const std::string& line) { out().Line(line); });
}

std::unique_ptr<ProgramContext> BeginProgram(Platform& platform, ProgramId program) {
  std::string recovered;
  Status s = RecoverBook(platform.files, &recovered);
  if (!s.ok() || !recovered.empty()) {
    Screen screen(platform.console, ScreenSetup{});
    screen.out().Line(s.ok() ? recovered : s.message());
    if (!s.ok()) return nullptr;
    screen.Linger(kNoticeMs);
  }
  StartupSettings settings;
  s = ReadStartupSettings(platform.files, program, &settings, GivenAccount(platform.settings));
  if (!s.ok()) {
    // Before the settings there is no clear-screen code to use, and none is needed.
    Screen screen(platform.console, ScreenSetup{});
    screen.out().Line(s.message());
    return nullptr;
  }
  auto run = std::make_unique<ProgramContext>(platform, program, std::move(settings));
  SayUnfinishedRebuild(*run);
  return run;
}

}  // namespace checkbook
