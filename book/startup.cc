#include "book/startup.h"

namespace checkbook {

ProgramContext::ProgramContext(Platform& p, StartupSettings s)
    : platform(p),
      settings(std::move(s)),
      screen(p.console, SetupFrom(settings)),
      catalogue(p.files, settings.current_date),
      book(AccountBook::From(settings)) {}

std::unique_ptr<ProgramContext> BeginProgram(Platform& platform, ProgramId program) {
  StartupSettings settings;
  Status s = ReadStartupSettings(platform.files, program, &settings);
  if (!s.ok()) {
    // Before the settings there is no clear-screen code to use, and none is needed.
    Screen screen(platform.console, ScreenSetup{});
    screen.out().Line(s.message());
    return nullptr;
  }
  return std::make_unique<ProgramContext>(platform, std::move(settings));
}

}  // namespace checkbook
