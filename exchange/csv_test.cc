/*
 * Checks the CSV reader and writer, first apart and then against each other. ReadCsv is given
 * texts with the fields and line numbers it must find, then malformed texts with the start of the
 * message it must return. Last, a line made by CsvLine is read back and has to yield the same
 * fields.
 */
#include "exchange/csv.h"

#include <gtest/gtest.h>

#include "foundation/text.h"

namespace checkbook::exchange {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Leaves the line numbers out, so that fields and lines can be compared separately.
Rows Fields(const std::vector<CsvRow>& rows) {
  Rows out;
  for (const CsvRow& r : rows) out.push_back(r.fields);
  return out;
}

TEST(CsvTest, ReadsRfc4180) {
  struct Case {
    const char* text;
    Rows rows;
    std::vector<int> lines;
  } cases[] = {
      {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},  // no line end at the end
      {"\"x, y\",\"say \"\"hi\"\"\"\n", {{"x, y", "say \"hi\""}}, {1}},
      {"\"two\nlines\",z\nnext,row\n", {{"two\nlines", "z"}, {"next", "row"}}, {1, 3}},
      {" padded , blanks \n", {{" padded ", " blanks "}}, {1}},  // blanks belong to the field
      {"a,,c\n,\n", {{"a", "", "c"}, {"", ""}}, {1, 2}},
      {"a\n\n\nb\n", {{"a"}, {"b"}}, {1, 4}},   // empty lines skipped, lines still counted
      {"\xEF\xBB\xBFkind\n", {{"kind"}}, {1}},  // a spreadsheet's byte order mark
  };
  for (const Case& c : cases) {
    std::vector<CsvRow> rows;
    Status s = ReadCsv(c.text, &rows);
    ASSERT_TRUE(s.ok()) << c.text << ": " << s.message();
    EXPECT_EQ(Fields(rows), c.rows) << c.text;
    std::vector<int> lines;
    for (const CsvRow& r : rows) lines.push_back(r.line);
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

TEST(CsvTest, MalformedQuotingAndUtf16NameTheLine) {
  using namespace std::string_literals;
  const std::string utf16 = "UTF-16 text; save it as CSV in UTF-8";
  struct Case {
    // A std::string, since the UTF-16 texts contain zero bytes, at which a C string would end.
    std::string text;
    std::string message;
  } cases[] = {
      {"a,b\n1,\"open\n2,3\n", "line 2: a quote opened in this row is never closed"},
      {"a,b\nx\"y,2\n", "line 2: a quote stands inside a field"},
      {"a\n\n\"done\"after\n", "line 3: a quote stands inside a field"},
      {"\xFF\xFEk\0i\0n\0d\0\n\0"s, "line 1: the file is " + utf16},  // little-endian
      {"\xFE\xFF\0k\0i\0n\0d\0\n"s, "line 1: the file is " + utf16},
      {"k\0i\0n\0d\0\n\0"s, "line 1: the file is " + utf16},  // without its mark
  };
  for (const Case& c : cases) {
    std::vector<CsvRow> rows;
    Status s = ReadCsv(c.text, &rows);
    EXPECT_TRUE(s.IsInvalidArgument()) << c.text;
    EXPECT_EQ(s.message().substr(0, c.message.size()), c.message) << Printable(c.text, '?');
  }
}

TEST(CsvTest, WritesWhatItReads) {
  const std::vector<std::string> fields = {"plain", "a, comma", "a \"quote\"", "two\nlines",
                                           " lead", "",         "SMITH & SONS"};
  const std::string line = CsvLine(fields);
  // A leading blank is reason enough for quotes, while an empty field and an ampersand go without
  // them.
  EXPECT_EQ(line,
            "plain,\"a, comma\",\"a \"\"quote\"\"\",\"two\nlines\",\" lead\",,SMITH & SONS\r\n");
  std::vector<CsvRow> rows;
  ASSERT_TRUE(ReadCsv(line, &rows).ok());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].fields, fields);
}

}  // namespace
}  // namespace checkbook::exchange
