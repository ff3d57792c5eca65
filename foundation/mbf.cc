/*
 * Converts between doubles and the 8-byte MBF form, and encodes decimal text without going through
 * a double. Both encoders into MbfBytes zero the output first, so refused input leaves eight
 * zeros, and then hand Pack() a 56-bit mantissa and a biased exponent. The decimal path uses
 * integers throughout, because a double would lose the last three mantissa bits.
 */
#include "foundation/mbf.h"

#include <cmath>
#include <cstdint>

namespace checkbook {

namespace {

constexpr int kMantissaBits = 56;  // with the implied leading 1
constexpr int kExponentBias = 128;

// Packs a 56-bit mantissa whose top bit is set, the MBF exponent and a sign.
MbfBytes Pack(uint64_t mantissa, int exponent, bool negative) {
  // The mantissa's top bit is implied, so the sign takes its place in byte 6. For 10.0 that byte
  // goes from 0xA0 to 0x20, and the exponent byte is 0x84. The exponent must already lie in 1-255.
  MbfBytes out{};
  for (int i = 0; i < 7; ++i) out[i] = static_cast<unsigned char>(mantissa >> (8 * i));
  out[6] = static_cast<unsigned char>((out[6] & 0x7F) | (negative ? 0x80 : 0));
  out[7] = static_cast<unsigned char>(exponent);
  return out;
}

}  // namespace

double DecodeMbf(std::string_view bytes, size_t offset) {
  auto b = [&](int i) { return static_cast<unsigned char>(bytes[offset + i]); };
  int exponent = b(7);
  if (exponent == 0) return 0.0;
  uint64_t mantissa = 0;
  for (int i = 6; i >= 0; --i) mantissa = (mantissa << 8) | b(i);
  // The sign must be read before the next line puts the implied 1 over it.
  bool negative = (mantissa >> 55) & 1;
  mantissa |= uint64_t{1} << 55;
  // The conversion rounds 56 bits to 53 to nearest, ties to even; the scaling
  // after it is exact.
  double magnitude =
      std::ldexp(static_cast<double>(mantissa), exponent - kExponentBias - kMantissaBits);
  return negative ? -magnitude : magnitude;
}

Status EncodeMbf(double value, MbfBytes* out) {
  *out = MbfBytes{};
  if (!std::isfinite(value)) return Status::InvalidArgument("an amount that is not a number");
  if (value == 0.0) return Status::Ok();
  int exp2 = 0;
  double fraction = std::frexp(std::fabs(value), &exp2);  // in [0.5, 1)
  // frexp's fraction has the same range as MBF's, so only the bias is added: 1.0 = 0.5 * 2^1 gives
  // 129.
  int exponent = exp2 + kExponentBias;
  if (exponent < 1 || exponent > 255) {
    return Status::InvalidArgument("the amount " + std::to_string(value) +
                                   " lies outside the range of the data files");
  }
  auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, kMantissaBits));
  *out = Pack(mantissa, exponent, value < 0);
  return Status::Ok();
}

Status EncodeMbf(double value, std::string* bytes, size_t offset) {
  // Encoding into a local first leaves *bytes untouched on failure. The string must already hold
  // offset + 8 bytes.
  MbfBytes mbf;
  CHECKBOOK_RETURN_IF_ERROR(EncodeMbf(value, &mbf));
  for (size_t i = 0; i < 8; ++i) (*bytes)[offset + i] = static_cast<char>(mbf[i]);
  return Status::Ok();
}

Status EncodeDecimalAmount(std::string_view text, MbfBytes* out) {
  *out = MbfBytes{};
  auto bad = [&] {
    return Status::InvalidArgument("\"" + std::string(text) +
                                   "\" is not an amount (up to 9 digits and 2 decimals)");
  };
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint64_t hundredths = 0;
  int int_digits = 0, decimals = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // A very long run of digits can wrap this unsigned value, but the digit counts reject such
    // text before it is used.
    hundredths = hundredths * 10 + static_cast<uint64_t>(text[i++] - '0');
    ++int_digits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      hundredths = hundredths * 10 + static_cast<uint64_t>(text[i++] - '0');
      ++decimals;
    }
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size() || int_digits + decimals == 0 || int_digits > 9 || decimals > 2) {
    return bad();
  }
  // Brings the value to hundredths: "12.5" has collected 125 and becomes 1250.
  for (; decimals < 2; ++decimals) hundredths *= 10;
  if (hundredths == 0) return Status::Ok();

  // Find k with 2^55 <= hundredths * 2^k / 100 < 2^56, then round the quotient
  // to nearest, ties to even. hundredths < 2^37 and k < 62, so 128 bits hold it.
  __extension__ typedef unsigned __int128 u128;
  const u128 low = u128{1} << 55, high = u128{1} << 56;
  // For "1", hundredths is 100 and k ends at 55, which gives the exponent byte 56 - 55 + 128 =
  // 129.
  int k = 0;
  while ((u128{hundredths} << k) / 100 < low) ++k;
  while ((u128{hundredths} << k) / 100 >= high) --k;
  u128 scaled = u128{hundredths} << k;
  u128 mantissa = scaled / 100, remainder = scaled % 100;
  if (remainder > 50 || (remainder == 50 && (mantissa & 1))) ++mantissa;
  // Rounding up can carry to 2^56, one bit too many. Halving is exact there, and the smaller k
  // keeps the value the same.
  if (mantissa == high) {
    mantissa >>= 1;
    --k;
  }
  // value = mantissa * 2^-k = 0.1m * 2^(56-k), so e = 56 - k + 128.
  *out = Pack(static_cast<uint64_t>(mantissa), kMantissaBits - k + kExponentBias, negative);
  return Status::Ok();
}

}  // namespace checkbook
