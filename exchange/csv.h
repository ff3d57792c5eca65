// CSV as spreadsheets and RFC 4180 write it, read through libcsv (in the CSV
// module, csv_reader.h): fields separated by commas, a field quoted with
// double quotes when it holds a comma, a quote or a line end, a quote inside
// doubled. Blanks are part of a field; empty lines are skipped.
#ifndef CHECKBOOK_EXCHANGE_CSV_H_
#define CHECKBOOK_EXCHANGE_CSV_H_

#include <string>
#include <string_view>
#include <vector>

#include "foundation/status.h"

namespace checkbook::exchange {

struct CsvRow {
  int line = 0;  // the line the row starts on, from 1
  std::vector<std::string> fields;
};

// Every row of `text` (a UTF-8 byte order mark at its start is skipped).
// InvalidArgument naming the line for a quote that is never closed or one
// that stands inside an unquoted field or after a closing quote, and for
// UTF-16 text (its byte order mark, or a NUL in its first two bytes).
// `separator` parts the fields: ',' as RFC 4180 has it, or a bank's ';' or tab.
// IOError naming the CSV module when it cannot be loaded (module.h).
Status ReadCsv(std::string_view text, std::vector<CsvRow>* rows, char separator = ',');

// One row: each field quoted when it must be, the fields joined by commas,
// and the line ended by CR LF.
std::string CsvLine(const std::vector<std::string>& fields);
// The same appended to `*line`.
void AppendCsvLine(const std::vector<std::string>& fields, std::string* line);

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_CSV_H_
