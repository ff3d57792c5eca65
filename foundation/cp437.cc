/*
 * Converts text between code page 437 and Unicode in both directions, with one table of the upper
 * 128 characters behind both. Going out, bytes become code points and then UTF-8. Coming in, UTF-8
 * is read in two ways: a decoder takes one byte at a time and keeps its state between calls, for
 * keys and for the strict conversion, while a second function looks at a whole character at once,
 * for the two conversions that accept whatever they get. The forgiving conversion to the code page
 * falls back on the letter and symbol tables when a character has no byte.
 */
#include "foundation/cp437.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace checkbook {

namespace {

// Indexed by the byte less 128: 0x82 is entry 2, U+00E9. UnicodeToCp437 searches the same table
// and takes the first match, so a code point entered twice would leave the later byte unreachable.
constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Letters without their accents, as code page 437 bytes, '*' for none: of
// U+00C0 to U+00FF, U+0100 to U+017F and U+1E00 to U+1EFF. A letter the code
// page has is never looked up. The double acute is written as the umlaut, as
// Hungarians do without it.
constexpr char kLatin1Letters[] =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
// U+0141 is entry 0x41 (65), the second character of the third line, 'L'. The hex pairs stand at
// U+0150, U+0151 and at U+0170, U+0171.
constexpr char kExtendedA[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo\x99\x94OoRrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu\x9A\x81UuWwYyYZzZzZzs";
constexpr char kExtendedAdditional[] =
    "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"
    "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"
    "WwWwWwWwWwXxXxYyZzZzZzhtwy****\xE1*AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"
    "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy******";
// sizeof counts the closing zero, hence the + 1. The lengths must match the ranges AppendNearest
// tests, since it indexes with no check of its own.
static_assert(sizeof kLatin1Letters == 64 + 1 && sizeof kExtendedA == 128 + 1 &&
              sizeof kExtendedAdditional == 256 + 1);

// The other characters that have a near one, by code point.
struct Near {
  char32_t code_point;
  // A string, not one byte, because an ellipsis becomes three points.
  const char* bytes;
};
constexpr Near kNear[] = {
    {0x00A6, "|"},    {0x00A9, "C"},    {0x00AE, "R"},    {0x00B3, "3"},    {0x00B4, "'"},
    {0x00B8, ","},    {0x00B9, "1"},    {0x01A0, "O"},    {0x01A1, "o"},    {0x01AF, "U"},
    {0x01B0, "u"},    {0x01CD, "A"},    {0x01CE, "a"},    {0x01CF, "I"},    {0x01D0, "i"},
    {0x01D1, "O"},    {0x01D2, "o"},    {0x01D3, "U"},    {0x01D4, "u"},    {0x01D5, "\x9A"},
    {0x01D6, "\x81"}, {0x01D7, "\x9A"}, {0x01D8, "\x81"}, {0x01D9, "\x9A"}, {0x01DA, "\x81"},
    {0x01DB, "\x9A"}, {0x01DC, "\x81"}, {0x0218, "S"},    {0x0219, "s"},    {0x021A, "T"},
    {0x021B, "t"},    {0x02B9, "'"},    {0x02BA, "\""},   {0x02BB, "'"},    {0x02BC, "'"},
    {0x02C6, "^"},    {0x02C8, "'"},    {0x02DC, "~"},    {0x2010, "-"},    {0x2011, "-"},
    {0x2012, "-"},    {0x2013, "-"},    {0x2014, "-"},    {0x2015, "-"},    {0x2017, "_"},
    {0x2018, "'"},    {0x2019, "'"},    {0x201A, "'"},    {0x201B, "'"},    {0x201C, "\""},
    {0x201D, "\""},   {0x201E, "\""},   {0x201F, "\""},   {0x2022, "\xF9"}, {0x2024, "."},
    {0x2026, "..."},  {0x2030, "%"},    {0x2032, "'"},    {0x2033, "\""},   {0x2035, "'"},
    {0x2039, "<"},    {0x203A, ">"},    {0x2044, "/"},    {0x20A4, "\x9C"}, {0x20AC, "E"},
    {0x2212, "-"},    {0x2215, "/"},    {0x2216, "\\"},   {0x2217, "*"},    {0x2223, "|"},
    {0x223C, "~"},
};
// AppendNearest searches by halves and needs ascending code points; an entry out of place stops
// the build instead of being missed at run time.
static_assert(std::is_sorted(std::begin(kNear), std::end(kNear), [](const Near& a, const Near& b) {
  return a.code_point < b.code_point;
}));

// U+00A0 is not among these: the code page has it, and Utf8ToCp437Nearest turns it into a blank
// itself.
bool IsSpace(char32_t cp) {
  return cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

// Shows nothing on its own: a space, a soft hyphen, a combining accent, a
// joiner or a mark of direction, a variation selector, a byte order mark.
bool IsInvisible(char32_t cp) {
  // Decides how a character is quoted, not whether it is dropped: U+2009 is listed by its number
  // yet still leaves a blank in the text.
  return IsSpace(cp) || cp == 0x00AD || (cp >= 0x0300 && cp <= 0x036F) || cp == 0x180E ||
         (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x206F) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF ||
         (cp >= 0xFFF9 && cp <= 0xFFFB) || (cp >= 0xE0000 && cp <= 0xE007F);
}

// Appends the near character of one code page 437 lacks, if it has one.
void AppendNearest(char32_t cp, std::string* out) {
  // The cast keeps a byte such as 0x99 positive where char is signed; as a negative number it
  // would fail the `near >= 0` test below and be dropped.
  auto letter = [](const char* letters, size_t i) {
    return letters[i] == '*' ? -1 : static_cast<unsigned char>(letters[i]);
  };
  int near = -1;
  if (cp >= 0x00C0 && cp <= 0x00FF) {
    near = letter(kLatin1Letters, cp - 0x00C0);
  } else if (cp >= 0x0100 && cp <= 0x017F) {
    near = letter(kExtendedA, cp - 0x0100);
  } else if (cp >= 0x1E00 && cp <= 0x1EFF) {
    near = letter(kExtendedAdditional, cp - 0x1E00);
  } else if (IsSpace(cp)) {
    near = ' ';
  } else if (cp >= 0xFF01 && cp <= 0xFF5E) {
    // U+FF21 less 0xFEE0 is 0x41, 'A'; the range gives 0x21 to 0x7E.
    near = static_cast<int>(cp - 0xFEE0);  // the fullwidth forms of ASCII
  } else {
    const Near* n = std::lower_bound(std::begin(kNear), std::end(kNear), cp,
                                     [](const Near& a, char32_t c) { return a.code_point < c; });
    // lower_bound stops at the first entry not below cp, which may be another character or the
    // end. This branch writes its own bytes and leaves `near` at -1, so nothing is appended twice.
    if (n != std::end(kNear) && n->code_point == cp) *out += n->bytes;
  }
  if (near >= 0) out->push_back(static_cast<char>(near));
}

bool IsControlCode(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

}  // namespace

char32_t Cp437ToUnicode(unsigned char byte) { return byte < 128 ? byte : kHigh[byte - 128]; }

// Each byte after the first carries six bits: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, so C3 A9. The
// value is not checked; the caller passes a real code point.
void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  // Only a starting size: each upper byte grows to two or three.
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(Cp437ToUnicode(static_cast<unsigned char>(c)), &out);
  return out;
}

int UnicodeToCp437(char32_t cp) {
  if (cp < 128) return static_cast<int>(cp);
  // U+0080 to U+009F are not in the table, so they end at -1 like other characters without a byte.
  for (int b = 0; b < 128; ++b) {
    if (kHigh[b] == cp) return 128 + b;
  }
  return -1;
}

// A result of -1 means either "more to come" or "refused"; pending() asked right after the call
// tells which. C3 leaves cp_ at 3 with one byte missing, then A9 makes it 0xE9, returned as 130.
int Utf8KeyDecoder::Feed(unsigned char byte) {
  if (missing_ > 0 && (byte & 0xC0) == 0x80) {
    cp_ = (cp_ << 6) | (byte & 0x3F);
    if (--missing_ > 0) return -1;
    // An overlong form or a surrogate is no character.
    if (cp_ < smallest_ || (cp_ >= 0xD800 && cp_ <= 0xDFFF)) return -1;
    // A value past U+10FFFF needs no test of its own, as the table holds none that high.
    return UnicodeToCp437(cp_);
  }
  // A sequence cut short is dropped; this byte starts afresh.
  missing_ = 0;
  if (byte < 0x80) return byte;
  if ((byte & 0xE0) == 0xC0) {
    cp_ = byte & 0x1F;
    missing_ = 1;
    smallest_ = 0x80;
  } else if ((byte & 0xF0) == 0xE0) {
    cp_ = byte & 0x0F;
    missing_ = 2;
    smallest_ = 0x800;
  } else if ((byte & 0xF8) == 0xF0) {
    cp_ = byte & 0x07;
    missing_ = 3;
    smallest_ = 0x10000;
  }
  // A lead byte ends here with missing_ set. A stray continuation byte or one from 0xF8 up matched
  // no branch, so missing_ stays 0 and the byte counts as refused.
  return -1;
}

// On failure `*bytes` keeps what was converted before the bad character. `*bad` is written only on
// failure.
bool Utf8ToCp437(std::string_view utf8, std::string* bytes, std::string* bad) {
  bytes->clear();
  Utf8KeyDecoder decoder;
  size_t start = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // Asked before Feed, which would silently drop the unfinished sequence and go on with this
    // byte.
    if (decoder.pending() && (byte & 0xC0) != 0x80) {
      *bad = std::string(utf8.substr(start, i - start));  // cut short
      return false;
    }
    // Moves only between characters, so that `*bad` can quote a refused one from its first byte.
    if (!decoder.pending()) start = i;
    const int b = decoder.Feed(byte);
    if (b >= 0) {
      bytes->push_back(static_cast<char>(b));
    } else if (!decoder.pending()) {
      *bad = std::string(utf8.substr(start, i - start + 1));
      return false;
    }
  }
  // The text ended inside a character, which the loop alone would not notice.
  if (decoder.pending()) {
    *bad = std::string(utf8.substr(start));
    return false;
  }
  return true;
}

size_t DecodeUtf8(std::string_view text, char32_t* cp) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    *cp = lead;
    return 1;
  }
  // ASCII has already returned, so 0 is left for a stray continuation byte or one from 0xF8 up.
  const size_t n = (lead & 0xE0) == 0xC0   ? 2
                   : (lead & 0xF0) == 0xE0 ? 3
                   : (lead & 0xF8) == 0xF0 ? 4
                                           : 0;
  // The length test keeps the loop below from reading past the end of the text.
  if (n == 0 || text.size() < n) return 0;
  // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t c = lead & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  // Indexed by length; entries 0 and 1 are fillers, as n is 2 to 4 here.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *cp = c;
  return n;
}

std::string Utf8ToCp437Nearest(std::string_view utf8, std::vector<std::string>* lacked) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const size_t n = DecodeUtf8(utf8.substr(i), &cp);
    if (n == 0) {
      // A broken sequence is one "?" with its continuation bytes.
      out.push_back('?');
      // The first byte is passed whatever it is, so the loop always moves on.
      ++i;
      while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
      continue;
    }
    i += n;
    const int byte = UnicodeToCp437(cp);
    // The order of these tests matters: C0 controls, DEL and the no-break space have bytes of
    // their own and would be copied as they are if `byte >= 0` were asked first.
    if (IsControlCode(cp)) {
      out.push_back('?');
    } else if (cp == 0x00A0) {
      // The code page's own no-break space would stay in a payee as a blank
      // that is none to a search.
      out.push_back(' ');
    } else if (byte >= 0) {
      out.push_back(static_cast<char>(byte));
    } else {
      AppendNearest(cp, &out);
      // The list is never cleared here, so one list can gather the characters of several calls.
      if (!lacked) continue;
      std::string shown;
      if (IsInvisible(cp)) {
        // "U+", at most six digits and the closing zero take nine bytes.
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
        shown = name;
      } else {
        AppendUtf8(cp, &shown);
      }
      // A plain search keeps the list in order of first appearance.
      if (std::find(lacked->begin(), lacked->end(), shown) == lacked->end()) {
        lacked->push_back(shown);
      }
    }
  }
  return out;
}

std::string Utf8OrCp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t n = DecodeUtf8(text.substr(i), &cp);
    // UTF-8 is tried first; only when it fails is a single byte taken as code page 437, and the
    // next byte gets a fresh try.
    if (n == 0) {
      AppendUtf8(Cp437ToUnicode(static_cast<unsigned char>(text[i])), &out);
      ++i;
    } else {
      out += text.substr(i, n);
      i += n;
    }
  }
  return out;
}

}  // namespace checkbook
