// The CSV module's code linked in, for the tests and fuzz targets: nothing
// is loaded.
#include "exchange/csv_reader.h"

extern "C" const checkbook::exchange::CsvReader checkbook_csv_reader;

namespace {

[[maybe_unused]] const bool registered =
    (checkbook::RegisterModule(checkbook::exchange::kCsvModule, &checkbook_csv_reader), true);

}  // namespace
