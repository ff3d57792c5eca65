// The edit-pattern formatter: every number shown in a fixed layout, on the
// screen or the printer, goes through it so that all programs agree.
//
// A pattern is literal characters and numeric fields. A field is, left to
// right: an optional "$$", one or more "#", and optionally a "." followed by
// zero or more "#". Its width is the number of pattern characters it spans.
// Anything else, blanks included, is copied as it stands ("$" alone, or a "."
// not preceded by "#", is a literal).
//
// A value goes into a field of width w with d decimals ("#" after the point)
// like this: rounded to d decimals, halves away from zero; written without
// leading zeros but with a single "0" for an integer part of 0, then the point
// and exactly d decimals when the field has a point; a "$" right before the
// first digit for a "$$" field; a "-" before that when the rounded value is
// not zero; padded on the left with blanks to w. A result longer than w is
// written in full behind a "%", and the rest of the line moves right.
//
// The decimal value decides the rounding, not its binary form: a value is
// first taken to 15 significant digits, so the double nearest 2.675 shows as
// 2.68 in "#.##". A negative value that rounds to zero shows no minus sign
// (-0.001 in "$$#####.##" gives "     $0.00"). Values are exact up to about
// 1e15; larger ones show their 15 significant digits followed by zeros (and
// so overflow any field of the suite). A NaN or an infinity renders as "%?".
#ifndef CHECKBOOK_FOUNDATION_EDIT_PATTERN_H_
#define CHECKBOOK_FOUNDATION_EDIT_PATTERN_H_

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace checkbook {

// The text of `pattern` with the values placed in its fields in order. Never
// fails. Each field takes the next value; when there are fewer values than
// fields, the remaining fields render 0; extra values are ignored. Integers
// are passed as doubles (they are exact); an int variable inside the braces
// needs a static_cast<double>.
std::string FormatEditPattern(std::string_view pattern, std::initializer_list<double> values);
std::string FormatEditPattern(std::string_view pattern, const std::vector<double>& values);

// The same text for integer values (counters and record numbers), without the
// decimal rounding that amounts need.
std::string FormatEditPatternIntegers(std::string_view pattern, std::initializer_list<int> values);

// A pattern taken apart once, for integers shown over and over (a counter).
class IntegerEditPattern {
 public:
  explicit IntegerEditPattern(std::string_view pattern);

  const std::string& pattern() const { return pattern_; }
  // The text FormatEditPatternIntegers gives, into `*out`.
  void Format(std::span<const int> values, std::string* out) const;
  // Whether no value overflows its field, so that the text is exactly as long
  // as the pattern; cheaper than making the text.
  bool Fits(std::span<const int> values) const;

 private:
  struct Field {
    size_t offset = 0, width = 0;
    bool dollar = false, point = false;
    size_t decimals = 0;
  };

  std::string pattern_;
  std::vector<Field> fields_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_EDIT_PATTERN_H_
