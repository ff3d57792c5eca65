// An exact money amount: the value of an MBF double to the last of its 56
// mantissa bits, with the arithmetic the data files' amounts are summed by.
//
// Decoding and encoding are exact and never pass through an IEEE double: an
// amount read from 8 bytes with e != 0 writes back the same 8 bytes. Every
// value with e = 0 is zero, and zero is written as eight zero bytes (there is
// no negative zero).
//
// A sum is the exact sum of the two values rounded once to 56 bits, to
// nearest, ties to even, whatever the signs. A running sum taken term by term
// in record order is therefore the format's own double-precision sum, and a
// sum of one term (zero plus the term) is that term.
#ifndef CHECKBOOK_FOUNDATION_AMOUNT_H_
#define CHECKBOOK_FOUNDATION_AMOUNT_H_

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/mbf.h"
#include "foundation/status.h"

namespace checkbook {

class Amount {
 public:
  // Zero.
  Amount() = default;

  // The value of the 8 bytes at `offset`; `bytes` must hold them.
  static Amount FromMbf(std::string_view bytes, size_t offset = 0);
  static Amount FromMbf(const MbfBytes& bytes);
  // A typed amount: the value nearest the decimal text, as EncodeDecimalAmount
  // takes it. InvalidArgument, leaving *out zero, for any other text.
  static Status FromDecimal(std::string_view text, Amount* out);
  // The double's value exactly (every double in range fits). InvalidArgument,
  // leaving *out zero, for a value that is not finite or outside MBF's range.
  static Status FromDouble(double value, Amount* out);

  MbfBytes ToMbf() const;
  // Writes the 8 bytes at `offset`; `bytes` must hold them.
  void ToMbf(std::string* bytes, size_t offset) const;
  // The nearest double, ties to even (what DecodeMbf gives for the bytes).
  double ToDouble() const;

  bool IsZero() const { return exponent_ == 0; }
  bool IsNegative() const { return negative_; }
  // -1, 0 or 1.
  int Sign() const { return IsZero() ? 0 : (negative_ ? -1 : 1); }
  // Exact: MBF's range is the same on both sides of zero.
  Amount operator-() const;

  // *this plus (minus) `term`, rounded once to 56 bits, to nearest, ties to
  // even. A result of magnitude 2^127 or more after rounding, or a nonzero one
  // below 2^-128, is outside MBF's range: InvalidArgument, and *this keeps its
  // value. A result of exactly 0 is zero.
  Status Add(const Amount& term);
  Status Subtract(const Amount& term);

  // The exact value in decimal: an optional "-", the integer digits ("0" when
  // there are none), and when the value has a fraction, "." and every digit
  // of it up to the last nonzero one (the expansion of a binary fraction is
  // finite): "0", "-12.5", and for the 0.10 typed,
  // "0.10000000000000000034694469519536141888238489627838134765625".
  std::string DecimalText() const;
  // The magnitude times 10^decimals rounded to a whole number, exactly half
  // away from zero and anything below it towards zero: what an edit pattern
  // field with that many decimals shows, as DecimalText would give it. False
  // when that number reaches 2^63 or `decimals` is above 18.
  bool ScaledMagnitude(int decimals, uint64_t* scaled) const;

  friend bool operator==(const Amount&, const Amount&) = default;
  friend std::strong_ordering operator<=>(const Amount& a, const Amount& b);

 private:
  Amount(uint64_t mantissa, int exponent, bool negative)
      : mantissa_(mantissa), exponent_(exponent), negative_(negative) {}
  static Status Sum(const Amount& a, const Amount& b, Amount* out);

  // The value is mantissa_ * 2^(exponent_ - 184): 0.1m (binary) * 2^(e - 128)
  // with the implied leading 1 written into bit 55. All three are zero for 0.
  uint64_t mantissa_ = 0;
  int exponent_ = 0;  // MBF's e, 1 to 255
  bool negative_ = false;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_AMOUNT_H_
