/*
 * Translates text between code page 437 bytes and UTF-8 in both directions. Going out, a byte
 * becomes a code point through one table and is then spelled as UTF-8. Coming in, a decoder
 * gathers a code point byte by byte and the same table is searched backwards for its byte. The
 * decoder keeps its state between calls, so one object must be fed one stream, in order.
 */
#include "foundation/cp437.h"

namespace checkbook {

namespace {

// Indexed by the byte minus 128, so the position of an entry is its meaning: 0x9E is entry 30,
// 0x20A7. The entries are distinct, which gives each one a single way back in UnicodeToCp437.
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

}  // namespace

char32_t Cp437ToUnicode(unsigned char byte) { return byte < 128 ? byte : kHigh[byte - 128]; }

// The continuation bytes carry six bits each and the lead byte the rest: U+2551 gives E2 95 91.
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
  // Only a lower bound, since a byte of the upper half grows to two or three.
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(Cp437ToUnicode(static_cast<unsigned char>(c)), &out);
  return out;
}

int UnicodeToCp437(char32_t cp) {
  if (cp < 128) return static_cast<int>(cp);
  for (int b = 0; b < 128; ++b) {
    if (kHigh[b] == cp) return 128 + b;
  }
  return -1;
}

int Utf8KeyDecoder::Feed(unsigned char byte) {
  if (missing_ > 0 && (byte & 0xC0) == 0x80) {
    // C3 A9 leaves 3 from the lead byte, then 3 * 64 + 0x29 = 0xE9, entry 2 of the table, so 130.
    cp_ = (cp_ << 6) | (byte & 0x3F);
    if (--missing_ > 0) return -1;
    // An overlong form or a surrogate is no character.
    if (cp_ < smallest_ || (cp_ >= 0xD800 && cp_ <= 0xDFFF)) return -1;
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
  // Both a good lead byte and a refused byte end here; pending() tells them apart, being true only
  // after the lead byte.
  return -1;
}

bool Utf8ToCp437(std::string_view utf8, std::string* bytes, std::string* bad) {
  // On failure `bytes` keeps what was translated before the bad character.
  bytes->clear();
  Utf8KeyDecoder decoder;
  size_t start = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // This has to come before Feed, which would drop the unfinished sequence silently and start
    // over with this byte.
    if (decoder.pending() && (byte & 0xC0) != 0x80) {
      *bad = std::string(utf8.substr(start, i - start));  // cut short
      return false;
    }
    // Stays on the lead byte while the continuation bytes arrive, so that `*bad` gets the whole
    // character.
    if (!decoder.pending()) start = i;
    const int b = decoder.Feed(byte);
    if (b >= 0) {
      bytes->push_back(static_cast<char>(b));
    } else if (!decoder.pending()) {
      *bad = std::string(utf8.substr(start, i - start + 1));
      return false;
    }
  }
  if (decoder.pending()) {
    *bad = std::string(utf8.substr(start));
    return false;
  }
  return true;
}

}  // namespace checkbook
