// The PDF module's code linked in, for the tests and fuzz targets: nothing
// is loaded.
#include "book/pdf_writer.h"

extern "C" const checkbook::PdfWriter checkbook_pdf_writer;

namespace {

[[maybe_unused]] const bool registered =
    (checkbook::RegisterModule(checkbook::kPdfModule, &checkbook_pdf_writer), true);

}  // namespace
