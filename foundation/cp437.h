// Code page 437, the character set of the suite's screens and files.
#ifndef CHECKBOOK_FOUNDATION_CP437_H_
#define CHECKBOOK_FOUNDATION_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The code point `text` begins with and its length in bytes; 0 when it begins
// with no whole UTF-8 character (a stray continuation byte, a lead byte cut
// short, an overlong form, a surrogate, past U+10FFFF) or is empty.
size_t DecodeUtf8(std::string_view text, char32_t* cp);

// Text from outside that the files take whatever it holds (a bank's download
// or CSV export), in code page 437: a character the code page lacks becomes
// the nearest one it has (a letter without its accent, or with a like one: Ł
// as L, ő as ö; a typographic quote, dash or space as the plain one; € as E;
// … as "..."), or is dropped when there is none (✓). A no-break space becomes
// a blank. A control character (C0, DEL, C1) and a byte that is no UTF-8
// become "?", as the data commands show them. Each character replaced or
// dropped is added to `*lacked` (may be null) once, as a message can quote
// it: its UTF-8, or "U+200B" for one that shows nothing on its own (a space,
// a joiner, a combining accent).
std::string Utf8ToCp437Nearest(std::string_view utf8, std::vector<std::string>* lacked);

// Text meant as UTF-8 that may quote the book's bytes as the files hold them:
// a byte that begins no UTF-8 character is taken as code page 437. The
// result is UTF-8 whatever the text.
std::string Utf8OrCp437ToUtf8(std::string_view text);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_CP437_H_
