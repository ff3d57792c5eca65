#include "foundation/edit_pattern.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace checkbook {

namespace {

// Enough for any amount of the data files, and few enough that a double
// always carries them: the digits beyond are binary noise.
constexpr int kSignificantDigits = 15;

struct NumericField {
  size_t width = 0;  // 0: no field starts here
  bool dollar = false;
  bool point = false;
  size_t decimals = 0;
};

NumericField FieldAt(std::string_view pattern, size_t pos) {
  NumericField field;
  size_t i = pos;
  if (pattern.substr(i, 3) == "$$#") {
    field.dollar = true;
    i += 2;
  }
  if (i >= pattern.size() || pattern[i] != '#') return NumericField{};
  while (i < pattern.size() && pattern[i] == '#') ++i;
  if (i < pattern.size() && pattern[i] == '.') {
    field.point = true;
    for (++i; i < pattern.size() && pattern[i] == '#'; ++i) ++field.decimals;
  }
  field.width = i - pos;
  return field;
}

// Adds one to a string of decimal digits ("" counts as 0).
void Increment(std::string* digits) {
  for (size_t i = digits->size(); i > 0; --i) {
    char& c = (*digits)[i - 1];
    if (c != '9') {
      ++c;
      return;
    }
    c = '0';
  }
  digits->insert(0, 1, '1');
}

// The digits of `n` without leading zeros ("0" for zero), into `buf` (room
// for 20).
std::string_view Digits(uint64_t n, char* buf) {
  return std::string_view(buf, static_cast<size_t>(std::to_chars(buf, buf + 24, n).ptr - buf));
}

// Where `magnitude` times 10^decimals surely rounds the same through its
// 15-digit decimal as from its exact binary value: a value below 10^7 with
// at most two decimals, whose scaled fraction is not within 2^-19 of a half
// (taking it to 15 digits moves it by at most 5 * 10^-7). Then `*scaled` is
// the rounded number. The common amounts go this way, without a decimal
// text.
bool ScaledFast(double magnitude, size_t decimals, uint64_t* scaled) {
  *scaled = 0;
  if (!(magnitude < 1e7) || decimals > 2) return false;
  const auto bits = std::bit_cast<uint64_t>(magnitude);
  const auto biased = static_cast<int>(bits >> 52 & 0x7ff);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (biased != 0) mantissa |= uint64_t{1} << 52;
  // magnitude = mantissa * 2^-shift, with shift above 28 below 10^7.
  const int shift = 1075 - (biased == 0 ? 1 : biased);
  const uint64_t product = mantissa * (decimals == 0 ? 1 : decimals == 1 ? 10 : 100);
  // Below 2^60 over 2^62 or more: less than a quarter, 0 both ways.
  if (shift >= 62) return true;
  const uint64_t whole = product >> shift;
  const uint64_t rest = product & ((uint64_t{1} << shift) - 1);
  const uint64_t half = uint64_t{1} << (shift - 1);
  const uint64_t margin = uint64_t{1} << (shift - 19);
  if (rest + margin >= half && rest <= half + margin) return false;
  *scaled = whole + (rest > half ? 1 : 0);
  return true;
}

// `magnitude` (finite, not negative) times 10^decimals, rounded half away from
// zero, as digits without leading zeros ("0" for zero). The rounding works on
// the 15-digit decimal, so a stored 2.67499999999999982 counts as 2.675.
std::string ScaledDigits(double magnitude, size_t decimals) {
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                              kSignificantDigits - 1);
  std::string_view text(buf, static_cast<size_t>(result.ptr - buf));  // d.dddde+xx
  size_t e = text.find('e');
  std::string digits(1, text[0]);
  digits.append(text.substr(2, e - 2));
  int exponent = 0;
  std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
  if (text[e + 1] == '-') exponent = -exponent;

  // The digit string holds the value times 10^(14 - exponent).
  long shift = exponent - (kSignificantDigits - 1) + static_cast<long>(decimals);
  if (shift >= 0) {
    digits.append(static_cast<size_t>(shift), '0');
  } else {
    long keep = kSignificantDigits + shift;
    if (keep < 0) return "0";
    bool round_up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (round_up) Increment(&digits);
  }
  size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

// `magnitude` (not negative) times 10^decimals, rounded half away from zero,
// as digits without leading zeros ("0" for zero). The exact decimal expansion
// decides: a half is a 5 at the first dropped place, whatever follows.
std::string ExactScaledDigits(const Amount& magnitude, size_t decimals) {
  const std::string text = magnitude.DecimalText();
  const size_t point = text.find('.');
  std::string digits = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  digits += fraction.substr(0, decimals);
  if (fraction.size() < decimals) digits.append(decimals - fraction.size(), '0');
  if (fraction.size() > decimals && fraction[decimals] >= '5') Increment(&digits);
  const size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

// Appends the field's text for a value that is `negative` (and not 0 when
// rounded) with `digits`, the value times 10^decimals.
void LayOut(const NumericField& field, bool negative, std::string_view digits, std::string* out) {
  // At least one digit before the point.
  const size_t zeros = digits.size() <= field.decimals ? field.decimals + 1 - digits.size() : 0;
  const size_t integer_digits = digits.size() + zeros - field.decimals;
  const size_t length = negative + field.dollar + digits.size() + zeros + field.point;
  // Made in place, then appended in one piece.
  const size_t total = std::max(length + 1, field.width);
  char small[64];
  std::string large;
  char* buf = small;
  if (total > sizeof small) {
    large.resize(total);
    buf = large.data();
  }
  char* to = buf;
  if (length > field.width) {
    *to++ = '%';
  } else {
    for (size_t i = length; i < field.width; ++i) *to++ = ' ';
  }
  if (negative) *to++ = '-';
  if (field.dollar) *to++ = '$';
  const char* d = digits.data();
  if (zeros == 0) {
    for (size_t i = 0; i < integer_digits; ++i) *to++ = *d++;
    if (field.point) *to++ = '.';
  } else {
    // A single 0 before the point, and zeros after it before the digits.
    *to++ = '0';
    if (field.point) *to++ = '.';
    for (size_t i = 1; i < zeros; ++i) *to++ = '0';
  }
  for (const char* end = digits.data() + digits.size(); d < end;) *to++ = *d++;
  out->append(buf, static_cast<size_t>(to - buf));
}

void AppendField(const NumericField& field, double value, std::string* out) {
  if (!std::isfinite(value)) {
    *out += "%?";
    return;
  }
  const double magnitude = std::fabs(value);
  char buf[24];
  uint64_t scaled = 0;
  std::string slow;
  std::string_view digits;
  if (ScaledFast(magnitude, field.decimals, &scaled)) {
    digits = Digits(scaled, buf);
  } else {
    slow = ScaledDigits(magnitude, field.decimals);
    digits = slow;
  }
  // A negative amount that rounds to nothing is shown as a plain zero.
  LayOut(field, value < 0 && digits != "0", digits, out);
}

void AppendField(const NumericField& field, const Amount& value, std::string* out) {
  const Amount magnitude = value.IsNegative() ? -value : value;
  char buf[24];
  uint64_t scaled = 0;
  std::string slow;
  std::string_view digits;
  if (magnitude.ScaledMagnitude(static_cast<int>(field.decimals), &scaled)) {
    digits = Digits(scaled, buf);
  } else {
    slow = ExactScaledDigits(magnitude, field.decimals);
    digits = slow;
  }
  // A negative amount that rounds to nothing is shown as a plain zero.
  LayOut(field, value.IsNegative() && digits != "0", digits, out);
}

// Appends `pattern` with the values placed; a missing value is 0.
template <typename Value>
void Place(std::string_view pattern, std::span<const Value> values, std::string* out) {
  size_t next_value = 0;
  for (size_t pos = 0; pos < pattern.size();) {
    const NumericField field = FieldAt(pattern, pos);
    if (field.width == 0) {
      *out += pattern[pos++];
      continue;
    }
    AppendField(field, next_value < values.size() ? values[next_value] : Value(), out);
    ++next_value;
    pos += field.width;
  }
}

template <typename Value>
std::string Format(std::string_view pattern, std::span<const Value> values) {
  std::string out;
  Place(pattern, values, &out);
  return out;
}

}  // namespace

std::string FormatEditPattern(std::string_view pattern, std::initializer_list<double> values) {
  return Format(pattern, std::span<const double>(values.begin(), values.size()));
}

std::string FormatEditPattern(std::string_view pattern, const std::vector<double>& values) {
  return Format(pattern, std::span<const double>(values));
}

std::string FormatEditPattern(std::string_view pattern, std::initializer_list<Amount> values) {
  return Format(pattern, std::span<const Amount>(values.begin(), values.size()));
}

std::string FormatEditPattern(std::string_view pattern, const std::vector<Amount>& values) {
  return Format(pattern, std::span<const Amount>(values));
}

void AppendEditPattern(std::string* out, std::string_view pattern, double value) {
  Place(pattern, std::span<const double>(&value, 1), out);
}

void AppendEditPattern(std::string* out, std::string_view pattern, const Amount& value) {
  Place(pattern, std::span<const Amount>(&value, 1), out);
}

namespace {

constexpr uint32_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};

// An int's magnitude has at most 10 digits. From its bit width, within one of
// the count, then one look at the powers of ten (zero counts as one digit).
int DecimalDigits(uint32_t magnitude) {
  const uint32_t m = magnitude | 1;
  const int guess = std::bit_width(m) * 1233 >> 12;
  return guess + 1 - (m < kPowersOfTen[guess]);
}

// Writes the `digits` digits of `magnitude` ending just before `end`, two at
// a time.
void PutDigits(uint32_t magnitude, int digits, char* end) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  for (; digits >= 2; digits -= 2) {
    const uint32_t pair = magnitude % 100 * 2;
    magnitude /= 100;
    *--end = kPairs[pair + 1];
    *--end = kPairs[pair];
  }
  if (digits == 1) *--end = static_cast<char>('0' + magnitude);
}

// Writes `n` copies of `c` at `to` a byte at a time (the runs are a few
// bytes long) and returns their end.
char* Put(char* to, size_t n, char c) {
  for (char* end = to + n; to < end;) *to++ = c;
  return to;
}

// An integer has nothing to round: its digits, then as many zeros as the
// field has decimals. The field's text goes to `to`, and the end of it is
// returned. It takes at most the field's width and 15 more.
template <typename Field>
char* PutIntegerField(const Field& field, int value, char* to) {
  const uint32_t magnitude =
      value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  const int digits = DecimalDigits(magnitude);
  const size_t length =
      (value < 0) + field.dollar + static_cast<size_t>(digits) + field.point + field.decimals;
  if (length > field.width) {
    *to++ = '%';
  } else {
    to = Put(to, field.width - length, ' ');
  }
  if (value < 0) *to++ = '-';
  if (field.dollar) *to++ = '$';
  to += digits;
  PutDigits(magnitude, digits, to);
  if (field.point) *to++ = '.';
  return Put(to, field.decimals, '0');
}

// The first `n` characters of that text (all of it when shorter), to `to`;
// returns their end. Of the digits, only those shown are made. `*alike`, when
// given, becomes the values that make the same characters: of the same sign
// and as many digits, so that the text is as long, with the same digits
// shown.
template <typename Field>
char* PutIntegerFieldPrefix(const Field& field, int value, size_t n, char* to,
                            IntegerEditPattern::Range* alike) {
  const uint32_t magnitude =
      value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  const int digits = DecimalDigits(magnitude);
  const size_t length =
      (value < 0) + field.dollar + static_cast<size_t>(digits) + field.point + field.decimals;
  char* const start = to;
  const auto left = [&] { return n - static_cast<size_t>(to - start); };
  if (length > field.width) {
    *to++ = '%';
  } else {
    to = Put(to, std::min(field.width - length, n), ' ');
  }
  if (left() > 0 && value < 0) *to++ = '-';
  if (left() > 0 && field.dollar) *to++ = '$';
  const int shown = static_cast<int>(std::min(static_cast<size_t>(digits), left()));
  to += shown;
  // What one of the last digit shown is worth.
  const uint32_t unit = shown > 0 ? kPowersOfTen[digits - shown] : 0;
  if (shown > 0) PutDigits(magnitude / unit, shown, to);
  if (alike) {
    // The magnitudes first.
    int64_t least = 0, most = 0;
    if (shown > 0) {
      least = int64_t{magnitude / unit} * unit;
      most = least + unit - 1;
    } else {
      least = digits > 1 ? kPowersOfTen[digits - 1] : value < 0 ? 1 : 0;
      most = digits < 10 ? int64_t{kPowersOfTen[digits]} - 1 : int64_t{9999999999};
    }
    if (value < 0) {
      const int64_t low = -most;
      most = -least;
      least = low;
    }
    alike->least = static_cast<int>(std::max<int64_t>(least, std::numeric_limits<int>::min()));
    alike->most = static_cast<int>(std::min<int64_t>(most, std::numeric_limits<int>::max()));
  }
  if (left() > 0 && field.point) *to++ = '.';
  return Put(to, std::min(field.decimals, left()), '0');
}

}  // namespace

IntegerEditPattern::IntegerEditPattern(std::string_view pattern) : pattern_(pattern) {
  for (size_t pos = 0; pos < pattern.size();) {
    NumericField field = FieldAt(pattern, pos);
    if (field.width == 0) {
      ++pos;
      continue;
    }
    Field f{pos, field.width, field.dollar, field.point, field.decimals};
    // The places left for the sign and the digits, and so the values that fit.
    const int64_t room = static_cast<int64_t>(field.width) - field.dollar - field.point -
                         static_cast<int64_t>(std::min(field.decimals, field.width));
    int64_t ten = 1;
    for (int64_t k = 1; k < room && k < 12; ++k) ten *= 10;
    // `ten` is 10^(room - 1): room digits hold below ten * 10, a minus sign
    // and room - 1 digits below ten.
    f.most = room >= 1 ? ten * 10 - 1 : -1;
    f.least = room >= 2 ? -(ten - 1) : 0;
    fields_.push_back(f);
    pos += field.width;
  }
}

void IntegerEditPattern::Format(std::span<const int> values, std::string* out) const {
  // The text is made in place, then kept whole.
  char local[256];
  std::string large;
  char* start = local;
  if (const size_t most = pattern_.size() + 15 * fields_.size(); most > sizeof local) {
    large.resize(most);
    start = large.data();
  }
  char* to = start;
  size_t pos = 0;
  for (size_t k = 0; k < fields_.size(); ++k) {
    const Field& field = fields_[k];
    while (pos < field.offset) *to++ = pattern_[pos++];
    to = PutIntegerField(field, k < values.size() ? values[k] : 0, to);
    pos = field.offset + field.width;
  }
  while (pos < pattern_.size()) *to++ = pattern_[pos++];
  out->assign(start, static_cast<size_t>(to - start));
}

size_t IntegerEditPattern::FormatPrefix(std::span<const int> values, size_t n, char* out) const {
  return FormatPrefix(values, n, out, {});
}

size_t IntegerEditPattern::FormatPrefix(std::span<const int> values, size_t n, char* out,
                                        std::span<Range> alike) const {
  // Values whose fields lie past the characters made make no difference.
  for (size_t k = 0; k < alike.size() && k < values.size(); ++k) {
    alike[k] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  }
  char* to = out;
  size_t room = n;
  size_t pos = 0;
  for (size_t k = 0; k < fields_.size(); ++k) {
    const Field& field = fields_[k];
    const size_t literal = std::min(field.offset - pos, room);
    for (size_t i = 0; i < literal; ++i) *to++ = pattern_[pos + i];
    room -= literal;
    if (room == 0) return n;
    Range* const range = k < alike.size() && k < values.size() ? &alike[k] : nullptr;
    char* const end =
        PutIntegerFieldPrefix(field, k < values.size() ? values[k] : 0, room, to, range);
    room -= static_cast<size_t>(end - to);
    to = end;
    if (room == 0) return n;
    pos = field.offset + field.width;
  }
  for (; pos < pattern_.size() && room > 0; ++pos, --room) *to++ = pattern_[pos];
  return static_cast<size_t>(to - out);
}

size_t IntegerEditPattern::Length(std::span<const int> values) const {
  size_t length = pattern_.size();
  for (size_t k = 0; k < fields_.size(); ++k) {
    const Field& field = fields_[k];
    const int v = k < values.size() ? values[k] : 0;
    if (v >= field.least && v <= field.most) [[likely]]
      continue;
    // The whole value behind a '%' in place of the field.
    const uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    length += 1 + (v < 0) + field.dollar + static_cast<size_t>(DecimalDigits(magnitude)) +
              field.point + field.decimals - field.width;
  }
  return length;
}

bool IntegerEditPattern::Fits(std::span<const int> values) const {
  for (size_t k = 0; k < fields_.size(); ++k) {
    const int64_t v = k < values.size() ? values[k] : 0;
    if (v < fields_[k].least || v > fields_[k].most) return false;
  }
  return true;
}

std::string FormatEditPatternIntegers(std::string_view pattern, std::initializer_list<int> values) {
  std::string out;
  IntegerEditPattern(pattern).Format(std::span<const int>(values.begin(), values.size()), &out);
  return out;
}

}  // namespace checkbook
