// Where a run of checks goes and the settings of its printing beyond the
// format of HELP.DAT, which books from elsewhere may fill with anything in
// its reserved bytes: the settings live in checkbook.conf (or the
// environment, which wins), as the README lists them:
//   CHECKBOOK_CHECK_FILL=yes      asterisks after the amounts (default no)
//   CHECKBOOK_CHECK_PDF=NAME.PDF  checks go into this PDF in the data
//                                 directory instead of to the printer
//   CHECKBOOK_CHECK_PAGE=letter   or a4: the PDF's page
//   CHECKBOOK_CHECK_OFFSET_X=0    points the PDF's lines move right, and
//   CHECKBOOK_CHECK_OFFSET_Y=0    down, for the printer's own margin
#ifndef CHECKBOOK_BOOK_CHECK_OUTPUT_H_
#define CHECKBOOK_BOOK_CHECK_OUTPUT_H_

#include <string>

#include "book/check_pdf.h"
#include "book/check_run.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

// The largest offset, either way: two inches.
constexpr double kLargestOffset = 144;

struct CheckSettings {
  bool fill = false;
  std::string pdf;  // a file of the book ("CHECKS.PDF"); "" the printer
  PdfPage page;
};

// InvalidArgument naming the setting and what it takes, for a value it
// does not take. A PDF's name is a file name of the data directory (a drive
// letter allowed) ending .PDF, so that no setting from a book's own
// checkbook.conf can write over one of its files, or outside it.
Status ReadCheckSettings(Settings& settings, CheckSettings* checks);

// Sends the run whole: into the PDF at `outside_pdf` when given (a path the
// user typed), else into the settings' PDF, else to the printer as one job
// of text lines, each as the sample check sends it. `*where` says where, for
// the line that tells it: "ON THE PRINTER", "INTO CHECKS.PDF". A PDF whose
// check does not fit its page is refused before anything is written.
Status SendRun(Platform& platform, const CheckSettings& settings, const std::string& outside_pdf,
               const CheckRun& run, std::string* where);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_CHECK_OUTPUT_H_
