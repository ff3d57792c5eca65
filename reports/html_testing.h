// Reading back the HTML report's figures and the text reports' figures, so
// that a test holds one against the other; and the page's text content.
#ifndef CHECKBOOK_REPORTS_HTML_TESTING_H_
#define CHECKBOOK_REPORTS_HTML_TESTING_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace checkbook::reports {

// A figure: what it is (an account's name, "TOTAL INCOME", "SUBTOTAL" ...)
// and its amount as written ("$1500.00").
using Figure = std::pair<std::string, std::string>;
using Figures = std::vector<Figure>;

inline std::string TrimmedText(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The text between `open`'s end and `close`, after `*at`; *at moves past it.
inline bool Between(std::string_view text, std::string_view open, std::string_view close,
                    size_t* at, std::string* found) {
  const size_t begin = text.find(open, *at);
  if (begin == std::string_view::npos) return false;
  const size_t end = text.find(close, begin + open.size());
  if (end == std::string_view::npos) return false;
  *found = std::string(text.substr(begin + open.size(), end - begin - open.size()));
  *at = end + close.size();
  return true;
}

// Report 4's text: its figures in order, to the capital items' listing.
inline Figures StatementOfText(const std::string& text) {
  Figures figures;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.find("DEPRECIABLE CAPITAL ITEMS") != std::string::npos) break;
    const std::string trimmed = TrimmedText(line);
    const size_t arrow = line.find(" ==> ");
    if (arrow != std::string::npos) {
      figures.push_back({TrimmedText(line.substr(0, arrow)), TrimmedText(line.substr(arrow + 5))});
    } else if (trimmed.rfind("FIRST YEAR DEPRECIATION", 0) == 0) {
      figures.push_back({"FIRST YEAR DEPRECIATION", TrimmedText(trimmed.substr(23))});
    } else if (trimmed.rfind("(Investment credit:", 0) == 0) {
      figures.push_back(
          {"INVESTMENT CREDIT", TrimmedText(trimmed.substr(19, trimmed.size() - 20))});
    } else if (!trimmed.empty() && trimmed[0] == '$' && line.size() > 40) {
      figures.push_back({"SUBTOTAL", trimmed});
    } else if (line.size() >= 39 && line.find('$', 29) != std::string::npos &&
               line.find('$', 29) < 39) {
      figures.push_back({TrimmedText(line.substr(0, 29)), TrimmedText(line.substr(29))});
    }
  }
  return figures;
}

// Reports 1 and 5: the account lines after the heading.
inline Figures SummaryOfText(const std::string& text) {
  Figures figures;
  for (const Figure& f : StatementOfText(text)) {
    if (f.first != "SUBTOTAL") figures.push_back(f);
  }
  return figures;
}

// One table of the page: from the first `<table class="` + `table_class`.
inline std::string TableOf(const std::string& html, std::string_view table_class, size_t from = 0) {
  const size_t begin = html.find("<table class=\"" + std::string(table_class), from);
  if (begin == std::string::npos) return "";
  return html.substr(begin, html.find("</table>", begin) - begin);
}

// The rows of `table` that carry a figure: data-label and the amount of
// column `column` (0 the period's, 1 the year before's).
inline Figures FiguresOfTable(const std::string& table, int column = 0) {
  Figures figures;
  size_t at = 0;
  std::string row;
  while (Between(table, "<tr", "</tr>", &at, &row)) {
    size_t in = 0;
    std::string label, amount;
    if (!Between(row, "data-label=\"", "\"", &in, &label)) continue;
    for (int c = 0; c <= column; ++c) {
      if (!Between(row, "<td class=\"amount", "</td>", &in, &amount)) amount = ">";
    }
    figures.push_back({label, amount.substr(amount.find('>') + 1)});
  }
  for (Figure& f : figures) {
    for (size_t a; (a = f.first.find("&amp;")) != std::string::npos;) f.first.replace(a, 5, "&");
  }
  return figures;
}

// The page's text as a reader meets it: a line for each heading, paragraph,
// row and caption, the cells of a row apart by " | "; no style or script.
inline std::string PageText(const std::string& html) {
  std::string text;
  bool in_tag = false, skip = false;
  std::string tag;
  for (size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    if (in_tag) {
      if (c != '>') {
        tag += c;
        continue;
      }
      in_tag = false;
      const std::string name = tag.substr(0, tag.find_first_of(" \n"));
      if (name == "style" || name == "script") skip = true;
      if (name == "/style" || name == "/script") skip = false;
      static const char* kBreaks[] = {"/tr",      "/p",          "/h1",    "/h2",   "/h3",  "/li",
                                      "/caption", "/figcaption", "/title", "/desc", "/text"};
      for (const char* b : kBreaks) {
        if (name == b) text += '\n';
      }
      if (name == "/td" || name == "/th") text += " | ";
      continue;
    }
    if (c == '<') {
      in_tag = true;
      tag.clear();
      continue;
    }
    if (!skip) text += c == '\n' ? ' ' : c;
  }
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
    for (size_t a = 0; (a = text.find(from, a)) != std::string::npos; a += to.size()) {
      text.replace(a, from.size(), to);
    }
  }
  // Lines trimmed, the cells' last separator dropped, empty lines gone.
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = TrimmedText(text.substr(at, end - at));
    at = end + 1;
    while (line.size() >= 1 && line.back() == '|')
      line = TrimmedText(line.substr(0, line.size() - 1));
    std::string squeezed;
    for (char c : line) {
      if (!(c == ' ' && !squeezed.empty() && squeezed.back() == ' ')) squeezed += c;
    }
    if (!squeezed.empty()) out += squeezed + "\n";
  }
  return out;
}

}  // namespace checkbook::reports

#endif  // CHECKBOOK_REPORTS_HTML_TESTING_H_
