#include "exchange/csv.h"

#include "exchange/csv_reader.h"

namespace checkbook::exchange {

namespace {

bool NeedsQuotes(std::string_view field) {
  if (field.find_first_of(",\"\r\n") != std::string_view::npos) return true;
  return !field.empty() && (field.front() == ' ' || field.back() == ' ');
}

}  // namespace

Status ReadCsv(std::string_view text, std::vector<CsvRow>* rows, char separator) {
  rows->clear();
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Spreadsheets offer "Unicode text", which is UTF-16: said as such rather
  // than as a header of unknown columns.
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
      text.substr(0, 2).find('\0') != std::string_view::npos) {
    return Status::InvalidArgument("line 1: the file is UTF-16 text; save it as CSV in UTF-8.");
  }
  const CsvReader* reader = nullptr;
  CHECKBOOK_RETURN_IF_ERROR(LoadModule(kCsvModule, &reader));
  return reader->read(text, rows, separator);
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& f = fields[i];
    if (!NeedsQuotes(f)) {
      line += f;
      continue;
    }
    // Quoted whole, each quote doubled, as libcsv's csv_write writes it: a
    // writer needs no library to load.
    line += '"';
    for (char c : f) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line + "\r\n";
}

}  // namespace checkbook::exchange
