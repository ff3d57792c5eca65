// The OFX module's code linked in, for the tests and fuzz targets: nothing
// is loaded.
#include "exchange/ofx_reader.h"

extern "C" const checkbook::exchange::OfxReader checkbook_ofx_reader;

namespace {

[[maybe_unused]] const bool registered =
    (checkbook::RegisterModule(checkbook::exchange::kOfxModule, &checkbook_ofx_reader), true);

}  // namespace
