/*
 * Runs the text helpers and the 16-bit integer coding over tables of inputs with their expected
 * results, streaming a value of the row into the message so that a failure can be traced. The
 * masking test adds a sweep of all byte values over many positions, because MaskControls treats
 * full groups of eight bytes and a shorter tail differently.
 */
#include "foundation/text.h"

#include <gtest/gtest.h>

#include "foundation/int16.h"

namespace checkbook {
namespace {

TEST(TextTest, FieldCutsOrFills) {
  EXPECT_EQ(Field("HOME", 7), "HOME   ");
  EXPECT_EQ(Field("TOOLONGNAME", 7), "TOOLONG");
  EXPECT_EQ(Field("", 3), "   ");
  std::string rec(10, 'x');
  // The field covers offsets 2 to 5, so its two filling blanks overwrite old bytes and the record
  // stays ten long.
  PutField(&rec, 2, 4, "ab");
  EXPECT_EQ(rec, "xxab  xxxx");
}

TEST(TextTest, AccountName) {
  struct Case {
    const char* stored;
    const char* name;
  } cases[] = {
      {"HOME   ", "HOME"}, {"SAVINGS", "SAVINGS"}, {" HOME  ", " HOME  "},
      {"A B C  ", "A"},    {"       ", "       "}, {"HOMEX  ", "HOMEX"},
  };
  for (const auto& c : cases) EXPECT_EQ(AccountName(c.stored), c.name) << c.stored;
  EXPECT_TRUE(NoCurrentAccount("       "));
  EXPECT_FALSE(NoCurrentAccount("HOME   "));
}

TEST(TextTest, AccountFileName) {
  EXPECT_EQ(AccountFileName("B", 'C', "HOME", ".TXT"), "B:CHOME.TXT");
  EXPECT_EQ(AccountFileName("b", 'L', "HOME", ".NDX"), "b:LHOME.NDX");
}

// A lone "-" comes back as negative zero, which EXPECT_DOUBLE_EQ takes as equal to 0.
TEST(TextTest, NumericValueOfAnAnswer) {
  struct Case {
    const char* answer;
    double value;
  } cases[] = {
      {"1", 1},       {"1)", 1},      {"X", 0},   {"", 0},           {"7.5 ", 7.5},
      {"ABCD", 0},    {"  2", 2},     {"-3", -3}, {"12.25%", 12.25}, {"2 PRINTER", 2},
      {"PRINTER", 0}, {"1.2.3", 1.2}, {"+4", 4},  {"-", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.answer), c.value) << c.answer;
}

TEST(TextTest, Dates) {
  EXPECT_TRUE(IsDate("070483"));
  EXPECT_FALSE(IsDate("130483"));
  EXPECT_FALSE(IsDate("070083"));
  EXPECT_FALSE(IsDate("07048"));
  EXPECT_FALSE(IsDate("07-483"));
  EXPECT_EQ(ShowDate("070483"), "07/04/83");
}

// In the path row at width 12 the blank at index 10 ends "cannot use"; the path has no blank
// within reach and is cut after 12 characters, and its rest then breaks normally before "now".
TEST(TextTest, FitLinesBreaksAtBlanksAndCutsLongWords) {
  struct Case {
    const char* text;
    size_t width;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 10, {""}},
      {"short", 10, {"short"}},
      {"exactly 10", 10, {"exactly 10"}},
      {"one two three", 7, {"one two", "three"}},
      {"cannot use /a/very/long/path/here now",
       12,
       {"cannot use", "/a/very/long", "/path/here", "now"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {" lead", 3, {" le", "ad"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitLines(c.text, c.width), c.lines) << c.text << " in " << c.width;
  }
}

TEST(Int16Test, LowByteFirstTwosComplement) {
  struct Case {
    int16_t value;
    // Two bytes and the literal's closing NUL.
    const char bytes[3];
  } cases[] = {
      {1, "\x01\x00"},     {256, "\x00\x01"},    {-1, "\xFF\xFF"},
      {32767, "\xFF\x7F"}, {-32768, "\x00\x80"}, {85, "\x55\x00"},
  };
  for (const auto& c : cases) {
    // The filler differs from the expected bytes, so a byte left unwritten shows.
    std::string b(2, '?');
    EncodeInt16(c.value, &b, 0);
    // The length is given because a zero byte, as in 1 or 256, would otherwise end the string
    // early.
    EXPECT_EQ(b, std::string(c.bytes, 2)) << c.value;
    EXPECT_EQ(DecodeInt16(b, 0), c.value);
  }
}

// The one rule for every screen, REGISTER's and the reports' alike, and for
// the data commands' messages with their own mark.
TEST(TextTest, ControlBytesAreMasked) {
  // These are std::string, not const char*, so that a row can hold a NUL byte.
  struct Case {
    std::string field, shown;
  } cases[] = {
      {"PLAIN NAME", "PLAIN NAME"},
      {std::string("A\x1b[2JB", 6), "A [2JB"},
      {std::string("\0\a\b\t\n\r\x7f", 7), "       "},
      {"\x80\xC9\xFF", "\x80\xC9\xFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Printable(c.field), c.shown) << c.shown;
    std::string marked = c.shown;
    for (size_t i = 0; i < marked.size(); ++i) {
      // The mark goes where the input has a control byte, not wherever `shown` has a blank, so the
      // real blank in "PLAIN NAME" must survive.
      if (IsControl(c.field[i])) marked[i] = '?';
    }
    EXPECT_EQ(Printable(c.field, '?'), marked) << c.shown;
  }
  // Every byte, at every place of a text that is looked at eight bytes at a
  // time, among bytes on either side of the control range.
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    // Worked out without IsControl, so an error in that function would show here as well.
    const bool control = b < 32 || b == 127;
    // Places 0 to 18 reach into the third group of eight, and the changing number of "~" at the
    // end puts the byte sometimes in a full group, sometimes in the tail.
    for (size_t at = 0; at < 19; ++at) {
      std::string text = std::string(at, ' ') + "\x7e\x20\x80\xe0" + std::string(at % 5, '~');
      text.insert(at, 1, byte);
      std::string want = text;
      want[at] = control ? ' ' : byte;
      MaskControls(&text);
      // ASSERT ends the test at the first mismatch; 256 bytes at 19 places could otherwise report
      // thousands.
      ASSERT_EQ(text, want) << "byte " << b << " at " << at;
    }
  }
}

}  // namespace
}  // namespace checkbook
