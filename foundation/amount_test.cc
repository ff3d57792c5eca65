/*
 * Amounts written as hex pass through A into Amount, go through its arithmetic, comparison or text
 * conversion, and are mostly checked as hex again, so a difference in the last mantissa bit shows.
 * Expected values come from sum files, from literals and, for decimal text, from a separate
 * digit-by-digit calculation. Random byte patterns use fixed seeds, so a failure repeats on the
 * next run. RunningSum and the constants kMax and kMin are shared by several tests; the tests keep
 * no state between them.
 */
#include "foundation/amount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/amount_testing.h"

namespace checkbook {
namespace {

// Amounts are written as the 16 hex digits of their 8 bytes, byte 0 first,
// as the sum files hold them.
MbfBytes Bytes(std::string_view hex) {
  MbfBytes b{};
  for (size_t i = 0; i < b.size(); ++i) {
    // std::stoi throws when there are no digits to read, so hex must hold at least 16 digits.
    b[i] = static_cast<unsigned char>(std::stoi(std::string(hex.substr(2 * i, 2)), nullptr, 16));
  }
  return b;
}

// Works on the raw bytes without building an Amount, so the input of a round trip can be compared
// with what Amount writes back.
std::string Hex(const MbfBytes& b) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (unsigned char c : b) {
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

std::string Hex(const Amount& a) { return HexOf(a); }
Amount A(std::string_view hex) { return FromHex(hex); }

// Adds the terms in the order given, starting from zero. Each Add rounds to 56 bits, so with three
// or more terms another order may give another last bit. A failed Add is reported but does not
// stop the loop; the total then keeps its previous value.
Amount RunningSum(const std::vector<std::string>& terms) {
  Amount total;
  for (const std::string& t : terms) EXPECT_TRUE(total.Add(A(t)).ok()) << t;
  return total;
}

// The top byte 7f leaves the sign bit clear, so the mantissa with its leading 1 is 2^56 - 1; e =
// 255 scales it by 2^(255-184) = 2^71. For kMin, 2^55 * 2^(1-184) gives 2^-128.
const Amount kMax = A("ffffffffffff7fff");  // (1 - 2^-56) * 2^127
const Amount kMin = A("0000000000000001");  // 2^-128

TEST(AmountTest, SumsOfOneSignMatchTheFormatsOwnArithmetic) {
  for (const SumCase& c : ReadSums("mbf_sums.txt")) {
    EXPECT_EQ(Hex(RunningSum(c.terms)), c.sum)
        << "mbf_sums.txt line " << c.line << ", " << c.terms.size() << " terms";
  }
}

// Worked out with exact rationals (testdata/make_signed_sums.py): opposite
// signs at every spread of exponent, cancellations, borrows into the binade
// below, ties.
TEST(AmountTest, SignedSumsRoundTheExactSumOnce) {
  for (const SumCase& c : ReadSums("signed_sums.txt")) {
    EXPECT_EQ(Hex(RunningSum(c.terms)), c.sum) << "signed_sums.txt line " << c.line;
    // With two terms the only rounding is that of the final sum, since zero plus the first term is
    // exact. Swapping the terms must therefore give the same bytes, which need not hold for longer
    // lists. Subtracting -b must also match adding b.
    if (c.terms.size() != 2) continue;
    const Amount a = A(c.terms[0]), b = A(c.terms[1]);
    Amount swapped = b, difference = a;
    ASSERT_TRUE(swapped.Add(a).ok());
    ASSERT_TRUE(difference.Subtract(-b).ok());
    EXPECT_EQ(Hex(swapped), c.sum) << "b + a, line " << c.line;
    EXPECT_EQ(Hex(difference), c.sum) << "a - (-b), line " << c.line;
  }
}

TEST(AmountTest, SumOfOneTermIsThatTermByteForByte) {
  for (const SumCase& c : ReadSums("mbf_sums.txt")) {
    if (c.terms.size() != 1) continue;
    EXPECT_EQ(Hex(RunningSum(c.terms)), c.terms[0]) << c.line;
  }
  std::mt19937_64 rng(11);
  for (int i = 0; i < 20000; ++i) {
    MbfBytes b{};
    for (auto& byte : b) byte = static_cast<unsigned char>(rng());
    // With e = 0 the value is zero and is written as eight zero bytes, so the other random bytes
    // would not come back.
    if (b[7] == 0) continue;
    Amount total, minus;
    ASSERT_TRUE(total.Add(Amount::FromMbf(b)).ok());
    ASSERT_TRUE(minus.Subtract(-Amount::FromMbf(b)).ok());
    ASSERT_EQ(Hex(total), Hex(b));
    ASSERT_EQ(Hex(minus), Hex(b));
    // Here zero is the right operand, while total and minus above have it on the left; Sum handles
    // the two cases in separate branches.
    Amount plus_zero = Amount::FromMbf(b);
    ASSERT_TRUE(plus_zero.Add(Amount()).ok());
    ASSERT_EQ(Hex(plus_zero), Hex(b));
  }
}

TEST(AmountTest, ExactlyZeroIsEightZeroBytes) {
  Amount typed;
  ASSERT_TRUE(Amount::FromDecimal("125.10", &typed).ok());
  const Amount values[] = {typed, kMax, kMin, -kMax, A("0100000000000001")};
  // Equal magnitudes of opposite sign must give zero before the exponent is checked. Otherwise
  // cancelling kMin would be reported as a difference too small to store.
  for (const Amount& v : values) {
    Amount a = v, b = v;
    ASSERT_TRUE(a.Subtract(v).ok());
    ASSERT_TRUE(b.Add(-v).ok());
    EXPECT_EQ(Hex(a), "0000000000000000") << Hex(v);
    EXPECT_EQ(Hex(b), "0000000000000000") << Hex(v);
    EXPECT_TRUE(a.IsZero());
    EXPECT_FALSE(a.IsNegative());
  }
  // e = 0 is zero whatever the other bytes hold, and adds as zero.
  Amount junk = A("ffffffffffffff00");
  EXPECT_TRUE(junk.IsZero());
  // Equality compares all three fields, so this holds only because decoding drops the mantissa and
  // sign bits of a pattern with e = 0.
  EXPECT_EQ(junk, Amount());
  EXPECT_EQ(Hex(junk), "0000000000000000");
  ASSERT_TRUE(junk.Add(typed).ok());
  EXPECT_EQ(junk, typed);
}

// A sum beyond MBF's range is reported and leaves the running sum as it was.
TEST(AmountTest, SumsOutsideTheRangeAreReported) {
  const Amount unit_of_max = A("00000000000000c8");       // 2^71, the last unit of kMax
  const Amount half_unit_of_max = A("00000000000000c7");  // 2^70
  const Amount below_half = A("ffffffffffff7fc6");        // just under 2^70
  // For max plus half its unit, the mantissa 2^56 - 1 is odd, so the tie rounds up to 2^56;
  // halving that raises the exponent to 256, past the limit of 255. At the low end, 2^-127 minus
  // 1.5 * 2^-128 is 2^-129, which would need exponent 0, the mark of zero. Subtracting neighbours
  // at e = 1 leaves one last unit, 2^-183.
  struct Case {
    const char* what;
    Amount a, b;
    bool subtract;
  } cases[] = {
      {"max + max", kMax, kMax, false},
      {"-max - max", -kMax, kMax, true},
      {"max - (-max)", kMax, -kMax, true},
      {"max + its last unit reaches 2^127", kMax, unit_of_max, false},
      {"max + half its unit: the tie goes to the even 2^127", kMax, half_unit_of_max, false},
      {"-max - half its unit", -kMax, half_unit_of_max, true},
      {"a difference below 2^-128", A("0100000000000001"), kMin, true},
      {"a difference of 2^-129", A("0000000000000002"), A("0000000000004001"), true},
      {"-min + the next amount above min", -kMin, A("0100000000000001"), false},
  };
  for (const Case& c : cases) {
    Amount sum = c.a;
    Status s = c.subtract ? sum.Subtract(c.b) : sum.Add(c.b);
    EXPECT_TRUE(s.IsInvalidArgument()) << c.what;
    EXPECT_EQ(Hex(sum), Hex(c.a)) << c.what;
  }
  // Anything under half a unit rounds back to kMax and succeeds. Taking away a whole unit then
  // lowers the mantissa from 2^56 - 1 to 2^56 - 2, hence the low byte fe.
  Amount near = kMax;
  ASSERT_TRUE(near.Add(below_half).ok());
  EXPECT_EQ(near, kMax);
  ASSERT_TRUE(near.Subtract(unit_of_max).ok());
  EXPECT_EQ(Hex(near), "feffffffffff7fff");
  Amount lowest = kMin;
  ASSERT_TRUE(lowest.Add(kMin).ok());
  // 2^-127 - 2^-128 is exactly 2^-128, with exponent 1, so the smallest magnitude is still
  // accepted as a result.
  ASSERT_TRUE(lowest.Subtract(kMin).ok());
  EXPECT_EQ(lowest, kMin);
}

// An amount just below 2^127 becomes 2^127 as a double, which MBF cannot
// hold, so the double route reads it but cannot write it back.
TEST(AmountTest, AmountsNearTwoToThe127WriteBackAsRead) {
  // A double keeps 53 of the 56 mantissa bits, so near the top it steps by 8 last units: the low
  // byte f9 would come back as f8, and ff would round up to 2^127.
  for (const char* hex :
       {"ffffffffffff7fff", "ffffffffffffffff", "f9ffffffffff7fff", "00000000000080ff"}) {
    const MbfBytes b = Bytes(hex);
    EXPECT_EQ(Hex(Amount::FromMbf(b)), Hex(b)) << hex;
    std::string record(20, 'x');
    Amount::FromMbf(b).ToMbf(&record, 6);
    // Bytes 6 to 13 are the amount; the 6 before and the 6 after must still be 'x'.
    EXPECT_EQ(record.substr(0, 6) + record.substr(14), std::string(12, 'x')) << hex;
    EXPECT_EQ(Amount::FromMbf(record, 6), Amount::FromMbf(b)) << hex;
  }
  MbfBytes widened;
  EXPECT_TRUE(EncodeMbf(kMax.ToDouble(), &widened).IsInvalidArgument());
  EXPECT_EQ(kMax.DecimalText(), "170141183460469229370504062281061498880");
  EXPECT_EQ((-kMax).DecimalText(), "-170141183460469229370504062281061498880");
}

TEST(AmountTest, EveryPatternWithNonzeroExponentRoundTrips) {
  std::mt19937_64 rng(2024);
  for (int i = 0; i < 500000; ++i) {
    const uint64_t r = rng();
    MbfBytes b{};
    for (size_t k = 0; k < 8; ++k) b[k] = static_cast<unsigned char>(r >> (8 * k));
    if (b[7] == 0) b[7] = 1;
    ASSERT_EQ(Hex(Amount::FromMbf(b)), Hex(b));
  }
  // Every exponent with the extreme mantissas of both signs.
  for (int e = 1; e <= 255; ++e) {
    // Bit 7 of byte 6 is the sign, so 00 and 7F are positive and 80 and FF negative.
    for (int top : {0x00, 0x7F, 0x80, 0xFF}) {
      for (int rest : {0x00, 0xFF}) {
        MbfBytes b;
        b.fill(static_cast<unsigned char>(rest));
        b[6] = static_cast<unsigned char>(top);
        b[7] = static_cast<unsigned char>(e);
        ASSERT_EQ(Hex(Amount::FromMbf(b)), Hex(b));
        ASSERT_EQ(Amount::FromMbf(b).IsNegative(), top >= 0x80);
      }
    }
  }
}

// m * 2^k in decimal by doubling and halving a digit string: slow, and
// independent of how the code finds the digits.
std::string ReferenceDecimal(uint64_t m, int k, bool negative) {
  std::string digits = std::to_string(m);
  size_t places = 0;  // the value is digits / 10^places
  for (; k > 0; --k) {
    int carry = 0;
    for (size_t i = digits.size(); i-- > 0;) {
      int d = (digits[i] - '0') * 2 + carry;
      digits[i] = static_cast<char>('0' + d % 10);
      carry = d / 10;
    }
    if (carry) digits.insert(0, 1, '1');
  }
  // Halving runs from the first digit and carries the remainder down. An odd number leaves 1,
  // which becomes a new last digit 5 and one more decimal place. For 12 * 2^-3 the digits go 12,
  // 06, 03, 015 with one place: 1.5. Once a fraction has begun it always ends in 5, so there are
  // no trailing zeros to strip.
  for (; k < 0; ++k) {
    int rest = 0;
    for (char& c : digits) {
      int d = rest * 10 + (c - '0');
      c = static_cast<char>('0' + d / 2);
      rest = d % 2;
    }
    if (rest) {
      digits += '5';
      ++places;
    }
  }
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - places);
  // Halving leaves leading zeros in place. The min keeps the last digit when all are zero, so a
  // value below 1 starts with "0".
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  std::string text = (negative ? "-" : "") + whole;
  if (places > 0) text += "." + digits.substr(digits.size() - places);
  return text;
}

TEST(AmountTest, DecimalTextIsTheExactValue) {
  struct Case {
    const char* hex;
    const char* text;
  } cases[] = {
      {"0000000000000000", "0"},
      {"0000000000000081", "1"},
      {"0000000000008081", "-1"},
      {"0000000000000080", "0.5"},
      {"000000000000a084", "-10"},
      {"cdcccccccccc4c7d", "0.10000000000000000034694469519536141888238489627838134765625"},
      {"3333333333337a87", "125.0999999999999996447286321199499070644378662109375"},
      {"0000000000000001",
       "0."
       "000000000000000000000000000000000000002938735877055718769921841343055614194546663891930218"
       "80377187926569604314863681793212890625"},
  };
  for (const Case& c : cases) EXPECT_EQ(A(c.hex).DecimalText(), c.text) << c.hex;
  // The longest expansion: the last bit of the smallest exponent, 183 places.
  const std::string longest = A("0100000000000001").DecimalText();
  // Two characters for "0." and 183 for the places: the mantissa is odd and the power of two is 1
  // - 184 = -183, so no factor of 2 cancels.
  EXPECT_EQ(longest.size(), 185u);
  EXPECT_EQ(longest.back(), '5');

  std::mt19937_64 rng(5);
  for (int i = 0; i < 1000; ++i) {
    const uint64_t r = rng();
    MbfBytes b{};
    for (size_t k = 0; k < 8; ++k) b[k] = static_cast<unsigned char>(r >> (8 * k));
    // Steps through all exponents from 1 to 255 instead of leaving them to chance, and never gives
    // 0.
    b[7] = static_cast<unsigned char>(1 + i % 255);
    uint64_t m = 0;
    for (size_t k = 7; k-- > 0;) m = (m << 8) | b[k];
    // Bit 55 of the stored bytes is the sign. Setting it restores the leading 1 for either sign,
    // so the sign has to be read from byte 6.
    const std::string expected =
        ReferenceDecimal(m | uint64_t{1} << 55, b[7] - 184, (b[6] & 0x80) != 0);
    ASSERT_EQ(Amount::FromMbf(b).DecimalText(), expected) << Hex(b);
  }
}

TEST(AmountTest, OrderSignAndNegation) {
  // Ascending. The two amounts of 0.10 are the same double but not the same
  // amount.
  const std::vector<Amount> ascending = {
      -kMax,
      A("0000000000008081"),
      A("ffffffffffff8080"),
      -kMin,
      Amount(),
      kMin,
      A("0100000000000001"),
      A("cdcccccccccc4c7d"),
      A("d0cccccccccc4c7d"),
      A("0000000000000081"),
      kMax,
  };
  for (size_t i = 0; i < ascending.size(); ++i) {
    for (size_t j = 0; j < ascending.size(); ++j) {
      // The list has no duplicates, so comparing the positions gives the expected order for every
      // pair, in both directions and with itself.
      EXPECT_EQ(ascending[i] <=> ascending[j], i <=> j) << i << " " << j;
      EXPECT_EQ(ascending[i] == ascending[j], i == j) << i << " " << j;
    }
    const Amount& a = ascending[i];
    EXPECT_EQ(a.Sign(), a.IsZero() ? 0 : (a.IsNegative() ? -1 : 1)) << i;
    EXPECT_EQ(-(-a), a) << i;
    // Flipping the sign bit in zero's bytes would give a pattern that -Amount() does not write.
    if (a.IsZero()) continue;
    MbfBytes flipped = a.ToMbf();
    flipped[6] ^= 0x80;
    EXPECT_EQ(Hex(-a), Hex(flipped)) << i;
  }
  // The low bytes cd and d0 are 3 units apart, but doubles here step by 8 units, so cd rounds up
  // to d0.
  EXPECT_EQ(A("cdcccccccccc4c7d").ToDouble(), A("d0cccccccccc4c7d").ToDouble());
  EXPECT_EQ(-Amount(), Amount());
  EXPECT_EQ(Hex(-Amount()), "0000000000000000");
}

TEST(AmountTest, TypedAmountsAreTheNearestMbfValue) {
  for (const char* text : {"0.10", "125.10", "-0.01", "999999999.99", "7", "-0", "  3.5 "}) {
    Amount a;
    MbfBytes b;
    ASSERT_TRUE(Amount::FromDecimal(text, &a).ok()) << text;
    ASSERT_TRUE(EncodeDecimalAmount(text, &b).ok()) << text;
    EXPECT_EQ(Hex(a), Hex(b)) << text;
  }
  Amount a;
  // The loop above compares against the encoder that FromDecimal itself calls; this literal fixes
  // the result independently.
  ASSERT_TRUE(Amount::FromDecimal("0.10", &a).ok());
  EXPECT_EQ(Hex(a), "cdcccccccccc4c7d");
  for (const char* text : {"", "1.234", "1234567890", "12a"}) {
    // Starting from a nonzero value shows that a failure clears the output.
    Amount bad = kMax;
    EXPECT_TRUE(Amount::FromDecimal(text, &bad).IsInvalidArgument()) << text;
    EXPECT_TRUE(bad.IsZero()) << text;
  }
}

TEST(AmountTest, DoublesConvertExactly) {
  struct Case {
    double value;
    const char* hex;
  } cases[] = {
      {1.0, "0000000000000081"},
      {-10.0, "000000000000a084"},
      {0.1, "d0cccccccccc4c7d"},
      {0.0, "0000000000000000"},
      {-0.0, "0000000000000000"},
      {std::ldexp(1.0, -128), "0000000000000001"},
      {std::nextafter(std::ldexp(1.0, 127), 0.0), "f8ffffffffff7fff"},
  };
  for (const Case& c : cases) {
    Amount a;
    ASSERT_TRUE(Amount::FromDouble(c.value, &a).ok()) << c.value;
    EXPECT_EQ(Hex(a), c.hex) << c.value;
    // A double fills at most 53 mantissa bits, so nothing is rounded on the way back. The -0.0
    // case passes because it compares equal to 0.0, although the sign is gone.
    EXPECT_EQ(a.ToDouble(), c.value) << c.value;
  }
  for (double bad : {double{NAN}, double{INFINITY}, std::ldexp(1.0, 127), std::ldexp(1.0, -129)}) {
    Amount a = kMax;
    EXPECT_TRUE(Amount::FromDouble(bad, &a).IsInvalidArgument()) << bad;
    EXPECT_TRUE(a.IsZero()) << bad;
  }
}

}  // namespace
}  // namespace checkbook
