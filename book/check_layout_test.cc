#include "book/check_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace checkbook {
namespace {

using Item = CheckFormatRecord::Item;

// A line of the check: `text` and blanks to 79 columns.
std::string Line79(const std::string& text) { return text + std::string(79 - text.size(), ' '); }
std::string Blanks(size_t n) { return std::string(n, ' '); }

CheckFormatRecord Format(int length, std::initializer_list<std::pair<int, Item>> items) {
  CheckFormatRecord r(std::string(kHelpRecordLength, '\0'));
  r.set_check_length(length);
  for (const auto& [k, item] : items) r.set_item(k, item);
  return r;
}

TEST(CheckLayoutTest, PlacesEachCodesValue) {
  const std::string amount = kSampleTypedAmount;
  struct Case {
    const char* what;
    CheckFormatRecord format;
    std::vector<std::string> lines;
  } cases[] = {
      {"check number, date and payee with the typed amount",
       Format(6, {{1, {1, 10, 1}}, {2, {1, 60, 2}}, {3, {3, 5, 3}}, {8, {5, 10, 0}}}),
       {Line79(Blanks(9) + "307" + Blanks(47) + "07/04/83"), Line79(""),
        Line79(Blanks(4) + "UNCLE SAM"), Line79(""), Line79(Blanks(9) + amount), Line79("")}},
      {"items 1, 2 and 4; item 3 prints nothing",
       Format(2, {{1, {1, 1, 1}}, {2, {1, 20, 2}}, {3, {2, 1, 0}}, {4, {2, 30, 4}}}),
       {Line79("307" + Blanks(16) + "07/04/83"), Line79(Blanks(29) + "125.10")}},
      {"every code",
       Format(1, {{1, {1, 1, 7}},
                  {2, {1, 7, 6}},
                  {3, {1, 21, 5}},
                  {4, {1, 26, 4}},
                  {5, {1, 33, 3}},
                  {6, {1, 43, 2}},
                  {7, {1, 52, 1}}}),
       {Line79("TAXES ESTIMATED TAX MISC 125.10 UNCLE SAM 07/04/83 307")}},
      {"cut at column 79",
       Format(2, {{1, {1, 75, 3}}, {8, {2, 60, 0}}}),
       {Line79(Blanks(74) + "UNCLE"), Line79(Blanks(59) + "ONE HUNDRED TWENTY-F")}},
      {"a later item over an earlier one, the amount first",
       Format(1, {{8, {1, 1, 0}}, {1, {1, 5, 6}}, {2, {1, 5, 4}}}),
       {Line79("ONE 125.10TED TAXY-FIVE AND 10/100")}},
      {"lines and columns outside the check",
       Format(2, {{1, {0, 5, 1}},
                  {2, {3, 5, 2}},
                  {3, {1, 0, 3}},
                  {4, {1, 80, 4}},
                  {5, {2, 79, 5}},
                  {8, {0, 1, 0}}}),
       {Line79(""), Line79(Blanks(78) + "M")}},
      {"a code without a sample value",
       Format(1, {{1, {1, 1, 8}}, {2, {1, 1, 255}}}),
       {Line79("")}},
      {"no check length", Format(0, {{1, {1, 1, 1}}}), {}},
      {"a negative check length", Format(-3, {{1, {1, 1, 1}}}), {}},
      {"a check length too long to print", Format(256, {{1, {1, 1, 1}}}), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LayOutCheck(c.format, SampleValues()), c.lines) << c.what;
  }
  std::vector<std::string> longest = LayOutCheck(Format(255, {{1, {255, 1, 1}}}), SampleValues());
  ASSERT_EQ(longest.size(), 255u);
  EXPECT_EQ(longest.back(), Line79("307"));
}

TEST(CheckLayoutTest, AnEntrysOwnValues) {
  CheckValues v;
  v.values = {"1201", "01/03/27", "CITY POWER", "48.75", "3100", "JANUARY", "  2001"};
  v.typed_amount = "FORTY-EIGHT AND 75/100";
  const std::vector<std::string> lines = LayOutCheck(
      Format(2,
             {{1, {1, 70, 1}}, {2, {1, 50, 2}}, {3, {2, 1, 3}}, {4, {2, 70, 4}}, {8, {1, 1, 0}}}),
      v);
  EXPECT_EQ(lines, (std::vector<std::string>{Line79("FORTY-EIGHT AND 75/100" + Blanks(27) +
                                                    "01/03/27" + Blanks(12) + "1201"),
                                             Line79("CITY POWER" + Blanks(59) + "48.75")}));
}

}  // namespace
}  // namespace checkbook
