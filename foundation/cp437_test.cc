/*
 * Checks the code page 437 translations against known byte and code point pairs, then by round
 * trips over all 256 byte values. The decoder is tested through a helper that feeds it a string
 * byte by byte and collects what it gives, so refused input shows up as characters left out. The
 * whole-string translation is tested for the exact bytes it reports as bad.
 */
#include "foundation/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace checkbook {
namespace {

TEST(Cp437Test, BytesOfTheMenusAndReports) {
  struct Case {
    unsigned char byte;
    char32_t code_point;
    const char* utf8;
  } cases[] = {
      {0x80, 0x00C7, "\xC3\x87"},      // first of the upper half
      {0x8C, 0x00EE, "\xC3\xAE"},      // also the printer's page eject
      {0x9E, 0x20A7, "\xE2\x82\xA7"},  // peseta sign
      {0xBA, 0x2551, "\xE2\x95\x91"},  // the menu frame: vertical
      {0xBB, 0x2557, "\xE2\x95\x97"}, {0xBC, 0x255D, "\xE2\x95\x9D"},
      {0xC8, 0x255A, "\xE2\x95\x9A"}, {0xC9, 0x2554, "\xE2\x95\x94"},
      {0xCD, 0x2550, "\xE2\x95\x90"},  // horizontal
      {0xDB, 0x2588, "\xE2\x96\x88"}, {0xE1, 0x00DF, "\xC3\x9F"},
      {0xF9, 0x2219, "\xE2\x88\x99"}, {0xFA, 0x00B7, "\xC2\xB7"},
      {0xFF, 0x00A0, "\xC2\xA0"},  // last: no-break space
  };
  for (const Case& c : cases) {
    // The byte is widened to int so that a failure prints its number and not a raw character.
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.code_point) << "byte " << int{c.byte};
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8)
        << "byte " << int{c.byte};
  }
}

TEST(Cp437Test, UpperHalfIsPrintableAndHasNoDuplicates) {
  std::set<char32_t> seen;
  for (int b = 128; b < 256; ++b) {
    char32_t cp = Cp437ToUnicode(static_cast<unsigned char>(b));
    // The bound lies above 0x9F, the last C1 control, and the lowest entry, the no-break space,
    // meets it exactly.
    EXPECT_GE(cp, char32_t{0xA0}) << "byte " << b;  // no ASCII, no C1 control
    EXPECT_TRUE(seen.insert(cp).second) << "byte " << b;
  }
}

TEST(Cp437Test, ControlsAndAnsiSequencesPassUnchanged) {
  std::string ascii;
  for (int b = 0; b < 128; ++b) ascii.push_back(static_cast<char>(b));
  EXPECT_EQ(Cp437ToUtf8(ascii), ascii);
  EXPECT_EQ(Cp437ToUtf8("\x1b[0;7m\xC9\xCD\xBB\x1b[0m\r\n"),
            "\x1b[0;7m\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\x1b[0m\r\n");
  // The explicit length keeps the zero byte inside the string; a plain literal would end at it.
  EXPECT_EQ(Cp437ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Cp437Test, Utf8LengthBoundaries) {
  // The last code point of each UTF-8 length and the first of the next, such as 7FF in two bytes
  // and 800 in three.
  struct Case {
    char32_t code_point;
    const char* utf8;
  } cases[] = {
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    // Text already there shows that the function appends and does not replace.
    std::string out = "x";
    AppendUtf8(c.code_point, &out);
    EXPECT_EQ(out, std::string("x") + c.utf8) << "U+" << std::hex << uint32_t{c.code_point};
  }
}

TEST(Cp437Test, EveryCharacterOfTheCodePageGoesBackToItsByte) {
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<unsigned char>(b))), b) << "byte " << b;
  }
  // The first four lie between 0x80 and 0xFF, where a code point must not be taken for the byte of
  // the same value.
  for (char32_t lacking : {0x80u, 0x9Fu, 0xA4u, 0xC0u, 0x20ACu, 0x263Au, 0x1F600u}) {
    EXPECT_EQ(UnicodeToCp437(lacking), -1) << "U+" << std::hex << uint32_t{lacking};
  }
}

// Bytes as a UTF-8 terminal sends them, and the bytes the suite takes.
std::string Typed(std::string_view bytes) {
  // A new decoder for each call, so an unfinished sequence can't leak from one case into the next.
  Utf8KeyDecoder d;
  std::string out;
  for (char c : bytes) {
    int b = d.Feed(static_cast<unsigned char>(c));
    if (b >= 0) out.push_back(static_cast<char>(b));
  }
  return out;
}

TEST(Utf8KeyDecoderTest, CharactersOfTheCodePageAreItsBytesOthersAreRefused) {
  // Some literals are split because a hex escape takes in every hex digit that follows: "\xAC"
  // joined to "b" would be read as one escape. The trailing letters show that the decoder recovers
  // after a refusal. Of the overlong forms, E0 80 A9 yields 0x29, below the 0x800 that three bytes
  // must reach; the surrogate ED A0 80 yields 0xD800.
  struct Case {
    const char* what;
    std::string typed, taken;
  } cases[] = {
      {"ASCII, controls and escape sequences", "aZ9 \r\x1b[A\x7f", "aZ9 \r\x1b[A\x7f"},
      {"e acute", "caf\xC3\xA9", "caf\x82"},
      {"capital C cedilla, first of the upper half", "\xC3\x87", "\x80"},
      {"a box line, three bytes", "\xE2\x95\x90", "\xCD"},
      {"no-break space, the last byte", "\xC2\xA0", "\xFF"},
      {"the euro sign, not in the code page",
       "a\xE2\x82\xAC"
       "b",
       "ab"},
      {"a four-byte emoji",
       "a\xF0\x9F\x98\x80"
       "b",
       "ab"},
      {"a lead byte cut short by ASCII",
       "\xC3"
       "A",
       "A"},
      {"a lead byte cut short by another", "\xC3\xC3\xA9", "\x82"},
      {"a continuation byte alone",
       "\x80\xBF"
       "x",
       "x"},
      {"overlong forms",
       "\xC0\x80\xC1\xBF\xE0\x80\xA9"
       "x",
       "x"},
      {"a surrogate",
       "\xED\xA0\x80"
       "x",
       "x"},
      {"bytes no UTF-8 has",
       "\xFE\xFF"
       "x",
       "x"},
      {"a cp437 byte sent raw",
       "\x82"
       "x",
       "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Typed(c.typed), c.taken) << c.what;
}

TEST(Cp437Test, Utf8BackToEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string back, bad;
  // Stops the test on failure, since `back` would then be incomplete, and prints the character
  // refused.
  ASSERT_TRUE(Utf8ToCp437(Cp437ToUtf8(all), &back, &bad)) << bad;
  EXPECT_EQ(back, all);
}

TEST(Cp437Test, Utf8WithoutAByteIsRefused) {
  // The cases reach the different ways out: a complete character without a byte, a sequence still
  // pending at the end of the text, and an overlong form (C1 81 yields 0x41, below 0x80). The "!"
  // after the emoji must not appear in `bad`.
  struct Case {
    const char* utf8;
    const char* bad;
  } cases[] = {
      {"CAF\xE2\x82\xAC", "\xE2\x82\xAC"},  // the euro sign has no byte
      {"A\xC3", "\xC3"},                    // cut short
      {"\xC1\x81", "\xC1\x81"},             // overlong A
      {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    std::string out, bad;
    EXPECT_FALSE(Utf8ToCp437(c.utf8, &out, &bad)) << c.utf8;
    EXPECT_EQ(bad, c.bad) << c.utf8;
  }
}

}  // namespace
}  // namespace checkbook
