#include "foundation/amount.h"

#include <bit>
#include <vector>

namespace checkbook {

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr int kMantissaBits = 56;  // with the implied leading 1
constexpr uint64_t kHiddenBit = uint64_t{1} << (kMantissaBits - 1);
constexpr int kMaxExponent = 255;
// value = mantissa * 2^(e - kUnitExponent): 0.1m * 2^(e-128) with 56 bits of m.
constexpr int kUnitExponent = 128 + kMantissaBits;

int BitWidth(u128 v) {
  const auto high = static_cast<uint64_t>(v >> 64);
  if (high != 0) return 64 + static_cast<int>(std::bit_width(high));
  return static_cast<int>(std::bit_width(static_cast<uint64_t>(v)));
}

// A natural number in base 10^9, lowest limb first: just enough to write an
// amount's decimal expansion, which reaches 145 digits at the smallest
// exponents.
class BigDecimal {
 public:
  explicit BigDecimal(uint64_t v) {
    do {
      limbs_.push_back(static_cast<uint32_t>(v % kBase));
      v /= kBase;
    } while (v != 0);
  }

  // factor < 2^32, so a limb times it plus a carry stays below 2^62.
  void MultiplyBy(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      uint64_t p = uint64_t{limb} * factor + carry;
      limb = static_cast<uint32_t>(p % kBase);
      carry = p / kBase;
    }
    for (; carry != 0; carry /= kBase) limbs_.push_back(static_cast<uint32_t>(carry % kBase));
  }

  void MultiplyByPower(uint32_t base, uint32_t chunk, int chunk_exponent, int exponent) {
    for (; exponent >= chunk_exponent; exponent -= chunk_exponent) MultiplyBy(chunk);
    for (; exponent > 0; --exponent) MultiplyBy(base);
  }

  std::string Digits() const {
    std::string out = std::to_string(limbs_.back());
    for (size_t i = limbs_.size() - 1; i-- > 0;) {
      std::string limb = std::to_string(limbs_[i]);
      out.append(9 - limb.size(), '0');
      out += limb;
    }
    return out;
  }

 private:
  static constexpr uint64_t kBase = 1000000000;
  std::vector<uint32_t> limbs_;
};

}  // namespace

Amount Amount::FromMbf(std::string_view bytes, size_t offset) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[offset + i]); };
  const int exponent = b(7);
  if (exponent == 0) return Amount();
  uint64_t mantissa = 0;
  for (size_t i = 7; i-- > 0;) mantissa = (mantissa << 8) | b(i);
  const bool negative = (mantissa & kHiddenBit) != 0;
  return Amount(mantissa | kHiddenBit, exponent, negative);
}

Amount Amount::FromMbf(const MbfBytes& bytes) {
  return FromMbf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Status Amount::FromDecimal(std::string_view text, Amount* out) {
  *out = Amount();
  MbfBytes bytes;
  CHECKBOOK_RETURN_IF_ERROR(EncodeDecimalAmount(text, &bytes));
  *out = FromMbf(bytes);
  return Status::Ok();
}

Status Amount::FromDouble(double value, Amount* out) {
  *out = Amount();
  MbfBytes bytes;
  CHECKBOOK_RETURN_IF_ERROR(EncodeMbf(value, &bytes));
  *out = FromMbf(bytes);
  return Status::Ok();
}

MbfBytes Amount::ToMbf() const {
  MbfBytes out{};
  if (IsZero()) return out;
  const uint64_t stored = (mantissa_ & ~kHiddenBit) | (negative_ ? kHiddenBit : 0);
  for (size_t i = 0; i < 7; ++i) out[i] = static_cast<unsigned char>(stored >> (8 * i));
  out[7] = static_cast<unsigned char>(exponent_);
  return out;
}

void Amount::ToMbf(std::string* bytes, size_t offset) const {
  const MbfBytes mbf = ToMbf();
  for (size_t i = 0; i < mbf.size(); ++i) (*bytes)[offset + i] = static_cast<char>(mbf[i]);
}

double Amount::ToDouble() const {
  const MbfBytes mbf = ToMbf();
  return DecodeMbf(std::string_view(reinterpret_cast<const char*>(mbf.data()), mbf.size()));
}

Amount Amount::operator-() const {
  if (IsZero()) return *this;
  return Amount(mantissa_, exponent_, !negative_);
}

Status Amount::Add(const Amount& term) { return Sum(*this, term, this); }

Status Amount::Subtract(const Amount& term) { return Sum(*this, -term, this); }

Status Amount::Sum(const Amount& a, const Amount& b, Amount* out) {
  if (b.IsZero()) {
    *out = a;
    return Status::Ok();
  }
  if (a.IsZero()) {
    *out = b;
    return Status::Ok();
  }
  const bool a_larger =
      a.exponent_ > b.exponent_ || (a.exponent_ == b.exponent_ && a.mantissa_ >= b.mantissa_);
  const Amount& hi = a_larger ? a : b;
  const Amount& lo = a_larger ? b : a;
  const int spread = hi.exponent_ - lo.exponent_;
  // lo is then below 2^-8 of hi's last unit: the exact sum lies within a
  // quarter unit of hi, also where the units below hi are half as large (hi a
  // power of two, lo of the other sign), so it rounds to hi.
  if (spread > 64) {
    *out = hi;
    return Status::Ok();
  }
  // Both in units of lo's last bit; hi < 2^120, so the sum fits.
  const u128 big = u128{hi.mantissa_} << spread;
  const u128 small = lo.mantissa_;
  const u128 exact = hi.negative_ == lo.negative_ ? big + small : big - small;
  if (exact == 0) {
    *out = Amount();
    return Status::Ok();
  }
  // Round `exact` to 56 bits: keep the top 56, round the rest to nearest,
  // ties to even.
  int shift = BitWidth(exact) - kMantissaBits;
  u128 mantissa = 0;
  if (shift <= 0) {
    mantissa = exact << -shift;
  } else {
    mantissa = exact >> shift;
    const u128 rest = exact & ((u128{1} << shift) - 1);
    const u128 half = u128{1} << (shift - 1);
    if (rest > half || (rest == half && (mantissa & 1) != 0)) ++mantissa;
    if (mantissa == u128{1} << kMantissaBits) {
      mantissa >>= 1;
      ++shift;
    }
  }
  const int exponent = lo.exponent_ + shift;
  if (exponent > kMaxExponent) {
    return Status::InvalidArgument("a sum of amounts is too large for the data files");
  }
  if (exponent < 1) {
    return Status::InvalidArgument("a difference of amounts is too small for the data files");
  }
  *out = Amount(static_cast<uint64_t>(mantissa), exponent, hi.negative_);
  return Status::Ok();
}

std::string Amount::DecimalText() const {
  if (IsZero()) return "0";
  // mantissa * 2^k is an integer for k >= 0, and mantissa * 5^-k / 10^-k
  // otherwise: the digits of a natural number and where the point goes.
  const int k = exponent_ - kUnitExponent;
  BigDecimal n(mantissa_);
  if (k >= 0) {
    n.MultiplyByPower(2, uint32_t{1} << 31, 31, k);
  } else {
    n.MultiplyByPower(5, 1220703125, 13, -k);  // 5^13
  }
  std::string digits = n.Digits();
  const size_t places = k < 0 ? static_cast<size_t>(-k) : 0;
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  std::string text = negative_ ? "-" : "";
  text.append(digits, 0, digits.size() - places);
  std::string_view fraction = std::string_view(digits).substr(digits.size() - places);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  if (!fraction.empty()) {
    text += '.';
    text += fraction;
  }
  return text;
}

bool Amount::ScaledMagnitude(int decimals, uint64_t* scaled) const {
  *scaled = 0;
  if (decimals < 0 || decimals > 18) return false;
  if (IsZero()) return true;
  u128 power = 1;
  for (int i = 0; i < decimals; ++i) power *= 10;
  // Below 2^56 * 10^18 < 2^116; the value times 10^decimals is it times 2^-shift.
  const u128 product = u128{mantissa_} * power;
  const int shift = kUnitExponent - exponent_;
  if (shift <= 0) {
    if (BitWidth(product) - shift > 63) return false;
    *scaled = static_cast<uint64_t>(product << -shift);
    return true;
  }
  // At 116 places or more the whole is 0 and the rest below a half.
  if (shift >= 117) return true;
  const u128 whole = product >> shift;
  const u128 half = u128{1} << (shift - 1);
  const u128 rest = product & ((u128{1} << shift) - 1);
  const u128 rounded = whole + (rest >= half ? 1 : 0);
  if (BitWidth(rounded) > 63) return false;
  *scaled = static_cast<uint64_t>(rounded);
  return true;
}

std::strong_ordering operator<=>(const Amount& a, const Amount& b) {
  if (a.Sign() != b.Sign()) return a.Sign() <=> b.Sign();
  // Same sign and both nonzero (or both zero): the exponent, then the
  // mantissa, order the magnitudes.
  std::strong_ordering magnitude =
      a.exponent_ != b.exponent_ ? a.exponent_ <=> b.exponent_ : a.mantissa_ <=> b.mantissa_;
  return a.negative_ ? 0 <=> magnitude : magnitude;
}

}  // namespace checkbook
