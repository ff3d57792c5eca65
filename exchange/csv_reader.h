// The CSV module's interface (csv.so, foundation/module.h): libcsv, which
// only the commands that read CSV need, kept out of every other command's
// start. ReadCsv (csv.h) loads it.
#ifndef CHECKBOOK_EXCHANGE_CSV_READER_H_
#define CHECKBOOK_EXCHANGE_CSV_READER_H_

#include <string_view>
#include <vector>

#include "exchange/csv.h"
#include "foundation/module.h"
#include "foundation/status.h"

namespace checkbook::exchange {

struct CsvReader {
  // ReadCsv's rows and refusals of quoting, for text without a byte order
  // mark that is not UTF-16.
  Status (*read)(std::string_view text, std::vector<CsvRow>* rows, char separator);
};

inline constexpr Module kCsvModule = {"csv.so", "checkbook_csv_reader"};

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_CSV_READER_H_
