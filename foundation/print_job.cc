/*
 * Sends a job's lines through a LineOutput that hands its bytes to Send, and turns the first
 * printer failure into one screen message, after which no more bytes are passed on.
 */
#include "foundation/print_job.h"

namespace checkbook {

PrintJob::PrintJob(Printer& printer, LineOutput& screen)
    : printer_(printer), screen_(screen), out_([this](std::string_view b) { Send(b); }) {
  Status s = printer_.BeginJob();
  open_ = s.ok();
  if (!s.ok()) Fail(s);
}

PrintJob::~PrintJob() { End(); }

void PrintJob::Byte(unsigned char b) { out_.Control(std::string(1, static_cast<char>(b))); }

void PrintJob::Send(std::string_view bytes) {
  if (!open_ || failed_) return;
  Status s = printer_.Write(bytes);
  if (!s.ok()) Fail(s);
}

void PrintJob::End() {
  if (!open_) return;
  // Cleared first, so the destructor does nothing after an explicit End. A job whose write failed
  // is still open here and its EndJob is still called.
  open_ = false;
  Status s = printer_.EndJob();
  if (!s.ok()) Fail(s);
}

void PrintJob::Fail(const Status& s) {
  if (failed_) return;
  failed_ = true;
  // Ends a half-written screen line so the message starts in column 1.
  if (screen_.column() != 1) screen_.EndLine();
  screen_.Line("PRINTER: " + s.message() + " - nothing more is printed.");
}

}  // namespace checkbook
