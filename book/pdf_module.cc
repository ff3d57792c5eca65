// libharu behind the PDF module's table (pdf_writer.h): the one file of the
// suite that calls it.
#include <hpdf.h>

#include <cstdio>
#include <memory>
#include <type_traits>

#include "book/pdf_writer.h"

namespace checkbook {

namespace {

// The first failure libharu reports; it goes on returning errors after it.
struct HaruError {
  // HPDF_OK here means that nothing has failed yet; OnError and the checks below rely on that
  // starting value.
  HPDF_STATUS error = HPDF_OK, detail = HPDF_OK;
};

// libharu calls this with the pointer given to HPDF_New. It returns normally, so the failing call
// returns too and the code here must look at the HaruError afterwards. Later errors are dropped
// because they may only follow from the first.
void OnError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
  auto* e = static_cast<HaruError*>(data);
  if (e->error == HPDF_OK) {
    e->error = error;
    e->detail = detail;
  }
}

// The return values are not looked at, as a failure reaches the HaruError through OnError. Text
// may be set only between BeginText and EndText, and the font must be chosen before the first
// TextOut.
void AddSheet(HPDF_Doc d, HPDF_Font font, double points, const PdfSheet& sheet) {
  HPDF_Page p = HPDF_AddPage(d);
  HPDF_Page_SetWidth(p, static_cast<HPDF_REAL>(sheet.width));
  HPDF_Page_SetHeight(p, static_cast<HPDF_REAL>(sheet.height));
  HPDF_Page_BeginText(p);
  HPDF_Page_SetFontAndSize(p, font, static_cast<HPDF_REAL>(points));
  for (const PdfText& t : sheet.texts) {
    HPDF_Page_TextOut(p, static_cast<HPDF_REAL>(t.x), static_cast<HPDF_REAL>(t.y), t.text.c_str());
  }
  HPDF_Page_EndText(p);
}

std::string Saved(HPDF_Doc d, const HaruError& error) {
  std::string bytes;
  if (error.error == HPDF_OK) HPDF_SaveToStream(d);
  // Tested a second time because saving can itself fail; the result is then empty and Write
  // reports the error.
  if (error.error != HPDF_OK) return bytes;
  bytes.resize(HPDF_GetStreamSize(d));
  // Goes in as the room in the buffer and comes back as the bytes read, to which the string is
  // then cut.
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
  HPDF_ReadFromStream(d, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
  bytes.resize(size);
  return bytes;
}

Status Write(const std::vector<PdfSheet>& sheets, double points, std::string* pdf) {
  // Declared before `doc` so that it outlives it: the document keeps this address for its error
  // handler until HPDF_Free runs, on whichever return.
  HaruError error;
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> doc(
      HPDF_New(OnError, &error), HPDF_Free);
  if (!doc) return Status::IOError("THE PDF COULD NOT BE MADE: OUT OF MEMORY.");
  HPDF_Doc d = doc.get();
  HPDF_SetCompressionMode(d, HPDF_COMP_ALL);
  HPDF_SetInfoAttr(d, HPDF_INFO_CREATOR, "checkbook print-checks");
  HPDF_Font font = HPDF_GetFont(d, "Courier", "WinAnsiEncoding");
  for (size_t i = 0; i < sheets.size() && error.error == HPDF_OK; ++i) {
    AddSheet(d, font, points, sheets[i]);
  }
  std::string bytes = Saved(d, error);
  // Checked after Saved so that one test covers set-up, pages and saving. `*pdf` is assigned only
  // past this point and keeps its old content on failure.
  if (error.error != HPDF_OK) {
    // The longest text is 16 + 8 hex digits + 9 + 10 digits = 43 characters, 44 with the
    // terminator.
    char code[48];
    std::snprintf(code, sizeof code, "LIBHARU ERROR 0X%04X, DETAIL %u",
                  static_cast<unsigned>(error.error), static_cast<unsigned>(error.detail));
    return Status::IOError(std::string("THE PDF COULD NOT BE MADE: ") + code + ".");
  }
  *pdf = std::move(bytes);
  return Status::Ok();
}

}  // namespace

}  // namespace checkbook

// kPdfModule gives this symbol's name as a string, so the two must be changed together.
CHECKBOOK_MODULE_TABLE const checkbook::PdfWriter checkbook_pdf_writer = {checkbook::Write};
