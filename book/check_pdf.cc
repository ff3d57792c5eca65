#include "book/check_pdf.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "book/pdf_writer.h"
#include "foundation/cp437.h"

namespace checkbook {

namespace {

// Below the top of its line, where a line's characters stand: Courier's
// capitals then sit in the middle of the line's 12 points.
constexpr double kBaseline = 9;

// Code page 437's characters that WinAnsi lacks, and the nearest it has:
// the hooked f WinAnsi keeps elsewhere, the peseta as P, the reversed not as
// not, Greek letters as Latin ones, the signs of mathematics as ASCII.
constexpr std::pair<char32_t, char> kNearest[] = {
    {0x0192, '\x83'}, {0x20A7, 'P'}, {0x2310, '\xAC'}, {0x03B1, 'a'},    {0x0393, 'G'},
    {0x03C0, 'p'},    {0x03A3, 'S'}, {0x03C3, 's'},    {0x03C4, 't'},    {0x03A6, 'F'},
    {0x0398, 'O'},    {0x03A9, 'O'}, {0x03B4, 'd'},    {0x03C6, 'f'},    {0x03B5, 'e'},
    {0x221E, '8'},    {0x2229, 'n'}, {0x2261, '='},    {0x2265, '>'},    {0x2264, '<'},
    {0x2320, '|'},    {0x2321, '|'}, {0x2248, '~'},    {0x2219, '\xB7'}, {0x221A, 'v'},
    {0x207F, 'n'},
};

// Lines `from` to `to` (past the last) of `lines`, one page.
PdfSheet Sheet(const std::vector<std::string>& lines, int from, int to, const PdfPage& page) {
  PdfSheet sheet;
  sheet.width = PageWidth(page.size);
  sheet.height = PageHeight(page.size);
  for (int n = 0; n < to - from; ++n) {
    const std::string& line = lines[static_cast<size_t>(from + n)];
    const double y = sheet.height - page.offset_y - n * kPointsPerLine - kBaseline;
    // Each run of characters at its own column, so that no width adds up
    // along the line.
    for (size_t at = 0; at < line.size();) {
      if (WinAnsiFor(static_cast<unsigned char>(line[at])) == ' ') {
        ++at;
        continue;
      }
      PdfText run{page.offset_x + static_cast<double>(at) * kPointsPerColumn, y, ""};
      for (; at < line.size(); ++at) {
        const char c = WinAnsiFor(static_cast<unsigned char>(line[at]));
        if (c == ' ') break;
        run.text += c;
      }
      sheet.texts.push_back(std::move(run));
    }
  }
  return sheet;
}

}  // namespace

double PageWidth(PageSize size) { return size == PageSize::kA4 ? 595.276 : 612; }
double PageHeight(PageSize size) { return size == PageSize::kA4 ? 841.89 : 792; }
int PageLines(PageSize size) {
  return static_cast<int>(std::floor(PageHeight(size) / kPointsPerLine));
}
const char* PageName(PageSize size) { return size == PageSize::kA4 ? "A4" : "LETTER"; }

char WinAnsiFor(unsigned char byte) {
  if (byte < 32 || byte == 127) return ' ';
  if (byte < 128) return static_cast<char>(byte);
  const char32_t cp = Cp437ToUnicode(byte);
  // Latin-1's upper half is WinAnsi's too.
  if (cp >= 0xA0 && cp <= 0xFF) return static_cast<char>(cp);
  if (cp >= 0x2500 && cp <= 0x257F) {
    if (cp == 0x2550) return '=';
    if (cp == 0x2500 || cp == 0x2501) return '-';
    if (cp == 0x2502 || cp == 0x2503 || cp == 0x2551) return '|';
    return '+';
  }
  if (cp >= 0x2580 && cp <= 0x25A0) return '#';  // blocks, shades, the square
  for (const auto& [from, to] : kNearest) {
    if (from == cp) return to;
  }
  return '?';
}

Status CheckPdf(const std::vector<std::string>& lines, int check_length, const PdfPage& page,
                std::string* pdf) {
  if (lines.empty() || check_length < 1) {
    return Status::InvalidArgument("THERE IS NOTHING TO PRINT.");
  }
  const int page_lines = PageLines(page.size);
  if (check_length > page_lines) {
    return Status::InvalidArgument("A CHECK OF " + std::to_string(check_length) +
                                   " LINES IS LONGER THAN A " + PageName(page.size) + " PAGE OF " +
                                   std::to_string(page_lines) + " LINES.");
  }
  const int per_page = page_lines / check_length;
  const auto checks = static_cast<int>(lines.size()) / check_length;
  std::vector<PdfSheet> sheets;
  for (int first = 0; first < checks; first += per_page) {
    const int last = std::min(checks, first + per_page);
    sheets.push_back(Sheet(lines, first * check_length, last * check_length, page));
  }
  const PdfWriter* writer = nullptr;
  Status loaded = LoadModule(kPdfModule, &writer);
  if (!loaded.ok()) return Status::IOError("THE PDF COULD NOT BE MADE: " + loaded.message() + ".");
  return writer->write(sheets, kPointsPerLine, pdf);
}

}  // namespace checkbook
