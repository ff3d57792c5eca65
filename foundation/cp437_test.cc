/*
 * Checks the code page 437 conversions against fixed tables of cases and by round trips over all
 * 256 bytes. The early tests cover the character table and the UTF-8 writer, which the round trips
 * then rely on. The later ones cover the byte-by-byte decoder, the strict and the forgiving
 * conversions, and text that mixes both encodings. Most tables carry a description or print the
 * failing value, so that a failure names its row. The tests share no state and can run in any
 * order.
 */
#include "foundation/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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
    // The code point and its UTF-8 are checked apart, so a failure shows whether the table or the
    // encoder is wrong.
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.code_point) << "byte " << int{c.byte};
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8)
        << "byte " << int{c.byte};
  }
}

// UnicodeToCp437 relies on this: with a code point entered twice, the later byte could not be
// found again.
TEST(Cp437Test, UpperHalfIsPrintableAndHasNoDuplicates) {
  std::set<char32_t> seen;
  for (int b = 128; b < 256; ++b) {
    char32_t cp = Cp437ToUnicode(static_cast<unsigned char>(b));
    EXPECT_GE(cp, char32_t{0xA0}) << "byte " << b;  // no ASCII, no C1 control
    // insert() reports false in `second` when the code point was already there.
    EXPECT_TRUE(seen.insert(cp).second) << "byte " << b;
  }
}

TEST(Cp437Test, ControlsAndAnsiSequencesPassUnchanged) {
  std::string ascii;
  for (int b = 0; b < 128; ++b) ascii.push_back(static_cast<char>(b));
  EXPECT_EQ(Cp437ToUtf8(ascii), ascii);
  // The frame bytes between the two sequences change while the sequences and the line end do not,
  // so a whole screen can be converted in one call.
  EXPECT_EQ(Cp437ToUtf8("\x1b[0;7m\xC9\xCD\xBB\x1b[0m\r\n"),
            "\x1b[0;7m\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\x1b[0m\r\n");
  // The length is given because a string made from the bare literal would end at the zero byte.
  EXPECT_EQ(Cp437ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

// The last code point of each encoded length stands beside the first of the next: U+007F takes one
// byte and U+0080 two, U+07FF two and U+0800 three, U+FFFF three and U+10000 four.
TEST(Cp437Test, Utf8LengthBoundaries) {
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
    // The text already there must survive, since AppendUtf8 adds to its output and does not
    // replace it.
    std::string out = "x";
    AppendUtf8(c.code_point, &out);
    EXPECT_EQ(out, std::string("x") + c.utf8) << "U+" << std::hex << uint32_t{c.code_point};
  }
}

// The loop starts at 0, so the ASCII half, which is not in the table, is covered too.
TEST(Cp437Test, EveryCharacterOfTheCodePageGoesBackToItsByte) {
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<unsigned char>(b))), b) << "byte " << b;
  }
  // U+0080 and U+009F are the ends of the C1 controls. U+263A is a face that code page 437 screens
  // draw for byte 1, but here byte 1 is the control character, so the face has no byte.
  for (char32_t lacking : {0x80u, 0x9Fu, 0xA4u, 0xC0u, 0x20ACu, 0x263Au, 0x1F600u}) {
    EXPECT_EQ(UnicodeToCp437(lacking), -1) << "U+" << std::hex << uint32_t{lacking};
  }
}

// Bytes as a UTF-8 terminal sends them, and the bytes the suite takes.
std::string Typed(std::string_view bytes) {
  // One decoder serves the whole string, so a sequence begun by one byte is finished by the next.
  // A result of -1 adds nothing, whether more is to come or the character was refused.
  Utf8KeyDecoder d;
  std::string out;
  for (char c : bytes) {
    int b = d.Feed(static_cast<unsigned char>(c));
    if (b >= 0) out.push_back(static_cast<char>(b));
  }
  return out;
}

TEST(Utf8KeyDecoderTest, CharactersOfTheCodePageAreItsBytesOthersAreRefused) {
  // Some literals are split in two because a hex escape takes every hex digit that follows: "\xAC"
  // joined to "b" would be read as one longer escape.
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
  // The letter after each refused sequence must come through, which shows that the decoder
  // recovers at once. In C3 C3 A9 the second C3 drops the first and starts the character that
  // gives 0x82.
  for (const Case& c : cases) EXPECT_EQ(Typed(c.typed), c.taken) << c.what;
}

// Converts all 256 bytes in one string, zero and the controls included, so it also shows that
// neither direction stops at a zero byte.
TEST(Cp437Test, Utf8BackToEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string back, bad;
  // ASSERT, because comparing `back` would say nothing new once the conversion has failed; `bad`
  // then names the character.
  ASSERT_TRUE(Utf8ToCp437(Cp437ToUtf8(all), &back, &bad)) << bad;
  EXPECT_EQ(back, all);
}

// `bad` must hold exactly the refused character: not the "CAF" before the euro sign, nor the "!"
// after the emoji.
TEST(Cp437Test, Utf8WithoutAByteIsRefused) {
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

// Each kind of refusal has a row. F4 90 80 80 decodes to 0x110000, one past the last code point,
// and E2 82 is refused by its length before a second byte is looked at.
TEST(Cp437Test, DecodeUtf8TakesWholeCharactersOnly) {
  struct Case {
    const char* what;
    std::string text;
    size_t length;
    char32_t code_point;
  } cases[] = {
      {"ASCII", "A\xC3", 1, 'A'},
      {"two bytes", "\xC5\x81x", 2, 0x141},
      {"three bytes", "\xE2\x82\xAC", 3, 0x20AC},
      {"four bytes", "\xF0\x9F\x98\x80", 4, 0x1F600},
      {"the last code point", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"empty", "", 0, 0},
      {"a continuation byte alone", "\xA9", 0, 0},
      {"a lead byte cut short by ASCII",
       "\xC3"
       "A",
       0, 0},
      {"a lead byte at the end", "\xE2\x82", 0, 0},
      {"an overlong form", "\xC1\x81", 0, 0},
      {"a surrogate", "\xED\xA0\x80", 0, 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
      {"a byte no UTF-8 has", "\xFF", 0, 0},
  };
  for (const Case& c : cases) {
    char32_t cp = 0;
    EXPECT_EQ(DecodeUtf8(c.text, &cp), c.length) << c.what;
    // The code point is compared only for a whole character; for a length of 0 only the length
    // counts.
    if (c.length) {
      EXPECT_EQ(cp, c.code_point) << c.what;
    }
  }
}

TEST(Cp437Test, ACharacterTheCodePageLacksBecomesTheNearestOrIsDropped) {
  struct Case {
    const char* what;
    const char* utf8;
    std::string bytes;
    // In order of first appearance, each once: the quotes row uses U+201D twice but lists it once,
    // before U+201E. The no-break space is turned into a blank without being listed.
    std::vector<std::string> lacked;
  } cases[] = {
      {"what the code page has stays",
       "Caf\u00e9 \u00c4\u00df \u00bd \u2591",
       "Caf\x82 \x8E\xE1 \xAB \xB0",
       {}},
      {"a letter without its accent",
       "\u0141\u00f3d\u017a \u00c0 \u0218",
       "L\xA2"
       "dz A S",
       {"\u0141", "\u017a", "\u00c0", "\u0218"}},
      {"a double acute as the umlaut",
       "\u0150\u0151\u0170\u0171",
       "\x99\x94\x9A\x81",
       {"\u0150", "\u0151", "\u0170", "\u0171"}},
      {"Vietnamese",
       "PH\u1edc \u0111\u1eb7c bi\u1ec7t",
       "PHO dac biet",
       {"\u1edc", "\u0111", "\u1eb7", "\u1ec7"}},
      {"typographic quotes",
       "\u2018a\u2019 \u201cb\u201d \u201ec\u201d",
       "'a' \"b\" \"c\"",
       {"\u2018", "\u2019", "\u201c", "\u201d", "\u201e"}},
      {"dashes and the minus sign",
       "1\u20132 \u2014 \u22123",
       "1-2 - -3",
       {"\u2013", "\u2014", "\u2212"}},
      {"spaces; the no-break space the code page has",
       "a\u2009b\u3000c\u00a0d",
       "a b c d",
       {"U+2009", "U+3000"}},
      {"an ellipsis, three points", "WAIT\u2026", "WAIT...", {"\u2026"}},
      {"the euro sign and fullwidth forms",
       "\u20ac5 \uff21\uff0a",
       "E5 A*",
       {"\u20ac", "\uff21", "\uff0a"}},
      {"dropped: no near one",
       "OK\u2713 \u263a\U0001F600 \u0416",
       "OK  ",
       {"\u2713", "\u263a", "\U0001F600", "\u0416"}},
      {"dropped and shown by name: invisible",
       "a\u200bb\u00adc\ufeffe\u0301",
       "abce",
       {"U+200B", "U+00AD", "U+FEFF", "U+0301"}},
      {"each character listed once", "\u0141\u0142\u0141\u0142", "LlLl", {"\u0141", "\u0142"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lacked;
    EXPECT_EQ(Utf8ToCp437Nearest(c.utf8, &lacked), c.bytes) << c.what;
    EXPECT_EQ(lacked, c.lacked) << c.what;
    // Without a list the text must come out the same; only the reporting is left out.
    EXPECT_EQ(Utf8ToCp437Nearest(c.utf8, nullptr), c.bytes) << c.what;
  }
}

// Only the escape character itself is replaced, so "[2J" stays as harmless plain text. U+0085 and
// U+009B are well-formed UTF-8 here and become "?" as controls, not as broken bytes.
TEST(Cp437Test, ControlsAndBytesThatAreNoUtf8BecomeAQuestionMark) {
  struct Case {
    const char* what;
    std::string utf8;
    std::string bytes;
  } cases[] = {
      {"C0 controls and DEL", "a\tb\nc\x1b[2J\x7f", "a?b?c?[2J?"},
      {"C1 controls, which the code page lacks", "a\u0085b\u009bc", "a?b?c"},
      {"a Windows-1252 byte", "Caf\xE9 X", "Caf? X"},
      {"a sequence cut short, one mark",
       "a\xE2\x82"
       "b",
       "a?b"},
      {"stray continuation bytes, one mark",
       "a\x80\x80\x80"
       "b",
       "a?b"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lacked;
    EXPECT_EQ(Utf8ToCp437Nearest(c.utf8, &lacked), c.bytes) << c.what;
    // A "?" is not reported: the list is for characters replaced by a near one or dropped.
    EXPECT_TRUE(lacked.empty()) << c.what;
  }
}

// E1 announces three bytes but only two are left, so it is taken alone as code page 437's sharp s
// and the X is read afresh. The row with both encodings shows that the choice is made for each
// character, not for the whole text.
TEST(Cp437Test, TextThatQuotesTheBooksBytesBecomesUtf8) {
  struct Case {
    const char* what;
    std::string text;
    std::string utf8;
  } cases[] = {
      {"UTF-8 stays", "CAF\u00c9 \u2713", "CAF\u00c9 \u2713"},
      {"a payee as the files hold it", "CAF\x90 DE L'\x82T\x82", "CAF\u00c9 DE L'\u00e9T\u00e9"},
      {"both in one line", "RECORD 3 (\u00e9): CAF\x82", "RECORD 3 (\u00e9): CAF\u00e9"},
      {"a lead byte cut short", "\xE1X", "\u00dfX"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8OrCp437ToUtf8(c.text), c.utf8) << c.what;
}

}  // namespace
}  // namespace checkbook
