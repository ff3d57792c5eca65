/*
 * Carries a report's lines to the screen or to a print job, and reads the files a report needs.
 * Whether `job_` is set decides the device everywhere. Choose or StartText must come first, as
 * they set the job, the period and the line counter; counted lines then pass through Count, which
 * pauses the screen or turns the page, and Finish ends the job. A false result means that input
 * ended, and callers hand it on at once. The reading functions take the book's shared lock and let
 * it go before waiting for a key.
 */
#include "reports/report_output.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/edit_pattern.h"
#include "foundation/record_io.h"
#include "foundation/text.h"

namespace checkbook::reports {

namespace {

constexpr char kContinue[] = "<ENTER> TO CONTINUE _";
constexpr int kScreenPage = 22;   // counted lines before a screen pause
constexpr int kPrinterPage = 63;  // counted lines before a new page
constexpr int kFormEnd = 67;      // the page eject prints up to this line
constexpr char kOutputQuestion[] = "OUTPUT TO 1) SCREEN OR 2) PRINTER";
constexpr char kFirstDateQuestion[] =
    "FIRST DATE (MMDDYY), A YEAR (YYYY), OR ENTER FOR THE EARLIEST";
constexpr char kLastDateQuestion[] = "LAST DATE (MMDDYY), OR ENTER FOR THE LATEST";

}  // namespace

Flow SayFileTrouble(ReportOutput& out, const Status& status) {
  LineOutput& screen = out.screen();
  // The message may come in the middle of a report line, so that line is ended first.
  if (screen.column() != 1) screen.EndLine();
  screen.Line(status.message());
  return out.Pause() ? Flow::kGoOn : Flow::kInputEnded;
}

Status ReadFiles(Reporting& r, AccountFiles* files,
                 std::initializer_list<Status (AccountFiles::*)()> loads) {
  // The lock goes when this pointer leaves scope, on the early returns as well, so a failed load
  // does not keep it.
  std::unique_ptr<FileLock> reading;
  CHECKBOOK_RETURN_IF_ERROR(r.files.BeginReading(&reading));
  for (auto load : loads) CHECKBOOK_RETURN_IF_ERROR((files->*load)());
  return Status::Ok();
}

bool RegisterUnit(Reporting& r, int unit, const std::string& name) {
  Registration reg = r.catalogue.Register(unit, name);
  if (reg.ok()) return true;
  // On a line of its own: a report may stand anywhere on its line.
  LineOutput& screen = r.out.screen();
  if (screen.column() != 1) screen.EndLine();
  if (reg.refused()) {
    ShowRegistration(screen, reg);
  } else {
    screen.Line(reg.status().message());
  }
  return false;
}

Flow ReadPeriod(Reporting& r, const AccountFiles& files, PeriodBook* book, bool* loaded) {
  *loaded = false;
  if (!RegisterUnit(r, kCheckUnit, r.book.check_catalogue_name())) return Flow::kStop;
  // The end-of-file pointer is read while the unit is still registered, before the release below.
  const int last = ScanEnd(r.catalogue.unit(kCheckUnit).eof_pointer, files.check_records());
  (void)r.catalogue.Release(kCheckUnit);  // never modified: writes nothing
  std::unique_ptr<FileLock> reading;
  Status s = r.files.BeginReading(&reading);
  // The period is dereferenced unchecked, so callers must come here only when one was asked for.
  if (s.ok()) s = book->Load(r.files, r.book, files, last, *r.out.period());
  // Released before SayFileTrouble, which waits for a key.
  reading.reset();
  if (!s.ok()) return SayFileTrouble(r.out, s);
  *loaded = true;
  return Flow::kGoOn;
}

// Only these two spellings count; "End" is an ordinary answer.
bool IsEnd(std::string_view answer) { return answer == "END" || answer == "end"; }

// The notice sink captures `this`, which is why the object must stay where it is and cannot be
// copied.
ReportOutput::ReportOutput(Screen& screen, Printer& printer)
    : screen_(screen),
      printer_(printer),
      printer_notice_([this](std::string_view b) { printer_message_.append(b); }) {}

bool ReportOutput::Choose() {
  job_.reset();
  printer_message_.clear();
  failure_said_ = false;
  // A period holds for one report only; the printer width and `asked_` are left alone because they
  // last for the run.
  period_.reset();
  std::optional<int> device;
  for (;;) {
    screen_.Clear();
    if (period_) screen_.out().Line("DATES: " + period_->Shown());
    std::optional<std::string> answer = screen_.LineEntry(kOutputQuestion);
    if (!answer) return false;
    if (*answer == "D" || *answer == "d") {
      if (!AskPeriod()) return false;
      continue;
    }
    // Compared as a double before the cast, so a value of 1.5 asks again instead of becoming 1.
    const double v = NumericValue(*answer);
    if (v == 1 || v == 2) {
      device = static_cast<int>(v);
      break;
    }
  }
  // Marked as asked only once an answer came. Any answer but Y or y keeps the narrow description
  // of 19 characters.
  if (*device == 2 && !asked_) {
    std::optional<std::string> wide =
        screen_.LineEntry("Is your printer set up for 132 columns (<Y> <N>)");
    if (!wide) return false;
    asked_ = true;
    if (*wide == "Y" || *wide == "y") width_ = kWideDescription;
  }
  abort_ = false;
  if (*device == 1) {
    screen_.Clear();
    lines_ = 1;
    return true;
  }
  job_ = std::make_unique<PrintJob>(printer_, printer_notice_);
  TopOfPage();
  // The top of the page is the first thing written, so a printer failing there is reported before
  // the report starts. A key press still gives true, and the report goes on.
  return SayPrinterFailure(/*wait=*/true);
}

void ReportOutput::StartText(bool wide, bool paged, std::optional<Period> period) {
  printer_message_.clear();
  failure_said_ = false;
  asked_ = true;
  width_ = wide ? kWideDescription : kNarrowDescription;
  paged_ = paged;
  period_ = std::move(period);
  abort_ = false;
  job_ = std::make_unique<PrintJob>(printer_, printer_notice_);
  // Comes last because it needs the job and reads `paged_`.
  TopOfPage();
}

bool ReportOutput::AskPeriod() {
  screen_.Clear();
  Period period;
  for (;;) {
    std::optional<std::string> first = screen_.LineEntry(kFirstDateQuestion);
    if (!first) return false;
    if (first->empty()) break;
    // Four digits within Date's years, such as 1986, set the whole period and skip the last date.
    // Other four-digit answers fall through to Date::Parse.
    if (first->size() == 4 && first->find_first_not_of("0123456789") == std::string::npos) {
      const int year = std::stoi(*first);
      if (year >= Date::kFirstYear && year <= Date::kLastYear) {
        period_ = Period::Year(year);
        return true;
      }
    }
    Date d;
    Status s = Date::Parse(*first, &d);
    if (s.ok()) {
      period.from = d;
      break;
    }
    screen_.out().Line(s.message());
  }
  for (;;) {
    std::optional<std::string> last = screen_.LineEntry(kLastDateQuestion);
    if (!last) return false;
    if (last->empty()) break;
    Date d;
    Status s = Date::Parse(*last, &d);
    // Checked only when a first date was given. Equal dates pass and make a period of one day.
    if (s.ok() && period.from && d < *period.from) {
      s = Status::InvalidArgument("THE LAST DATE IS BEFORE THE FIRST.");
    }
    if (s.ok()) {
      period.to = d;
      break;
    }
    screen_.out().Line(s.message());
  }
  // With both questions left empty the period is set but open at both ends, which is not the same
  // as no period.
  period_ = period;
  return true;
}

bool ReportOutput::PeriodHeading() {
  if (!period_) return true;
  if (!Count()) return false;
  device().Line("PERIOD: " + period_->Shown());
  Blank();
  // Count took in the heading line only; this adds the blank one.
  add_lines(1);
  return true;
}

LineOutput& ReportOutput::device() { return job_ ? job_->out() : screen_.out(); }

bool ReportOutput::Count() {
  if (!job_) {
    // From 1, 22 lines bring the counter to 23 and the next one pauses. Pause sets it back to 1
    // and that line goes uncounted, so later screens hold 23 lines.
    if (lines_ > kScreenPage) return Pause();  // the line after a pause is not counted
    ++lines_;
    return true;
  }
  // From 3, 61 lines bring the counter to 64. The eject then prints 67 - 64 = 3 blanks, which with
  // the two at the top makes 66 lines a page.
  if (lines_ > kPrinterPage) {
    PageEject();
    TopOfPage();
  }
  ++lines_;
  return true;
}

bool ReportOutput::Pause() {
  // Said before the screen is cleared below, sharing this pause's key wait.
  SayPrinterFailure(/*wait=*/false);
  screen_.out().Tab(20).Text(kContinue);
  std::optional<char> key = screen_.BlinkWait(Screen::BlinkStyle::kMarkWritten);
  if (!key) return false;
  // An abort still returns true; callers learn of it from abort_requested().
  abort_ = *key == kAbortKey;
  screen_.Clear();
  lines_ = 1;
  return true;
}

void ReportOutput::PageEject() {
  if (!job_ || !paged_) return;
  // The counter is not moved here, so TopOfPage must follow before more lines are counted.
  for (int n = lines_; n < kFormEnd; ++n) PrinterBlank();
}

void ReportOutput::TopOfPage() {
  if (!job_) return;
  // Set even without paging, so that Count goes on in the same cycle while no blank lines are
  // written.
  lines_ = 3;
  if (!paged_) return;
  PrinterBlank();
  PrinterBlank();
}

void ReportOutput::Blank() {
  if (job_) {
    PrinterBlank();
  } else {
    screen_.out().EndLine();
  }
}

void ReportOutput::PrinterBlank() {
  if (job_) job_->out().Text(" ").EndLine();
}

namespace {

using E = CheckEntry;

// The fields of an entry from `record`, one after the other, each as wide as
// it is stored.
char* PutFields(char* to, std::string_view record,
                std::initializer_list<std::pair<size_t, size_t>> fields) {
  // Nothing checks the room at `to`: the caller's buffer must hold every width plus one blank for
  // each field.
  for (auto [offset, width] : fields) {
    *to++ = ' ';
    to = std::copy_n(record.data() + offset, width, to);
  }
  return to;
}

}  // namespace

bool ReportOutput::TransactionLine(CheckEntryView e) {
  if (!Count()) return false;
  // Made in one piece and written in one: a report writes one per entry.
  const std::string_view record = e.bytes();
  char head[64];
  char* to = head;
  // Only a wide printer line is indented; the screen stays flush left even after 132 columns were
  // chosen.
  if (job_ && width_ > kNarrowDescription) to = std::fill_n(to, 4, ' ');
  // Kind and check number stand together, as they do in the record.
  to = std::copy_n(record.data() + E::kKindOffset, E::kKindWidth + E::kNumberWidth, to);
  to = PutFields(to, record, {{E::kDateOffset, E::kDateWidth}, {E::kPayeeOffset, E::kPayeeWidth}});
  *to++ = ' ';
  // Reusing the member keeps its capacity, so a long listing does not allocate for each entry.
  std::string& line = line_;
  line.assign(head, static_cast<size_t>(to - head));
  AppendEditPattern(&line, kAmountPattern, e.amount());
  char tail[64];
  to = PutFields(tail, record,
                 {{E::kLedgerOffset, E::kLedgerWidth},
                  {E::kAccountOffset, E::kAccountWidth},
                  {E::kMarkOffset, E::kMarkWidth}});
  // The description goes to the printer only, cut to 19 or 30 characters. With 30 it has to fit in
  // `tail` beside the ledger, account and mark.
  if (job_) to = PutFields(to, record, {{E::kDescriptionOffset, static_cast<size_t>(width_)}});
  line.append(tail, static_cast<size_t>(to - tail));
  // Done on the finished line, so it covers every field copied raw from the record.
  MaskControls(&line);
  (job_ ? job_->out() : screen_.out()).Line(line);
  return true;
}

bool ReportOutput::AccountLine(std::string_view name, const Amount& amount) {
  if (!Count()) return false;
  device().Text(Printable(name)).Tab(30).Pattern(kAmountPattern, {amount}).EndLine();
  return true;
}

bool ReportOutput::AccountLines(const std::vector<checkbook::AccountLine>& lines) {
  for (const checkbook::AccountLine& line : lines) {
    if (!AccountLine(line.name, line.amount)) return false;
  }
  return true;
}

bool ReportOutput::ChainBrokenLine(int record) {
  if (!Count()) return false;
  device().Line("CHAIN BROKEN AT RECORD " + std::to_string(record) + " - RUN REBUILD");
  return true;
}

bool ReportOutput::SayPrinterFailure(bool wait) {
  // True here means carry on: there is no job, no failure, or it was said already for this report.
  if (!job_ || !job_->failed() || failure_said_) return true;
  failure_said_ = true;
  std::string message = printer_message_;
  // Line ends are trimmed because Line adds its own.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  LineOutput& s = screen_.out();
  if (s.column() != 1) s.EndLine();
  s.Line(message);
  if (!wait) return true;
  s.Tab(20).Text(kContinue);
  if (!screen_.BlinkWait(Screen::BlinkStyle::kMarkWritten)) return false;
  s.EndLine();
  return true;
}

bool ReportOutput::Finish() {
  if (!job_) return true;
  // The job is ended first so that a failure showing only then is still reported, and dropped only
  // afterwards, since SayPrinterFailure asks it.
  job_->End();
  bool ok = SayPrinterFailure(/*wait=*/true);
  job_.reset();
  return ok;
}

}  // namespace checkbook::reports
