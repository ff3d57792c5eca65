// Text fields, dates, account names and the numeric value of a typed answer.
#ifndef CHECKBOOK_FOUNDATION_TEXT_H_
#define CHECKBOOK_FOUNDATION_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

namespace checkbook {

// A text field of `width`: the value left-aligned, cut or filled with blanks.
std::string Field(std::string_view value, size_t width);

// Puts `value` as a blank-filled field of `width` at `offset` of `record`.
void PutField(std::string* record, size_t offset, size_t width, std::string_view value);

// The 7-character current account cut before its first blank; all seven
// characters when it has no blank or begins with one.
std::string AccountName(std::string_view current_account);

// a to z become A to Z; every other byte stays (as account names are typed).
std::string UpperCase(std::string_view text);

// True when all seven characters are blanks: there is no current account.
bool NoCurrentAccount(std::string_view current_account);

// "B:CHOME.TXT" from drive 'B', prefix 'C', account "HOME", extension ".TXT".
// The drive is used as given (a lower-case letter stays lower case).
std::string AccountFileName(std::string_view drive, char prefix, std::string_view account,
                            std::string_view extension);

// The number at the start of a typed answer, 0 when it does not start with a
// number: blanks are skipped, then an optional sign, digits and one point
// ("1)" gives 1, "7.5 " gives 7.5, "X" gives 0).
double NumericValue(std::string_view answer);

// A valid MMDDYY date: six digits, month 1-12, day 1-31.
bool IsDate(std::string_view mmddyy);

// "MM/DD/YY" from "MMDDYY".
std::string ShowDate(std::string_view mmddyy);

// A control byte: 0 to 31 and 127. Text from files that holds them could
// move the cursor or clear the screen, so no screen gets them as they are.
inline bool IsControl(char c) {
  auto u = static_cast<unsigned char>(c);
  return u < 32 || u == 127;
}
// Every control byte of `text` as `with` (a blank on the screen; the data
// commands show "?").
void MaskControls(std::string* text, char with = ' ');
std::string Printable(std::string_view text, char with = ' ');

// `text` as screen lines of at most `width` characters: each line broken at
// its last blank that leaves it within the width (the blank dropped), a word
// longer than the width (a long path) cut at the width. At least one line.
std::vector<std::string> FitLines(std::string_view text, size_t width);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_TEXT_H_
