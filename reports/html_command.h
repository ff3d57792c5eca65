// `checkbook report html [--year YYYY | --from D [--to D] | --to D]
// [--output FILE] [--open]`: the HTML report's page (reports/html_report.h)
// on standard output, or written whole into FILE; --open hands the file to
// a browser (CHECKBOOK_BROWSER, else xdg-open) and says where the page is
// when none takes it.
#ifndef CHECKBOOK_REPORTS_HTML_COMMAND_H_
#define CHECKBOOK_REPORTS_HTML_COMMAND_H_

#include <functional>
#include <string>
#include <vector>

#include "foundation/output.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook::reports {

// Starts a program with these words as its argv, no shell between, and does
// not wait for it; an error when it could not be started.
using StartProgram = std::function<Status(const std::vector<std::string>& argv)>;

// `args` start with "report", "html". The exit status as ReportCommand's:
// 0 the page written, 1 a book that cannot be read or a file or `out` that
// cannot be written, 2 a command line that is not one. Without `start`
// --open only says where the page is. The page goes out on `out` as it is
// made.
int HtmlReportCommand(Platform& platform, const std::vector<std::string>& args,
                      const StartProgram& start, Output& out, std::string* err);
// The same with what it writes kept in `*out`.
int HtmlReportCommand(Platform& platform, const std::vector<std::string>& args,
                      const StartProgram& start, std::string* out, std::string* err);

}  // namespace checkbook::reports

#endif  // CHECKBOOK_REPORTS_HTML_COMMAND_H_
