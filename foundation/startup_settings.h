// The start-up settings: what a program reads from HELP.DAT once, at start,
// and keeps for its run.
#ifndef CHECKBOOK_FOUNDATION_STARTUP_SETTINGS_H_
#define CHECKBOOK_FOUNDATION_STARTUP_SETTINGS_H_

#include <array>
#include <string>

#include "foundation/platform.h"
#include "foundation/programs.h"
#include "foundation/status.h"

namespace checkbook {

struct StartupSettings {
  std::array<std::string, 4> titles;  // one blank and 27 characters each
  std::string clear_code;
  char backspace = 8;
  std::string current_account;  // the 7 characters as stored
  std::string account;          // shortened for file names
  char toggle = '0';
  std::array<char, 3> drives = {'A', 'A', 'A'};    // not read by ALLOCATE
  std::string current_date;                        // not read by ALLOCATE
  std::string version;                             // KELBRIN
  std::array<double, 4> credit{}, depreciation{};  // REPORTS, REGISTER
};

// Reads the start-up settings that `program` uses, in one opening of HELP.DAT.
Status ReadStartupSettings(Files& files, ProgramId program, StartupSettings* out);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_STARTUP_SETTINGS_H_
