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

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/amount.h"

namespace checkbook {

// The text of `pattern` with the values placed in its fields in order. Never
// fails. Each field takes the next value; when there are fewer values than
// fields, the remaining fields render 0; extra values are ignored. Integers
// are passed as doubles (they are exact); an int variable inside the braces
// needs a static_cast<double>.
std::string FormatEditPattern(std::string_view pattern, std::initializer_list<double> values);
std::string FormatEditPattern(std::string_view pattern, const std::vector<double>& values);

// The same for exact amounts, the form for money: a half at the field's last
// decimal is decided by the amount's exact value, whose decimal expansion is
// finite. Exactly half rounds away from zero, anything below it towards zero.
// As above, a negative amount that rounds to zero shows no minus sign, and
// missing values render 0.
//
// Where the double form gives other text: it rounds the amount to a double
// and that to 15 significant digits (to nearest, ties to even) before it
// rounds to the field's decimals, so
//   - a value at, or within about half a unit of its 15th significant digit
//     of, a half of the field's last decimal may round the other way: the
//     double 2.675 (2.67499999999999982...) is "2.67" here and "2.68" there,
//     1234567890123.125 (exact) in a two-decimal field ends ".13" here and
//     ".12" there, the double below 0.5 is "0" in "####" here and "1" there;
//   - a value with more than 15 significant digits down to the field's last
//     decimal (10^13 or more in a two-decimal field) shows all its digits
//     here, 15 of them and then zeros there (2^55 + 1 is 36028797018963969
//     here, 36028797018964000 there).
// A value with at most 15 significant digits down to the field's last
// decimal that lies more than a unit of its 15th significant digit away from
// every such half renders alike in both. Typed amounts (whole cents, off by
// less than 2^-56 of their size) and the sums of a book's entries (at most
// 32,767 terms) whose running sums stay below 10^9 lie within 0.00025 of whole
// cents, so for them the suite's amount fields show the same in both forms.
std::string FormatEditPattern(std::string_view pattern, std::initializer_list<Amount> values);
std::string FormatEditPattern(std::string_view pattern, const std::vector<Amount>& values);

// FormatEditPattern's text for a pattern and one value, appended to `*out`.
void AppendEditPattern(std::string* out, std::string_view pattern, double value);
void AppendEditPattern(std::string* out, std::string_view pattern, const Amount& value);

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
  // Its first `n` characters (all of it when shorter), made only as far as
  // they go, to `out`; returns how many.
  size_t FormatPrefix(std::span<const int> values, size_t n, char* out) const;
  // The values, one by one, that make those characters alike.
  struct Range {
    int least, most;
  };
  // The same, with `alike[k]` (for each k that `alike` and the values given
  // both have) the values that in place of the k-th make the same characters.
  size_t FormatPrefix(std::span<const int> values, size_t n, char* out,
                      std::span<Range> alike) const;
  // How long the text is, without making it.
  size_t Length(std::span<const int> values) const;
  // Whether no value overflows its field, so that the text is exactly as long
  // as the pattern; cheaper than making the text.
  bool Fits(std::span<const int> values) const;

 private:
  struct Field {
    size_t offset = 0, width = 0;
    bool dollar = false, point = false;
    size_t decimals = 0;
    int64_t least = 0, most = 0;  // the values that fit
  };

  std::string pattern_;
  std::vector<Field> fields_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_EDIT_PATTERN_H_
