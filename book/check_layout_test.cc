/*
 * Checks the layout character by character against whole expected lines, and the values of entries
 * against the test register. Format builds a printing format from a few items, and LayOutCheck
 * lays out sample, hand-made or all-X values with it, plain or filled. The last tests build small
 * registers in memory, with splits made by MakeSplit, and read them through EntryCheckValues.
 */
#include "book/check_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "book/entry_rules.h"
#include "book/store_testing.h"

namespace checkbook {
namespace {

using Item = CheckFormatRecord::Item;

// A line of the check: `text` and blanks to 79 columns.
std::string Line79(const std::string& text) { return text + std::string(79 - text.size(), ' '); }
std::string Blanks(size_t n) { return std::string(n, ' '); }

// Each item is given as its line, column and code. The record starts as zero bytes, so an item
// left out of the list prints nothing.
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
    // In the overlap case the words go down first, ESTIMATED TAX covers columns 5 to 17, and
    // 125.10 then covers 5 to 10, which leaves TED TAX showing before the rest of the words. In
    // the cut case the words start at column 60, so 20 of their 34 characters fit.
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
  // 255 is the greatest length that is laid out; 256, above, gives no lines. The size is asserted
  // before the last line is read, since back() on an empty vector is undefined.
  std::vector<std::string> longest = LayOutCheck(Format(255, {{1, {255, 1, 1}}}), SampleValues());
  ASSERT_EQ(longest.size(), 255u);
  EXPECT_EQ(longest.back(), Line79("307"));
}

TEST(CheckLayoutTest, AnEntrysOwnValues) {
  CheckValues v;
  // Values are laid out as given, without trimming. No item of this format has code 7, so the
  // account and its leading blanks do not show.
  v.values = {"1201", "01/03/27", "CITY POWER", "48.75", "3100", "JANUARY", "  2001"};
  v.typed_amount = "FORTY-EIGHT AND 75/100";
  const std::vector<std::string> lines = LayOutCheck(
      Format(2,
             {{1, {1, 70, 1}}, {2, {1, 50, 2}}, {3, {2, 1, 3}}, {4, {2, 70, 4}}, {8, {1, 1, 0}}}),
      v);
  // The words fill columns 1 to 22, so 27 blanks lead to the date at column 50; the date ends at
  // 57, and 12 blanks lead to the number at 70.
  EXPECT_EQ(lines, (std::vector<std::string>{Line79("FORTY-EIGHT AND 75/100" + Blanks(27) +
                                                    "01/03/27" + Blanks(12) + "1201"),
                                             Line79("CITY POWER" + Blanks(59) + "48.75")}));
}

// The amount in figures (code 4) and in words (item 8) filled to the end of
// their room; nothing else is.
TEST(CheckLayoutTest, FillsTheAmountsToTheEndOfTheirRoom) {
  const std::string amount = kSampleTypedAmount;
  struct Case {
    const char* what;
    CheckFormatRecord format;
    // The amount at column 60 ends at 65 and takes 14 asterisks. At column 1 with an item at
    // column 20 its room ends at 19, so it takes 13; the item at column 30 has code 0 and ends
    // nothing. Where two items share column 70, 125.10 is filled to column 79 first and 307 then
    // replaces its first three characters.
    std::vector<std::string> lines;
  } cases[] = {
      {"to column 79, the payee left alone",
       Format(2, {{1, {1, 10, 3}}, {2, {1, 60, 4}}, {8, {2, 5, 0}}}),
       {Line79(Blanks(9) + "UNCLE SAM" + Blanks(41) + "125.10" + std::string(14, '*')),
        Blanks(4) + amount + std::string(79 - 4 - amount.size(), '*')}},
      {"to the column before the next item on the line",
       Format(1, {{1, {1, 1, 4}}, {2, {1, 20, 1}}, {3, {1, 30, 0}}}),
       {Line79("125.10" + std::string(13, '*') + "307")}},
      {"the words up to the amount in figures, and that to the end",
       Format(1, {{4, {1, 50, 4}}, {8, {1, 1, 0}}}),
       {amount + std::string(49 - amount.size(), '*') + "125.10" + std::string(24, '*')}},
      {"an item at the same column is no room's end; the later one wins",
       Format(1, {{1, {1, 70, 4}}, {2, {1, 70, 1}}}),
       {Line79(Blanks(69) + "307.10****")}},
      {"a value longer than its room is not cut: the next item overwrites it",
       Format(1, {{8, {1, 1, 0}}, {2, {1, 20, 1}}}),
       {Line79(amount.substr(0, 19) + "307" + amount.substr(22))}},
      {"an item outside the check ends no room",
       Format(1, {{1, {1, 70, 4}}, {2, {2, 75, 1}}, {3, {1, 0, 1}}}),
       {Line79(Blanks(69) + "125.10****")}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LayOutCheck(c.format, SampleValues(), true), c.lines) << c.what;
  }
  // The sample check of KELBRIN is never filled.
  EXPECT_EQ(LayOutCheck(cases[0].format, SampleValues()),
            (std::vector<std::string>{Line79(Blanks(9) + "UNCLE SAM" + Blanks(41) + "125.10"),
                                      Line79(Blanks(4) + amount)}));
}

TEST(CheckLayoutTest, TheTestCheckShowsEachFieldsRoom) {
  const CheckFormatRecord format = Format(3, {{1, {1, 70, 1}},
                                              {2, {1, 1, 2}},
                                              {3, {2, 1, 3}},
                                              {4, {2, 60, 4}},
                                              {5, {3, 1, 5}},
                                              {6, {3, 10, 6}},
                                              {7, {3, 60, 7}},
                                              {8, {1, 20, 0}}});
  // The words run from column 20 to 79, and the number printed over them at column 70 is X's too,
  // so the first line is unbroken from column 20 on. The amount takes 9 columns, 60 to 68.
  EXPECT_EQ(LayOutCheck(format, TestCheckValues()),
            (std::vector<std::string>{
                "XXXXXXXX" + Blanks(11) + std::string(50, 'X') + "XXXXX" + std::string(5, 'X'),
                Line79(std::string(20, 'X') + Blanks(39) + std::string(9, 'X')),
                Line79("XXXX" + Blanks(5) + std::string(30, 'X') + Blanks(20) + "XXXXXX")}));
}

TEST(CheckLayoutTest, TheAlignmentPageNumbersLinesAndColumns) {
  const std::vector<std::string> lines = AlignmentLines(12);
  ASSERT_EQ(lines.size(), 12u);
  // The line number hides the rule's first three columns, so the dot after it is column 4 and the
  // plus sign column 5.
  EXPECT_EQ(lines[0],
            "  1.+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....");
  EXPECT_EQ(lines[11].substr(0, 12), " 12.+....1..");
  EXPECT_EQ(AlignmentLines(255).back().substr(0, 4), "255.");
  for (int length : {0, -1, 256}) EXPECT_TRUE(AlignmentLines(length).empty()) << length;
}

// An entry's values as the what-to-print codes name them, from the test
// register and a split check.
TEST(CheckLayoutTest, AnEntrysValuesFromTheRegister) {
  // The first entry pushed is record 2, since record 1 of a check file is its header. The odd
  // entry is therefore record 3 and the three parts of the split are records 4 to 6, the numbers
  // used in the spans below.
  AccountRecords records;
  records.entries.push_back(RegisterEntries()[0].Record());
  CheckEntry odd = RegisterEntries()[11].Record();  // check 106, DR. MORGAN
  // The tab must come out as a blank, and the leading blanks of the account set next must go.
  odd.set_payee("DR.\tMORGAN");
  odd.set_account("  2001");
  records.entries.push_back(odd);
  std::vector<CheckEntry> split;
  ASSERT_TRUE(
      MakeSplit(RegisterEntries()[3].Record(),
                {{'C', "2000", EntryAmount(RegisterEntries()[3].Record()).ToMbf(), "FOOD"},
                 {'C', "8000", EntryAmount(RegisterEntries()[4].Record()).ToMbf(), "GIFT"},
                 {'D', "8000", EntryAmount(RegisterEntries()[13].Record()).ToMbf(), "BACK"}},
                &split)
          .ok());
  records.entries.insert(records.entries.end(), split.begin(), split.end());

  CheckValues v;
  ASSERT_TRUE(EntryCheckValues(records, {3, 3}, &v).ok());
  EXPECT_EQ(v.values, (std::array<std::string, kCodes>{"106", "06/25/87", "DR. MORGAN", "85.00",
                                                       "5000", "CHECK-UP", "2001"}));
  EXPECT_EQ(v.typed_amount, "EIGHTY-FIVE AND 00/100");
  // 62.40 + 48.75 - 1450.00 takes money in: no check pays that.
  Status s = EntryCheckValues(records, {4, 6}, &v);
  // The sum is -1338.85. The message takes the check number from the split's first record and the
  // record number from the start of the span.
  EXPECT_EQ(s.message(), "CHECK 102 (RECORD 4): ITS PARTS COME TO MONEY IN, WHICH NO CHECK PAYS.");
}

TEST(CheckLayoutTest, ASplitCheckPrintsItsTotal) {
  AccountRecords records;
  records.entries.push_back(RegisterEntries()[0].Record());
  std::vector<CheckEntry> split;
  // The head's own amount, 62.40, becomes the first part; with 48.75 from the next register entry
  // the check comes to 111.15.
  const CheckEntry head = RegisterEntries()[3].Record();  // check 102, CORNER MARKET
  ASSERT_TRUE(MakeSplit(head,
                        {{'C', "2000", EntryAmount(head).ToMbf(), "GROCERIES"},
                         {'C', "3000", EntryAmount(RegisterEntries()[4].Record()).ToMbf(), "SOAP"}},
                        &split)
                  .ok());
  records.entries.insert(records.entries.end(), split.begin(), split.end());
  CheckValues v;
  // The ledger code and description come from the first part alone, so 3000 and SOAP appear
  // nowhere in the values.
  ASSERT_TRUE(EntryCheckValues(records, {3, 4}, &v).ok());
  EXPECT_EQ(v.values, (std::array<std::string, kCodes>{"102", "06/05/87", "CORNER MARKET", "111.15",
                                                       "2000", "GROCERIES", ""}));
  EXPECT_EQ(v.typed_amount, "ONE HUNDRED ELEVEN AND 15/100");
}

TEST(CheckLayoutTest, AnAmountNoCheckWritesIsRefused) {
  AccountRecords records;
  records.entries.push_back(RegisterEntries()[0].Record());
  CheckEntry big = RegisterEntries()[2].Record();
  Amount million;
  // One million is one cent above the largest amount that a check writes in words.
  ASSERT_TRUE(Amount::FromDecimal("1000000", &million).ok());
  SetAmountBytes(&big, million.ToMbf());
  records.entries.push_back(big);
  CheckValues v;
  EXPECT_EQ(EntryCheckValues(records, {3, 3}, &v).message(),
            "CHECK 101 (RECORD 3): $1000000.00 IS MORE THAN A CHECK WRITES IN WORDS ($999999.99).");
}

}  // namespace
}  // namespace checkbook
