// Checks in a PDF, read back by poppler's pdftotext -bbox: every word of
// every line within half a character of its column and inside its line, on
// the page it belongs to; code page 437 in the font's characters; what
// cannot be set on a page refused.
#include "book/check_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <regex>
#include <tuple>

#include "book/check_run.h"
#include "book/store_testing.h"
#include "foundation/files_testing.h"

namespace checkbook {
namespace {

// A word and its box in points from the page's top left corner, pages counted from 1. ReadBack and
// Expected both use these units, so that their words compare directly.
struct Word {
  int page = 0;
  double x = 0, top = 0, bottom = 0;
  std::string text;
};

// The shell's "command -v" exits with 0 only when it finds the program; tests that read a PDF back
// skip without it.
bool Installed() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

// "&amp;" comes last, so that "&amp;lt;" ends as the text "&lt;" and not as "<". Searching on from
// at + 1 passes over the character just put in.
std::string Unescaped(std::string text) {
  for (auto [from, to] :
       {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
      text.replace(at, std::strlen(from), to);
    }
  }
  return text;
}

// The words pdftotext finds, page by page; the page sizes in `*pages`.
std::vector<Word> ReadBack(const std::string& pdf, std::vector<std::pair<double, double>>* pages) {
  TempDir dir;
  const std::string path = dir.path() + "/checks.pdf", html = dir.path() + "/checks.html";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // An ASSERT needs a function returning void, so this one notes the failure and returns by hand.
  EXPECT_NE(f, nullptr);
  if (!f) return {};
  std::fwrite(pdf.data(), 1, pdf.size(), f);
  std::fclose(f);
  EXPECT_EQ(std::system(("pdftotext -bbox " + path + " " + html).c_str()), 0);
  const std::string text = ReadFile(html);
  const std::regex page(R"re(<page width="([-0-9.]+)" height="([-0-9.]+)">)re");
  // Captures the left edge, top, bottom and text; the right edge is matched but not kept.
  const std::regex word(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="[-0-9.]+" yMax="([-0-9.]+)">([^<]*)</word>)re");
  std::vector<Word> words;
  size_t next_page = text.find("<page ");
  int n = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it) {
    // Passes every page tag that stands before this word, so that n is the word's page. A loop and
    // not a single test, since a page without words must be counted too. Pages after the last word
    // are not recorded.
    while (next_page != std::string::npos && static_cast<size_t>(it->position()) > next_page) {
      std::smatch m;
      // A short piece from the tag on is enough for its two sizes and spares a search through the
      // rest of the text.
      const std::string rest = text.substr(next_page, 80);
      if (std::regex_search(rest, m, page)) pages->push_back({std::stod(m[1]), std::stod(m[2])});
      ++n;
      next_page = text.find("<page ", next_page + 1);
    }
    words.push_back(
        {n, std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), Unescaped((*it)[4])});
  }
  return words;
}

// The words of the lines, where the PDF should put them: pages of whole
// checks from the top, the offsets added.
std::vector<Word> Expected(const std::vector<std::string>& lines, int length, const PdfPage& page) {
  const int per_page = PageLines(page.size) / length;
  std::vector<Word> words;
  for (size_t n = 0; n < lines.size(); ++n) {
    const int check = static_cast<int>(n) / length;
    const int line = (check % per_page) * length + static_cast<int>(n) % length;
    const std::string& text = lines[n];
    for (size_t at = text.find_first_not_of(' '); at != std::string::npos;
         at = text.find_first_not_of(' ', at)) {
      // The last word of a line has no blank after it; find then gives npos, and the line's size
      // takes its place.
      const size_t end = std::min(text.find(' ', at), text.size());
      Word w;
      w.page = check / per_page + 1;
      w.x = page.offset_x + static_cast<double>(at) * kPointsPerColumn;
      w.top = page.offset_y + line * kPointsPerLine;
      w.bottom = w.top + kPointsPerLine;
      w.text = text.substr(at, end - at);
      words.push_back(w);
      at = end;
    }
  }
  return words;
}

// Makes the PDF, reads it back and compares it word by word with Expected. A failed ASSERT leaves
// only this function, so the caller's loop goes on with its next case.
void ExpectPlaced(const std::vector<std::string>& lines, int length, const PdfPage& page) {
  std::string pdf;
  ASSERT_TRUE(CheckPdf(lines, length, page, &pdf).ok());
  std::vector<std::pair<double, double>> pages;
  std::vector<Word> read = ReadBack(pdf, &pages);
  std::vector<Word> want = Expected(lines, length, page);
  // pdftotext reads in its own order (a column on its own goes last): both
  // in the order of the lines and columns.
  auto in_order = [](const Word& a, const Word& b) {
    // The top is rounded to a whole line, because the box read back does not start exactly where
    // the line does. Comparing raw tops could let a tiny difference outweigh the column.
    const long la = std::lround(a.top / kPointsPerLine), lb = std::lround(b.top / kPointsPerLine);
    return std::tie(a.page, la, a.x) < std::tie(b.page, lb, b.x);
  };
  std::sort(read.begin(), read.end(), in_order);
  std::sort(want.begin(), want.end(), in_order);
  // Must stop here on a mismatch, as the loop below uses one index for both lists.
  ASSERT_EQ(read.size(), want.size());
  for (const auto& [width, height] : pages) {
    EXPECT_NEAR(width, PageWidth(page.size), 0.5);
    EXPECT_NEAR(height, PageHeight(page.size), 0.5);
  }
  // After sorting, the last wanted word is on the highest page.
  EXPECT_EQ(pages.size(), static_cast<size_t>(want.back().page));
  for (size_t i = 0; i < want.size(); ++i) {
    const Word& r = read[i];
    const Word& w = want[i];
    SCOPED_TRACE(w.text + " on page " + std::to_string(w.page));
    EXPECT_EQ(r.text, w.text);
    EXPECT_EQ(r.page, w.page);
    // Half a column is 3.6 points, so a word set one column off, 7.2 points, fails.
    EXPECT_NEAR(r.x, w.x, kPointsPerColumn / 2) << "its column";
    // Inside its line: the glyphs' box, its middle within half a line.
    EXPECT_NEAR((r.top + r.bottom) / 2, (w.top + w.bottom) / 2, kPointsPerLine / 2) << "its line";
    // One point of slack above and below: the middle alone could pass while the glyphs reached
    // into the next line.
    EXPECT_GE(r.top, w.top - 1);
    EXPECT_LE(r.bottom, w.bottom + 1);
  }
}

// Holds the records of the test book, loaded once per test, from which Lines lays out runs of any
// check length.
class CheckPdfTest : public testing::Test {
 protected:
  CheckPdfTest() {
    WriteTestBook(fake_.platform);
    StoreFor store(fake_.files);
    EXPECT_TRUE(store->Load(&records_).ok());
  }
  // The register's nine checks with a format of `length` lines that places
  // every code and the amount in words, the last column included.
  std::vector<std::string> Lines(int length) {
    // Starts from a record of zero bytes, so that only the fields set below shape the checks.
    CheckFormatRecord format(std::string(kHelpRecordLength, '\0'));
    format.set_check_length(length);
    format.set_item(1, {1, 66, 1});
    format.set_item(2, {2, 66, 2});
    format.set_item(3, {3, 8, 3});
    format.set_item(4, {3, 66, 4});
    // The one item whose line follows the length. It puts text on the check's last line, so that a
    // check of 66 lines is tested down to the foot of a Letter page. The other items need five
    // lines, and the shortest length used is 6.
    format.set_item(5, {static_cast<int>(length), 1, 5});
    format.set_item(6, {5, 8, 6});
    format.set_item(7, {5, 74, 7});
    format.set_item(8, {4, 3, 0});
    CheckRun run;
    // EXPECT, since this function returns a value; after a failure the lines come back as they are
    // and the comparison tells the rest.
    EXPECT_TRUE(
        LayOutRun(format, true, records_, RegisterChecks(records_, PrintedChecks()), "070487", &run)
            .ok());
    return run.lines;
  }

  FakePlatform fake_;
  AccountRecords records_;
};

// The lengths are chosen around the page's count of lines. Nine checks of 6 lines share one Letter
// page, which has room for 66 / 6 = 11. With 30 lines they take five pages, the last holding one
// check. A4 holds 70 lines, so 23 gives three a page. A check of 69 lines moved down 12 points
// ends at 69 * 12 + 12 = 840, just inside 841.89.
TEST_F(CheckPdfTest, EveryValueAtItsLineAndColumn) {
  if (!Installed()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  struct Case {
    const char* what;
    int length;
    PdfPage page;
  } cases[] = {
      {"Letter, eleven checks a page", 6, {PageSize::kLetter, 0, 0}},
      {"Letter, two a page over five pages", 30, {PageSize::kLetter, 0, 0}},
      {"A4, three a page, moved right and down", 23, {PageSize::kA4, 18, 9.5}},
      {"A4, a check of nearly the whole page, moved right and down", 69, {PageSize::kA4, 3.6, 12}},
      {"Letter, a check of the whole page", 66, {PageSize::kLetter, 0, 0}},
  };
  for (const Case& c : cases) {
    // Names the case in each failure inside ExpectPlaced, which sees only the lines and the page.
    SCOPED_TRACE(c.what);
    ExpectPlaced(Lines(c.length), c.length, c.page);
  }
}

TEST_F(CheckPdfTest, CodePage437AsTheFontsCharacters) {
  if (!Installed()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  std::string pdf;
  // The literal is split before the 5 because a hex escape takes every hex digit that follows:
  // "\x9C5" would be one escape. The Z after \x01 is no hex digit and needs no split.
  ASSERT_TRUE(CheckPdf({"CAF\x82 \xC9\xCD\xBB \xE1 \x9C"
                        "5 A\x01Z"},
                       1, {}, &pdf)
                  .ok());
  std::vector<std::pair<double, double>> pages;
  std::vector<std::string> words;
  for (const Word& w : ReadBack(pdf, &pages)) words.push_back(w.text);
  // pdftotext writes UTF-8, so one byte of code page 437 may come back as two: \x82 as C3 A9. The
  // double box corners and bar become "+=+". The control byte is set as a blank, which parts A and
  // Z into two words.
  EXPECT_EQ(words, (std::vector<std::string>{"CAF\xC3\xA9", "+=+", "\xC3\x9F",
                                             "\xC2\xA3"
                                             "5",
                                             "A", "Z"}));
}

// Needs no pdftotext, as no PDF is made.
TEST(CheckPdfRefusalTest, NothingToPrintAndACheckLongerThanAPage) {
  std::string pdf = "untouched";
  EXPECT_EQ(CheckPdf({}, 6, {}, &pdf).message(), "THERE IS NOTHING TO PRINT.");
  // A length of 0 has to be refused before the page's lines are divided by it.
  EXPECT_EQ(CheckPdf({"A"}, 0, {}, &pdf).message(), "THERE IS NOTHING TO PRINT.");
  // A4 holds 841.89 / 12 = 70.2, so 70 whole lines, and 71 is the first length too long. The same
  // lines serve for Letter, where 67 is.
  const std::vector<std::string> tall(71, "A");
  EXPECT_EQ(CheckPdf(tall, 71, {PageSize::kA4, 0, 0}, &pdf).message(),
            "A CHECK OF 71 LINES IS LONGER THAN A A4 PAGE OF 70 LINES.");
  EXPECT_EQ(CheckPdf(tall, 67, {}, &pdf).message(),
            "A CHECK OF 67 LINES IS LONGER THAN A LETTER PAGE OF 66 LINES.");
  // None of the four refusals wrote to the output string.
  EXPECT_EQ(pdf, "untouched");
  EXPECT_EQ(PageLines(PageSize::kLetter), 66);
  EXPECT_EQ(PageLines(PageSize::kA4), 70);
}

}  // namespace
}  // namespace checkbook
