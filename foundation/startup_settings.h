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
  // The account is the one a command line named (GivenAccount), not
  // HELP.DAT's current one.
  bool account_given = false;
  std::array<char, 3> drives = {'A', 'A', 'A'};    // not read by ALLOCATE
  std::string current_date;                        // not read by ALLOCATE
  std::string version;                             // KELBRIN
  std::array<double, 4> credit{}, depreciation{};  // REPORTS, REGISTER
};

// Reads the start-up settings that `program` uses, in one opening of HELP.DAT.
// With an `account` named (SlotNamed), the run works on that account of the
// book: its name and initialized flag stand for the current account and its
// toggle, as they would once KELBRIN made it current, and HELP.DAT stays as
// it is. A name that is no account's is the one line of NoSuchAccount.
Status ReadStartupSettings(Files& files, ProgramId program, StartupSettings* out,
                           std::string_view account = "");

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_STARTUP_SETTINGS_H_
