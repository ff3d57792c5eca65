// Code page 437, the character set of the suite's screens and files.
#ifndef CHECKBOOK_FOUNDATION_CP437_H_
#define CHECKBOOK_FOUNDATION_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace checkbook {

// The Unicode code point of a byte 128-255; bytes below 128 are ASCII.
char32_t Cp437ToUnicode(unsigned char byte);

// Appends the UTF-8 form of a code point.
void AppendUtf8(char32_t cp, std::string* out);

// Translates bytes 128-255 to UTF-8; bytes below 128 (controls and ANSI
// sequences among them) pass unchanged.
std::string Cp437ToUtf8(std::string_view bytes);

// The byte of code page 437 that shows a code point: itself below 128, 128
// to 255 for the characters of the upper half; -1 for one it lacks.
int UnicodeToCp437(char32_t cp);

// Keys typed on a UTF-8 terminal (or piped in UTF-8), taken one byte at a
// time as the code page 437 bytes the suite stores: ASCII as it is, a
// character of the upper half as its byte (é, C3 A9, as 130). A character
// the code page lacks, and bytes that are no UTF-8, give nothing.
class Utf8KeyDecoder {
 public:
  // The byte a complete character gives, or -1 (more to come, or refused).
  int Feed(unsigned char byte);
  // A character begun and not complete.
  bool pending() const { return missing_ > 0; }

 private:
  char32_t cp_ = 0;
  int missing_ = 0;        // continuation bytes still to come
  char32_t smallest_ = 0;  // the least code point of the sequence's length
};

// The reverse, for text that comes from outside (a CSV file, a bank's
// download): false, with `*bad` the first character (as UTF-8) that code page
// 437 has no byte for or that is not UTF-8 at all.
bool Utf8ToCp437(std::string_view utf8, std::string* bytes, std::string* bad);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_CP437_H_
