/*
 * Checks the MBF conversions against known bytes, at the edges of the range, and in sweeps of
 * random values with fixed seeds, so a failure can be repeated. Doubles are encoded and decoded
 * back; decimal text is compared with the encoding of the same double where that is exact, and
 * with the decimal value itself where it is not.
 */
#include "foundation/mbf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace checkbook {
namespace {

// Shows the bytes in stored order, so the last pair is the exponent and the pair before it holds
// the sign.
std::string Hex(const MbfBytes& b) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (unsigned char c : b) {
    if (!s.empty()) s += ' ';
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

std::string AsString(const MbfBytes& b) { return std::string(b.begin(), b.end()); }

TEST(MbfTest, KnownEncodings) {
  struct Case {
    double value;
    const char* hex;
  } cases[] = {
      {1.0, "00 00 00 00 00 00 00 81"},  {10.0, "00 00 00 00 00 00 20 84"},
      {-1.0, "00 00 00 00 00 00 80 81"}, {0.5, "00 00 00 00 00 00 00 80"},
      {0.0, "00 00 00 00 00 00 00 00"},  {-0.0, "00 00 00 00 00 00 00 00"},
  };
  for (const auto& c : cases) {
    MbfBytes b;
    ASSERT_TRUE(EncodeMbf(c.value, &b).ok()) << c.value;
    EXPECT_EQ(Hex(b), c.hex) << c.value;
    // For -0.0 the decoded value is plain 0.0, which still compares equal.
    EXPECT_EQ(DecodeMbf(AsString(b)), c.value) << c.hex;
  }
}

TEST(MbfTest, ZeroExponentIsZeroWhateverTheMantissa) {
  std::string b = "\xFF\xFF\xFF\xFF\xFF\xFF\xFF";
  // The zero exponent is appended separately, because a zero byte at the end of the literal would
  // be taken as its terminator.
  b.push_back('\0');
  EXPECT_EQ(DecodeMbf(b), 0.0);
}

TEST(MbfTest, RefusesWhatItCannotHold) {
  // The finite values miss the exponent byte's range of 1-255: 2^127 = 0.5 * 2^128 would need 256,
  // and 2^-129 = 0.5 * 2^-128 would need 0, which is reserved for zero.
  const double bad[] = {NAN,
                        INFINITY,
                        -INFINITY,
                        std::ldexp(1.0, 127),
                        -std::ldexp(1.0, 200),
                        std::ldexp(1.0, -129),
                        1e-300};
  for (double v : bad) {
    MbfBytes b;
    EXPECT_TRUE(EncodeMbf(v, &b).IsInvalidArgument()) << v;
    EXPECT_EQ(Hex(b), "00 00 00 00 00 00 00 00") << v;
  }
  MbfBytes b;
  // The largest double below 2^127 and the smallest magnitude, 2^-128, take the two end values of
  // the exponent byte.
  EXPECT_TRUE(EncodeMbf(std::nextafter(std::ldexp(1.0, 127), 0.0), &b).ok());
  EXPECT_EQ(b[7], 255);
  EXPECT_TRUE(EncodeMbf(std::ldexp(1.0, -128), &b).ok());
  EXPECT_EQ(b[7], 1);
}

// Every double in range goes through MBF and back unchanged, with the three
// low mantissa bits zero.
TEST(MbfTest, SweepRoundTripsExactly) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> mant(0.5, 1.0);
  // With fractions from 0.5 up to 1, these exponents cover the bytes 1 to 255, the whole range.
  std::uniform_int_distribution<int> exp(-127, 127);
  for (int i = 0; i < 200000; ++i) {
    double v = std::ldexp(mant(rng), exp(rng)) * (i % 2 ? -1 : 1);
    MbfBytes b;
    ASSERT_TRUE(EncodeMbf(v, &b).ok()) << v;
    ASSERT_EQ(b[0] & 0x07, 0) << v;
    ASSERT_EQ(DecodeMbf(AsString(b)), v) << v;
  }
}

TEST(MbfTest, DecodeRoundsToNearestDouble) {
  // Mantissa 1.0 plus 4 units of the 56-bit mantissa: exactly halfway
  // between two doubles, so ties-to-even keeps 1.0; 5 units rounds up.
  MbfBytes b;
  // Neighbouring doubles are 8 mantissa units apart here, since 56 bits exceed 53 by three.
  ASSERT_TRUE(EncodeMbf(0.5, &b).ok());
  b[0] = 0x04;
  EXPECT_EQ(DecodeMbf(AsString(b)), 0.5);
  b[0] = 0x05;
  EXPECT_EQ(DecodeMbf(AsString(b)), std::nextafter(0.5, 1.0));
  b[0] = 0x0C;  // 12 units: halfway, odd below, rounds up to even
  EXPECT_EQ(DecodeMbf(AsString(b)), std::nextafter(std::nextafter(0.5, 1.0), 1.0));
}

// 125.10 has no exact binary form. The full mantissa ends in 0x33, while the double has already
// been rounded and ends in 0x30. Decoding rounds those 3 units away again, so both give the same
// double.
TEST(MbfTest, DecimalAmountsUseTheWholeMantissa) {
  MbfBytes typed, widened;
  ASSERT_TRUE(EncodeDecimalAmount("125.10", &typed).ok());
  ASSERT_TRUE(EncodeMbf(125.10, &widened).ok());
  EXPECT_NE(typed, widened);
  EXPECT_EQ(Hex(typed), "33 33 33 33 33 33 7A 87");
  EXPECT_EQ(Hex(widened), "30 33 33 33 33 33 7A 87");
  EXPECT_EQ(DecodeMbf(AsString(typed)), 125.10);
}

// These values are whole numbers or end in halves or quarters, so the double is exact and both
// encoders must give the same bytes. The list also covers blanks, a plus sign, and a point with
// digits on one side only.
TEST(MbfTest, DecimalAmountsAgreeWithDoublesWhereExact) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1", 1.0},
      {"10.00", 10.0},
      {"-12.5", -12.5},
      {"+0.25", 0.25},
      {"0", 0.0},
      {"  7.75 ", 7.75},
      {"999999999.5", 999999999.5},
      {".5", 0.5},
      {"3.", 3.0},
  };
  for (const auto& c : cases) {
    MbfBytes a, b;
    ASSERT_TRUE(EncodeDecimalAmount(c.text, &a).ok()) << c.text;
    ASSERT_TRUE(EncodeMbf(c.value, &b).ok()) << c.text;
    EXPECT_EQ(Hex(a), Hex(b)) << c.text;
  }
}

// The typed amount is the MBF value nearest the decimal: no other 56-bit
// mantissa is closer. Checked in long double, which holds 64 bits.
TEST(MbfTest, DecimalAmountIsNearestInSweep) {
  std::mt19937_64 rng(7);
  // In hundredths, from 0.01 to 999999999.99, the largest amount the text form accepts.
  std::uniform_int_distribution<long long> cents(1, 99999999999LL);
  for (int i = 0; i < 20000; ++i) {
    long long c = cents(rng);
    // The added zero keeps the decimals in place: 1205 becomes "12.05", not "12.5".
    std::string text =
        std::to_string(c / 100) + "." + (c % 100 < 10 ? "0" : "") + std::to_string(c % 100);
    MbfBytes b;
    ASSERT_TRUE(EncodeDecimalAmount(text, &b).ok()) << text;
    // The mantissa is unpacked by hand, because DecodeMbf would round it to 53 bits and hide an
    // error in the last three.
    uint64_t m = 0;
    for (int k = 6; k >= 0; --k) m = (m << 8) | b[k];
    m |= uint64_t{1} << 55;
    int e = b[7] - 128 - 56;
    long double exact = static_cast<long double>(c) / 100.0L;
    long double got = std::ldexp(static_cast<long double>(m), e);
    long double ulp = std::ldexp(1.0L, e);
    // Nearest means at most half a unit away. The small slack allows for the rounding of c / 100
    // in long double.
    ASSERT_LE(std::fabs(got - exact), ulp / 2 * (1 + 1e-6L)) << text;
  }
}

// Covers text without a digit, too many digits on either side of the point, foreign characters,
// and a blank between digits.
TEST(MbfTest, DecimalAmountErrors) {
  const char* bad[] = {"", " ", "-", "1.234", "1234567890", "12a", "1,000", "$5", ".", "1 2"};
  for (const char* text : bad) {
    MbfBytes b;
    EXPECT_TRUE(EncodeDecimalAmount(text, &b).IsInvalidArgument()) << "'" << text << "'";
  }
}

}  // namespace
}  // namespace checkbook
