#include "reports/report_output.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/edit_pattern.h"
#include "foundation/text.h"

namespace checkbook::reports {

namespace {

constexpr char kContinue[] = "<ENTER> TO CONTINUE _";
constexpr int kScreenPage = 22;   // counted lines before a screen pause
constexpr int kPrinterPage = 63;  // counted lines before a new page
constexpr int kFormEnd = 67;      // the page eject prints up to this line

}  // namespace

Flow SayFileTrouble(ReportOutput& out, const Status& status) {
  LineOutput& screen = out.screen();
  if (screen.column() != 1) screen.EndLine();
  screen.Line(status.message());
  return out.Pause() ? Flow::kGoOn : Flow::kInputEnded;
}

Status ReadFiles(Reporting& r, AccountFiles* files,
                 std::initializer_list<Status (AccountFiles::*)()> loads) {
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

bool IsEnd(std::string_view answer) { return answer == "END" || answer == "end"; }

ReportOutput::ReportOutput(Screen& screen, Printer& printer)
    : screen_(screen),
      printer_(printer),
      printer_notice_([this](std::string_view b) { printer_message_.append(b); }) {}

bool ReportOutput::Choose() {
  job_.reset();
  printer_message_.clear();
  failure_said_ = false;
  std::optional<int> device = screen_.ScreenOrPrinter(/*clear_each=*/true);
  if (!device) return false;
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
  return SayPrinterFailure(/*wait=*/true);
}

LineOutput& ReportOutput::device() { return job_ ? job_->out() : screen_.out(); }

bool ReportOutput::Count() {
  if (!job_) {
    if (lines_ > kScreenPage) return Pause();  // the line after a pause is not counted
    ++lines_;
    return true;
  }
  if (lines_ > kPrinterPage) {
    PageEject();
    TopOfPage();
  }
  ++lines_;
  return true;
}

bool ReportOutput::Pause() {
  SayPrinterFailure(/*wait=*/false);
  screen_.out().Tab(20).Text(kContinue);
  std::optional<char> key = screen_.BlinkWait(Screen::BlinkStyle::kMarkWritten);
  if (!key) return false;
  abort_ = *key == kAbortKey;
  screen_.Clear();
  lines_ = 1;
  return true;
}

void ReportOutput::PageEject() {
  if (!job_) return;
  for (int n = lines_; n < kFormEnd; ++n) PrinterBlank();
}

void ReportOutput::TopOfPage() {
  if (!job_) return;
  PrinterBlank();
  PrinterBlank();
  lines_ = 3;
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
  if (job_ && width_ > kNarrowDescription) to = std::fill_n(to, 4, ' ');
  // Kind and check number stand together, as they do in the record.
  to = std::copy_n(record.data() + E::kKindOffset, E::kKindWidth + E::kNumberWidth, to);
  to = PutFields(to, record, {{E::kDateOffset, E::kDateWidth}, {E::kPayeeOffset, E::kPayeeWidth}});
  *to++ = ' ';
  std::string& line = line_;
  line.assign(head, static_cast<size_t>(to - head));
  AppendEditPattern(&line, kAmountPattern, e.amount());
  char tail[64];
  to = PutFields(tail, record,
                 {{E::kLedgerOffset, E::kLedgerWidth},
                  {E::kAccountOffset, E::kAccountWidth},
                  {E::kMarkOffset, E::kMarkWidth}});
  if (job_) to = PutFields(to, record, {{E::kDescriptionOffset, static_cast<size_t>(width_)}});
  line.append(tail, static_cast<size_t>(to - tail));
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
  if (!job_ || !job_->failed() || failure_said_) return true;
  failure_said_ = true;
  std::string message = printer_message_;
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
  job_->End();
  bool ok = SayPrinterFailure(/*wait=*/true);
  job_.reset();
  return ok;
}

}  // namespace checkbook::reports
