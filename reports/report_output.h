// What every report of REPORTS shares: the choice of screen or printer with
// the printer-width question, the line counter with screen pauses and printer
// pages, the abort key, and the two detail lines (a check-file entry and a
// ledger account with an amount).
#ifndef CHECKBOOK_REPORTS_REPORT_OUTPUT_H_
#define CHECKBOOK_REPORTS_REPORT_OUTPUT_H_

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/account_book.h"
#include "book/account_files.h"
#include "book/journal.h"
#include "book/period.h"
#include "book/period_book.h"
#include "book/report_figures.h"
#include "foundation/catalogue.h"
#include "foundation/check_file.h"
#include "foundation/console.h"
#include "foundation/flow.h"
#include "foundation/platform.h"
#include "foundation/print_job.h"
#include "foundation/startup_settings.h"

namespace checkbook::reports {

constexpr char kAmountPattern[] = "$$#####.##";
constexpr char kThreeAmountPattern[] =
    "==> INCOME $$#####.##  EXPENSE $$#####.##   TOTAL $$#####.##";
constexpr char kAccountTotal[] = "ACCOUNT TOTAL ==> ";
constexpr char kAbortKey = '[';

// Output of one report at a time, and the state that lives for the run (the
// description width and whether the printer question was asked). Every call
// that may wait for a key returns false when input has ended.
class ReportOutput {
 public:
  static constexpr int kNarrowDescription = 19, kWideDescription = 30;

  ReportOutput(Screen& screen, Printer& printer);
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;

  // Screen or printer; on the first printer choice of the run the 132-column
  // question; clears the abort request; then a cleared screen with the line
  // counter at 1, or a new print job at its top of page. D (or d) instead of
  // 1 or 2 asks the dates the report is to cover, then the output again:
  // a period of any dates, which may reach into the archive of past years.
  [[nodiscard]] bool Choose();
  // The report's printer text for the shell, without a question: a print
  // job at once, descriptions as on a printer of `wide` 132 columns or 80,
  // page ejects and the top of each page only when `paged`.
  void StartText(bool wide, bool paged, std::optional<Period> period);
  bool to_printer() const { return job_ != nullptr; }
  // The dates the report covers when it was asked for any; none: the
  // register's own year to date.
  const std::optional<Period>& period() const { return period_; }
  // "PERIOD: 1986" and a blank line, counted, when a period was asked for.
  [[nodiscard]] bool PeriodHeading();
  // Where the report writes: the screen or the print job.
  LineOutput& device();
  LineOutput& screen() { return screen_.out(); }

  int lines() const { return lines_; }
  void set_lines(int n) { lines_ = n; }
  void add_lines(int n) { lines_ += n; }
  int description_width() const { return width_; }

  // Before a counted line on the current device: a screen pause after 22
  // lines on the screen, a new page after 63 on the printer.
  [[nodiscard]] bool Count();
  // From column 20 "<ENTER> TO CONTINUE _" and one key, which raises the
  // abort request when it is the abort key and clears it otherwise; then a
  // cleared screen and the line counter at 1. Runs on either device.
  [[nodiscard]] bool Pause();
  bool abort_requested() const { return abort_; }
  void clear_abort() { abort_ = false; }

  // Printer only: blank lines to the end of the form (67 minus the counter).
  void PageEject();
  // Printer only: two blank lines, the counter at 3.
  void TopOfPage();
  // An empty line on the current device (a printer's is one blank).
  void Blank();
  // A blank line on the printer, nothing on the screen.
  void PrinterBlank();

  // A check-file entry on the current device, counted.
  [[nodiscard]] bool TransactionLine(CheckEntryView entry);
  // A ledger account's name and an amount from column 30, counted.
  [[nodiscard]] bool AccountLine(std::string_view name, const Amount& amount);
  // An account line for each of `lines`, in order.
  [[nodiscard]] bool AccountLines(const std::vector<checkbook::AccountLine>& lines);
  // "CHAIN BROKEN AT RECORD n - RUN REBUILD", counted: a ledger chain came
  // back to record n, where its listing stopped.
  [[nodiscard]] bool ChainBrokenLine(int record);

  // Ends the report's print job. A printer failure not yet said on the
  // screen is said now, with a key wait so that it can be read.
  [[nodiscard]] bool Finish();
  // Drops the print job without a word (the program is ending).
  void Drop() { job_.reset(); }

 private:
  bool SayPrinterFailure(bool wait);
  // The dates of a period, asked after D at the output question; false when
  // input ended.
  bool AskPeriod();

  Screen& screen_;
  Printer& printer_;
  std::unique_ptr<PrintJob> job_;
  // A failing print job tells this sink; the report says it where the user
  // can read it before the screen is cleared.
  std::string printer_message_;
  LineOutput printer_notice_;
  bool failure_said_ = false;
  int lines_ = 0;
  int width_ = kNarrowDescription;
  std::string line_;  // kept for its room
  bool asked_ = false;
  bool abort_ = false;
  bool paged_ = true;
  std::optional<Period> period_;
};

// Everything a report works with.
struct Reporting {
  BookFiles& files;
  Screen& screen;
  ReportOutput& out;
  Catalogue& catalogue;
  const StartupSettings& settings;
  const AccountBook& book;
};

// A file a report could not read: its message on the screen, then the
// screen pause; the report goes back to the menu.
Flow SayFileTrouble(ReportOutput& out, const Status& status);

// Registers a data file to learn its end-of-file pointer. False when the
// program must end: the catalogue said why (a name it does not hold, a unit
// already open), or HELP.DAT could not be read, which is said here.
bool RegisterUnit(Reporting& r, int unit, const std::string& name);

// Loads the files a report reads, by `loads` in turn, in one pass under the
// book's shared lock, so that no change is seen half made (never held across
// a wait for a key). The first failure is the result.
Status ReadFiles(Reporting& r, AccountFiles* files,
                 std::initializer_list<Status (AccountFiles::*)()> loads);

// The period's entries for a report over the period asked for: the
// register's (its end-of-file pointer from the catalogue) with the archive
// of past years, read under the book's shared lock. `files` has its check
// file loaded. `*loaded` tells whether it was; if not, the result is how the
// report ends: stop (the catalogue said why), or after a file that could
// not be read was said, with the screen pause.
Flow ReadPeriod(Reporting& r, const AccountFiles& files, PeriodBook* book, bool* loaded);

// "END" or "end": the answer that leaves a report's question.
bool IsEnd(std::string_view answer);

}  // namespace checkbook::reports

#endif  // CHECKBOOK_REPORTS_REPORT_OUTPUT_H_
