#include "book/check_pdf.h"

#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <utility>

#include "foundation/cp437.h"

namespace checkbook {

namespace {

// Below the top of its line, where a line's characters stand: Courier's
// capitals then sit in the middle of the line's 12 points.
constexpr double kBaseline = 9;

// The first failure libharu reports; it goes on returning errors after it.
struct HaruError {
  HPDF_STATUS error = HPDF_OK, detail = HPDF_OK;
};

void OnError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
  auto* e = static_cast<HaruError*>(data);
  if (e->error == HPDF_OK) {
    e->error = error;
    e->detail = detail;
  }
}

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

  HaruError error;
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> doc(
      HPDF_New(OnError, &error), HPDF_Free);
  if (!doc) return Status::IOError("THE PDF COULD NOT BE MADE: OUT OF MEMORY.");
  HPDF_Doc d = doc.get();
  HPDF_SetCompressionMode(d, HPDF_COMP_ALL);
  HPDF_SetInfoAttr(d, HPDF_INFO_CREATOR, "checkbook print-checks");
  HPDF_Font font = HPDF_GetFont(d, "Courier", "WinAnsiEncoding");
  const double width = PageWidth(page.size), height = PageHeight(page.size);
  for (int first = 0; first < checks && error.error == HPDF_OK; first += per_page) {
    HPDF_Page p = HPDF_AddPage(d);
    HPDF_Page_SetWidth(p, static_cast<HPDF_REAL>(width));
    HPDF_Page_SetHeight(p, static_cast<HPDF_REAL>(height));
    HPDF_Page_BeginText(p);
    HPDF_Page_SetFontAndSize(p, font, static_cast<HPDF_REAL>(kPointsPerLine));
    const int last = std::min(checks, first + per_page);
    for (int n = 0; n < (last - first) * check_length; ++n) {
      const std::string& line = lines[static_cast<size_t>(first * check_length + n)];
      const double y = height - page.offset_y - n * kPointsPerLine - kBaseline;
      // Each run of characters at its own column, so that no width adds up
      // along the line.
      for (size_t at = 0; at < line.size();) {
        if (WinAnsiFor(static_cast<unsigned char>(line[at])) == ' ') {
          ++at;
          continue;
        }
        std::string run;
        const size_t from = at;
        for (; at < line.size(); ++at) {
          const char c = WinAnsiFor(static_cast<unsigned char>(line[at]));
          if (c == ' ') break;
          run += c;
        }
        HPDF_Page_TextOut(
            p, static_cast<HPDF_REAL>(page.offset_x + static_cast<double>(from) * kPointsPerColumn),
            static_cast<HPDF_REAL>(y), run.c_str());
      }
    }
    HPDF_Page_EndText(p);
  }
  if (error.error == HPDF_OK) HPDF_SaveToStream(d);
  std::string bytes;
  if (error.error == HPDF_OK) {
    bytes.resize(HPDF_GetStreamSize(d));
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ReadFromStream(d, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    bytes.resize(size);
  }
  if (error.error != HPDF_OK) {
    char code[48];
    std::snprintf(code, sizeof code, "LIBHARU ERROR 0X%04X, DETAIL %u",
                  static_cast<unsigned>(error.error), static_cast<unsigned>(error.detail));
    return Status::IOError(std::string("THE PDF COULD NOT BE MADE: ") + code + ".");
  }
  *pdf = std::move(bytes);
  return Status::Ok();
}

}  // namespace checkbook
