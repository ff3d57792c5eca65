#include "exchange/csv.h"

#include "exchange/csv_reader.h"

namespace checkbook::exchange {

namespace {

bool NeedsQuotes(std::string_view field) {
  // A plain loop: find_first_of looks each character up in the four.
  for (char c : field) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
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
  AppendCsvLine(fields, &line);
  return line;
}

void AppendCsvLine(const std::vector<std::string>& fields, std::string* line) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line->push_back(',');
    const std::string& f = fields[i];
    if (!NeedsQuotes(f)) {
      line->append(f);
      continue;
    }
    // Quoted whole, each quote doubled, as libcsv's csv_write writes it: a
    // writer needs no library to load.
    line->push_back('"');
    for (char ch : f) {
      if (ch == '"') line->push_back('"');
      line->push_back(ch);
    }
    line->push_back('"');
  }
  line->append("\r\n");
}

}  // namespace checkbook::exchange
