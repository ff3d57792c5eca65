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

// The reverse, for text that comes from outside (a CSV file, a bank's
// download): false, with `*bad` the first character (as UTF-8) that code page
// 437 has no byte for or that is not UTF-8 at all.
bool Utf8ToCp437(std::string_view utf8, std::string* bytes, std::string* bad);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_CP437_H_
