// Checks for a laser printer: the lines the line printer gets, set on PDF
// pages in Courier, whose every character is 600/1000 of an em wide, at 12
// points: 10 characters and 6 lines an inch, as the forms expect of a line
// printer. A page holds as many whole checks as fit from its top, one after
// the other; each line's column c starts (c - 1) x 7.2 points from the
// left edge, line n of the page (n - 1) x 12 points from the top, both moved
// by the offsets for the printer's own margin. Code page 437's characters
// are set as the font's nearest (WinAnsi encoding). Made through libharu, in
// the PDF module (pdf_writer.h).
#ifndef CHECKBOOK_BOOK_CHECK_PDF_H_
#define CHECKBOOK_BOOK_CHECK_PDF_H_

#include <string>
#include <vector>

#include "foundation/status.h"

namespace checkbook {

constexpr double kPointsPerColumn = 7.2, kPointsPerLine = 12;

enum class PageSize { kLetter, kA4 };

struct PdfPage {
  PageSize size = PageSize::kLetter;
  double offset_x = 0, offset_y = 0;  // points to the right and down
};

double PageWidth(PageSize size);
double PageHeight(PageSize size);
// The whole lines a page holds: 66 on Letter, 70 on A4.
int PageLines(PageSize size);
const char* PageName(PageSize size);  // "LETTER", "A4"

// The WinAnsi byte that shows code page 437's `byte` in the font: the same
// character, or the nearest the font has (a box line as - | +, a shade as #,
// a Greek letter as its Latin one); a control byte as a blank.
char WinAnsiFor(unsigned char byte);

// `lines`, checks of `check_length` lines one after the other, as a PDF.
// InvalidArgument, one line, when there is nothing to print or a check is
// longer than a page; IOError when the PDF cannot be made: its module not
// loaded (module.h), or libharu failing.
Status CheckPdf(const std::vector<std::string>& lines, int check_length, const PdfPage& page,
                std::string* pdf);

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_CHECK_PDF_H_
