/*
 * Builds and takes apart the text the program stores and shows: blank-filled fields, account and
 * file names, typed numbers, MMDDYY dates and screen lines. Field does the cutting and filling for
 * PutField, AccountName, NoCurrentAccount and ShowDate, so these can count on a fixed width
 * whatever length they are given. No state is kept between calls; PutField and MaskControls change
 * the caller's string in place, the others return new values.
 */
#include "foundation/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace checkbook {

std::string Field(std::string_view value, size_t width) {
  std::string s(value.substr(0, std::min(value.size(), width)));
  s.resize(width, ' ');
  return s;
}

void PutField(std::string* record, size_t offset, size_t width, std::string_view value) {
  // The record keeps its length only while offset + width lies within it: a field running past the
  // end makes it grow, and an offset beyond its size throws std::out_of_range.
  record->replace(offset, width, Field(value, width));
}

std::string AccountName(std::string_view current_account) {
  std::string name = Field(current_account, 7);
  size_t blank = name.find(' ');
  if (blank == std::string::npos || blank == 0) return name;
  return name.substr(0, blank);
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool NoCurrentAccount(std::string_view current_account) {
  return Field(current_account, 7) == std::string(7, ' ');
}

std::string AccountFileName(std::string_view drive, char prefix, std::string_view account,
                            std::string_view extension) {
  std::string name(drive);
  name += ':';
  name += prefix;
  name += account;
  name += extension;
  return name;
}

double NumericValue(std::string_view answer) {
  size_t i = 0;
  auto skip_blanks = [&] {
    while (i < answer.size() && answer[i] == ' ') ++i;
  };
  skip_blanks();
  bool negative = false;
  if (i < answer.size() && (answer[i] == '-' || answer[i] == '+')) {
    negative = answer[i++] == '-';
  }
  double value = 0, scale = 0;  // scale 0 until the point is met
  for (; i < answer.size(); ++i) {
    char c = answer[i];
    // Blanks between digits, or after the sign, do not end the number: "1 2" gives 12 and "- 3"
    // gives -3.
    if (c == ' ') continue;
    // A second point finds scale already set, falls through to the digit test and ends the number.
    if (c == '.' && scale == 0) {
      scale = 1;
      continue;
    }
    if (c < '0' || c > '9') break;
    if (scale == 0) {
      value = value * 10 + (c - '0');
    } else {
      // For "7.25" scale becomes 0.1 and adds 0.2, then 0.01 and adds 0.05.
      scale /= 10;
      value += (c - '0') * scale;
    }
  }
  return negative ? -value : value;
}

bool IsDate(std::string_view d) {
  if (d.size() != 6) return false;
  for (char c : d) {
    if (c < '0' || c > '9') return false;
  }
  int month = (d[0] - '0') * 10 + (d[1] - '0');
  int day = (d[2] - '0') * 10 + (d[3] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string ShowDate(std::string_view d) {
  std::string s = Field(d, 6);
  return s.substr(0, 2) + "/" + s.substr(2, 2) + "/" + s.substr(4, 2);
}

std::vector<std::string> FitLines(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  // With a width of 0 the loop below would remove nothing from the text and never end.
  if (width == 0) width = 1;
  while (text.size() > width) {
    // The search starts at index `width`, one past the line, so a blank right after a full line
    // counts: "one two three" in 7 breaks at index 7.
    size_t cut = text.rfind(' ', width);
    // Breaking at a blank in first place would give an empty line, so it is treated like a word
    // without blanks.
    if (cut == std::string_view::npos || cut == 0) {
      lines.emplace_back(text.substr(0, width));
      text.remove_prefix(width);
      continue;
    }
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut + 1);
  }
  lines.emplace_back(text);
  return lines;
}

void MaskControls(std::string* text, char with) {
  // Eight bytes at a time, for texts that most often hold none: a byte below
  // 32 is one without any of the bits 0xE0, 127 one equal to 0x7F, and a
  // word tells whether any of its bytes is zero.
  constexpr uint64_t kOnes = 0x0101010101010101, kHighs = kOnes * 0x80;
  constexpr uint64_t kTops = kOnes * 0xE0, kDeletes = kOnes * 0x7F;
  // Subtracting 1 turns on the high bit of a zero byte, and ~v drops bytes that had it on before.
  // A borrow can mark a wrong byte only above a real zero, so the yes or no holds even if the
  // place does not.
  auto any_zero = [&](uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
  char* const p = text->data();
  const size_t n = text->size();
  for (size_t i = 0; i < n; i += 8) {
    // The last group may be shorter than 8 bytes; it goes straight to the byte loop, so memcpy
    // never reads past the text.
    if (i + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      if (!any_zero(w & kTops) && !any_zero(w ^ kDeletes)) continue;
    }
    for (size_t j = i; j < n && j < i + 8; ++j) {
      if (IsControl(p[j])) p[j] = with;
    }
  }
}

std::string Printable(std::string_view text, char with) {
  std::string out(text);
  MaskControls(&out, with);
  return out;
}

}  // namespace checkbook
