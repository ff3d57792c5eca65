#include "reports/report_output.h"

#include "foundation/edit_pattern.h"

namespace checkbook::reports {

namespace {

constexpr char kContinue[] = "<ENTER> TO CONTINUE _";
constexpr int kScreenPage = 22;   // counted lines before a screen pause
constexpr int kPrinterPage = 63;  // counted lines before a new page
constexpr int kFormEnd = 67;      // the page eject prints up to this line

}  // namespace

std::string Shown(std::string_view field) {
  std::string out(field);
  for (char& c : out) {
    auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) c = ' ';
  }
  return out;
}

void AddAmount(Amount* sum, const Amount& term) { (void)sum->Add(term); }

void SubtractAmount(Amount* sum, const Amount& term) { (void)sum->Subtract(term); }

Flow SayFileTrouble(ReportOutput& out, const Status& status) {
  LineOutput& screen = out.screen();
  if (screen.column() != 1) screen.EndLine();
  screen.Line(status.message());
  return out.Pause() ? Flow::kGoOn : Flow::kInputEnded;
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

std::string Capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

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

bool ReportOutput::TransactionLine(const CheckEntry& e) {
  if (!Count()) return false;
  std::string line = Shown(e.kind()) + Shown(e.check_number()) + " " + Shown(e.date()) + " " +
                     Shown(e.payee()) + " " + FormatEditPattern(kAmountPattern, {e.amount()}) +
                     " " + Shown(e.ledger_account()) + " " + Shown(e.account()) + " " +
                     Shown(e.reconcile_mark());
  if (!job_) {
    screen_.out().Line(line);
    return true;
  }
  LineOutput& p = job_->out();
  if (width_ > kNarrowDescription) p.Text("    ");
  p.Text(line).Text(" ").Line(Shown(e.description().substr(0, static_cast<size_t>(width_))));
  return true;
}

bool ReportOutput::AccountLine(std::string_view name, const Amount& amount) {
  if (!Count()) return false;
  device().Text(Shown(name)).Tab(30).Pattern(kAmountPattern, {amount}).EndLine();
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
