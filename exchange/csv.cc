#include "exchange/csv.h"

#include <csv.h>

namespace checkbook::exchange {

namespace {

// What the callbacks build, and where in the text the parser is.
struct Reader {
  std::vector<CsvRow>* rows = nullptr;
  CsvRow row;
  int line = 1;              // of the byte being fed
  bool at_row_start = true;  // the next byte that is no line end starts a row
  int row_line = 1;
};

void OnField(void* data, size_t length, void* context) {
  auto* r = static_cast<Reader*>(context);
  r->row.fields.emplace_back(data ? static_cast<const char*>(data) : "", data ? length : 0);
}

void OnRowEnd(int, void* context) {
  auto* r = static_cast<Reader*>(context);
  r->row.line = r->row_line;
  r->rows->push_back(std::move(r->row));
  r->row = CsvRow();
  r->at_row_start = true;
}

// Blanks belong to the field (libcsv trims them unless told otherwise).
int NoSpace(unsigned char) { return 0; }

class Parser {
 public:
  Parser() : ok_(csv_init(&p_, CSV_STRICT | CSV_STRICT_FINI) == 0) {
    if (ok_) csv_set_space_func(&p_, NoSpace);
  }
  ~Parser() {
    if (ok_) csv_free(&p_);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  bool ok() const { return ok_; }
  csv_parser* get() { return &p_; }

 private:
  csv_parser p_{};
  bool ok_;
};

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
  Parser parser;
  if (!parser.ok()) return Status::IOError("no memory for the CSV reader");
  csv_set_delim(parser.get(), static_cast<unsigned char>(separator));
  Reader r;
  r.rows = rows;
  // A byte at a time, so that a row's first line and the line of a fault
  // are known.
  for (char c : text) {
    if (r.at_row_start && c != '\n' && c != '\r') {
      r.at_row_start = false;
      r.row_line = r.line;
    }
    if (csv_parse(parser.get(), &c, 1, OnField, OnRowEnd, &r) != 1) {
      return Status::InvalidArgument("line " + std::to_string(r.line) +
                                     ": a quote stands inside a field; a field with a quote "
                                     "must be quoted whole, its quotes doubled");
    }
    if (c == '\n') ++r.line;
  }
  if (csv_fini(parser.get(), OnField, OnRowEnd, &r) != 0) {
    return Status::InvalidArgument("line " + std::to_string(r.row_line) +
                                   ": a quote opened in this row is never closed");
  }
  return Status::Ok();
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
    // csv_write quotes the field and doubles its quotes; it tells the size
    // it needs first.
    const size_t at = line->size();
    line->resize(at + csv_write(nullptr, 0, f.data(), f.size()));
    csv_write(line->data() + at, line->size() - at, f.data(), f.size());
  }
  line->append("\r\n");
}

}  // namespace checkbook::exchange
