// One print job: from the choice of the printer to the end of a report or
// listing. Lines go through the output-line model like the screen's. A
// printer that fails is said once on the screen and the rest of the job is
// dropped; the program goes on, and what it shows on the screen is unaffected.
#ifndef CHECKBOOK_FOUNDATION_PRINT_JOB_H_
#define CHECKBOOK_FOUNDATION_PRINT_JOB_H_

#include "foundation/line_output.h"
#include "foundation/platform.h"

namespace checkbook {

class PrintJob {
 public:
  // Begins the job; `screen` is where a failure is said.
  PrintJob(Printer& printer, LineOutput& screen);
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;
  // Ends the job if End() was not called.
  ~PrintJob();

  LineOutput& out() { return out_; }
  // A single control byte, such as the page eject 140.
  void Byte(unsigned char b);
  // Ends the job; a failure at the end is said too.
  void End();
  bool failed() const { return failed_; }

 private:
  void Send(std::string_view bytes);
  void Fail(const Status& s);

  Printer& printer_;
  LineOutput& screen_;
  LineOutput out_;
  bool open_ = false;
  bool failed_ = false;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_PRINT_JOB_H_
