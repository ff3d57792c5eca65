// `checkbook report N [PERIOD] [--ledger CODE] [--payee P] [--customer N]
// [--width 80|132] [--pages]`: report N's printer text on standard output,
// asking nothing; `checkbook report --list` names the seven reports and what
// each takes. PERIOD is --year YYYY (a calendar year, the archive of past
// years and the register together), --from D, --to D or both; without one a
// report covers what REPORTS' own answers cover, the register's year to
// date. The text is UTF-8 with line feeds; the pages' blank lines (their
// tops and ejects) only with --pages.
#ifndef CHECKBOOK_REPORTS_REPORT_COMMAND_H_
#define CHECKBOOK_REPORTS_REPORT_COMMAND_H_

#include <string>
#include <vector>

#include "foundation/output.h"
#include "foundation/platform.h"

namespace checkbook::reports {

// `args` start with "report". Returns the exit status: 0 the report was
// written on `*out`; 1 one line on `*err` for an answer the report refuses
// (a ledger code no account has) or a book that cannot be read; 2 one line
// for a command line that is not one (an option report N does not take,
// --year with --from or --to, a date that is none).
// The report goes out on `out` as it is made: when `out` fails, 1 with a
// line saying so.
int ReportCommand(Platform& platform, const std::vector<std::string>& args, Output& out,
                  std::string* err);
// The same with the report kept in `*out`.
int ReportCommand(Platform& platform, const std::vector<std::string>& args, std::string* out,
                  std::string* err);

}  // namespace checkbook::reports

#endif  // CHECKBOOK_REPORTS_REPORT_COMMAND_H_
