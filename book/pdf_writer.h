// The PDF module's interface (pdf.so, foundation/module.h): libharu, with
// libpng and zlib under it, which only checks printed into a PDF need, kept
// out of every other command's start. CheckPdf (check_pdf.h) loads it.
#ifndef CHECKBOOK_BOOK_PDF_WRITER_H_
#define CHECKBOOK_BOOK_PDF_WRITER_H_

#include <string>
#include <vector>

#include "foundation/module.h"
#include "foundation/status.h"

namespace checkbook {

// A run of characters set from a point.
struct PdfText {
  double x = 0, y = 0;  // points from the page's left and bottom edges
  std::string text;     // WinAnsi bytes, none of them a control
};

struct PdfSheet {
  double width = 0, height = 0;  // points
  std::vector<PdfText> texts;
};

struct PdfWriter {
  // `sheets` as the pages of one PDF in `*pdf`, every text in Courier of
  // `points`. IOError "THE PDF COULD NOT BE MADE: ..." when libharu fails.
  Status (*write)(const std::vector<PdfSheet>& sheets, double points, std::string* pdf);
};

inline constexpr Module kPdfModule = {"pdf.so", "checkbook_pdf_writer"};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_PDF_WRITER_H_
