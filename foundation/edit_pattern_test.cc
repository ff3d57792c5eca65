#include "foundation/edit_pattern.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace checkbook {
namespace {

// Expected texts mark each blank with '_' so that widths can be counted.
std::string Blanks(std::string text) {
  for (char& c : text) {
    if (c == '_') c = ' ';
  }
  return text;
}

struct Case {
  const char* pattern;
  std::vector<double> values;
  const char* expected;
};

void ExpectAll(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    std::string values;
    for (double v : c.values) values += " " + std::to_string(v);
    EXPECT_EQ(FormatEditPattern(c.pattern, c.values), Blanks(c.expected))
        << "pattern \"" << c.pattern << "\" values" << values;
  }
}

constexpr const char* kThreeAmounts =
    "==> INCOME $$#####.##  EXPENSE $$#####.##   TOTAL $$#####.##";

TEST(EditPatternTest, WorkedExamples) {
  ExpectAll({
      {"$$#####.##", {1234.5}, "__$1234.50"},
      {"$$#####.##", {0}, "_____$0.00"},
      {"$$#####.##", {0.456}, "_____$0.46"},
      {"$$#####.##", {123456.78}, "$123456.78"},
      {"$$#####.##", {1234567}, "%$1234567.00"},
      {"$$#####.##", {999999.995}, "%$1000000.00"},
      {"$$#####.##", {-12.5}, "___-$12.50"},
      {"$$#####.##", {-123456.78}, "%-$123456.78"},
      {"$$####.##", {1234.5}, "_$1234.50"},
      {"$$####.##", {123456}, "%$123456.00"},
      {kThreeAmounts,
       {1500, 250.75, 1249.25},
       "==>_INCOME___$1500.00__EXPENSE____$250.75___TOTAL___$1249.25"},
      {kThreeAmounts, {0, 80, -80}, "==>_INCOME______$0.00__EXPENSE_____$80.00___TOTAL____-$80.00"},
      {"####", {7}, "___7"},
      {"####", {-5}, "__-5"},
      {"####", {12345}, "%12345"},
      {"##", {100}, "%100"},
      {"   ####   ", {17}, "_____17___"},
      {"#### #### ####  ", {12, 3, 85}, "__12____3___85__"},
      {"#####  #### #### #### ####", {1500, 2, 3, 4, 1501}, "_1500_____2____3____4_1501"},
      {"#. ", {3}, "3._"},
  });
}

// Each pattern the programs use, at the edge of its width and just past it.
TEST(EditPatternTest, PatternsOfTheSuite) {
  ExpectAll({
      {"$$#####.##", {-99999.99}, "-$99999.99"},
      {"$$#####.##", {999999.994}, "$999999.99"},
      {kThreeAmounts,
       {1e6, 0, 1e6},
       "==>_INCOME_%$1000000.00__EXPENSE______$0.00___TOTAL_%$1000000.00"},
      {"$$####.##", {99999.99}, "$99999.99"},
      {"$$####.##", {-9999.99}, "-$9999.99"},
      {"$$####.##", {-12345.5}, "%-$12345.50"},
      {"####", {9999}, "9999"},
      {"####", {-999}, "-999"},
      {"####", {-1000}, "%-1000"},
      {"##", {3}, "_3"},
      {"##", {99}, "99"},
      {" ####", {42}, "___42"},
      {" ####", {32767}, "_%32767"},
      {"#####  #### #### #### ####", {32767, 1, 10000, 0, 9999}, "32767_____1_%10000____0_9999"},
      {"   ####   ", {32767}, "___%32767___"},
      {"#### #### ####  ", {0, 1, 85}, "___0____1___85__"},
      {"#. ", {8}, "8._"},
      {"#. ", {10}, "%10._"},
  });
}

TEST(EditPatternTest, RoundingAndPlaces) {
  ExpectAll({
      {"$$#####.##", {0.004}, "_____$0.00"},
      {"$$#####.##", {0.005}, "_____$0.01"},
      {"$$#####.##", {-0.456}, "____-$0.46"},
      {"$$#####.##", {99.999}, "___$100.00"},
      {"####", {7.5}, "___8"},
      {"####", {7.49}, "___7"},
      {"#. ", {3.6}, "4._"},
      {"#.#", {0.05}, "0.1"},
      {"##.###", {1.5}, "_1.500"},
  });
}

// Halves go away from zero on both sides.
TEST(EditPatternTest, NegativeHalvesRoundAwayFromZero) {
  ExpectAll({
      {"####", {-2.5}, "__-3"},
      {"####", {2.5}, "___3"},
      {"####", {-0.5}, "__-1"},
      {"$$#####.##", {-12.345}, "___-$12.35"},
      {"$$#####.##", {-0.005}, "____-$0.01"},
  });
}

// The decimal reading of a value decides a half, not the binary digits under it.
TEST(EditPatternTest, DecimalValueDecidesTheHalf) {
  ExpectAll({
      {"#.##", {2.675}, "2.68"},  // stored as 2.67499999999999982...
      {"#.##", {1.005}, "1.01"},  // stored as 1.00499999999999989...
      {"$$#####.##", {185.17499999999998}, "___$185.18"},
      {"$$#####.##", {-185.17499999999998}, "__-$185.18"},
      {"$$#####.##", {0.1 + 0.2}, "_____$0.30"},
      {"$$#####.##", {1234.565}, "__$1234.57"},
  });
}

TEST(EditPatternTest, NegativeThatRoundsToZeroHasNoMinus) {
  ExpectAll({
      {"$$#####.##", {-0.001}, "_____$0.00"},
      {"$$#####.##", {0.3 - (0.1 + 0.2)}, "_____$0.00"},
      {"$$#####.##", {-0.0}, "_____$0.00"},
      {"####", {-0.4}, "___0"},
      {"#. ", {-0.49}, "0._"},
      {kThreeAmounts,
       {100.1, 100.1, 100.1 - 100.1000000000001},
       "==>_INCOME____$100.10__EXPENSE____$100.10___TOTAL______$0.00"},
  });
}

TEST(EditPatternTest, LiteralsAroundFields) {
  ExpectAll({
      {"", {}, ""},
      {"no field", {5}, "no_field"},
      {"$#", {7}, "$7"},         // one "$" is a literal
      {"$$ #", {7}, "$$_7"},     // "$$" not followed by "#" too
      {"$$$##", {7}, "$__$7"},   // the field starts at the last "$$"
      {".##", {7}, "._7"},       // a point before any "#" is a literal
      {"#.#.", {1.25}, "1.3."},  // the second point follows the field
      {"[####]", {-5}, "[__-5]"},
      {"##$$##", {1, 2}, "_1__$2"},
  });
}

TEST(EditPatternTest, MissingValuesRenderZeroAndExtraValuesAreIgnored) {
  ExpectAll({
      {"#### ####", {5}, "___5____0"},
      {"$$##.##", {}, "__$0.00"},
      {"#### ####", {1, 2, 3}, "___1____2"},
  });
  EXPECT_EQ(FormatEditPattern("## ##", {4.0, 2.0}), Blanks("_4__2"));
}

TEST(EditPatternTest, LargeAndNonFiniteValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ExpectAll({
      {"################", {1e15}, "1000000000000000"},
      {"###############", {123456789012345}, "123456789012345"},
      {"$$#############.##", {9999999999999.99}, "_$9999999999999.99"},
      {"$$#############.##", {-1234567890123.45}, "-$1234567890123.45"},
      {"####", {1e20}, "%100000000000000000000"},
      {"x####y", {inf}, "x%?y"},
      {"x####y", {-inf}, "x%?y"},
      {"x####y", {nan}, "x%?y"},
      {"$$#####.##", {1e-300}, "_____$0.00"},
      {"$$#####.##", {-5e-324}, "_____$0.00"},
  });
  std::string huge = FormatEditPattern("####", {1e300});
  EXPECT_EQ(huge, "%1" + std::string(300, '0'));
  EXPECT_EQ(FormatEditPattern("####", {-std::numeric_limits<double>::max()}).substr(0, 17),
            "%-179769313486232");
}

// The exact form. Amounts are given as typed (up to 2 decimals, the nearest
// MBF value) or as the exact value of a double.
Amount Typed(const char* text) {
  Amount a;
  EXPECT_TRUE(Amount::FromDecimal(text, &a).ok()) << text;
  return a;
}

Amount Mbf(const char (&bytes)[9]) { return Amount::FromMbf(std::string_view(bytes, 8)); }

Amount Exactly(double v) {
  Amount a;
  EXPECT_TRUE(Amount::FromDouble(v, &a).ok()) << v;
  return a;
}

struct AmountCase {
  const char* pattern;
  std::vector<Amount> values;
  const char* expected;
};

void ExpectAll(const std::vector<AmountCase>& cases) {
  for (const auto& c : cases) {
    std::string values;
    for (const Amount& v : c.values) values += " " + v.DecimalText();
    EXPECT_EQ(FormatEditPattern(c.pattern, c.values), Blanks(c.expected))
        << "pattern \"" << c.pattern << "\" amounts" << values;
  }
}

TEST(EditPatternAmountTest, WorkedExamples) {
  ExpectAll({
      {"$$#####.##", {Typed("1234.5")}, "__$1234.50"},
      {"$$#####.##", {Typed("0")}, "_____$0.00"},
      {"$$#####.##", {Exactly(0.456)}, "_____$0.46"},
      {"$$#####.##", {Typed("123456.78")}, "$123456.78"},
      {"$$#####.##", {Typed("1234567")}, "%$1234567.00"},
      // No amount is 999999.995; the one just above it overflows by rounding.
      {"$$#####.##", {Mbf("\xB9\x1E\x85\xEB\xFF\x23\x74\x94")}, "%$1000000.00"},
      {"$$#####.##", {Typed("-12.5")}, "___-$12.50"},
      {"$$#####.##", {Typed("-123456.78")}, "%-$123456.78"},
      {"$$####.##", {Typed("1234.5")}, "_$1234.50"},
      {"$$####.##", {Typed("123456")}, "%$123456.00"},
      {kThreeAmounts,
       {Typed("1500"), Typed("250.75"), Typed("1249.25")},
       "==>_INCOME___$1500.00__EXPENSE____$250.75___TOTAL___$1249.25"},
      {kThreeAmounts,
       {Typed("0"), Typed("80"), Typed("-80")},
       "==>_INCOME______$0.00__EXPENSE_____$80.00___TOTAL____-$80.00"},
      {"####", {Typed("7")}, "___7"},
      {"####", {Typed("-5")}, "__-5"},
      {"#. ", {Typed("3")}, "3._"},
  });
}

// Exact halves go away from zero; a hair below a half goes towards it.
TEST(EditPatternAmountTest, TheExactValueDecidesAHalf) {
  const double below = std::nextafter(0.125, 0.0);
  ExpectAll({
      {"#.##", {Exactly(0.125)}, "0.13"},
      {"##.##", {Exactly(-0.125)}, "-0.13"},
      {"#.##", {Exactly(below)}, "0.12"},
      {"##.##", {Exactly(-below)}, "-0.12"},
      {"####", {Exactly(2.5)}, "___3"},
      {"####", {Exactly(-2.5)}, "__-3"},
      {"####", {Exactly(std::nextafter(2.5, 0.0))}, "___2"},
      {"##.###", {Typed("1.5")}, "_1.500"},
      {"#.#", {Typed("0.05")}, "0.1"},  // the nearest MBF value lies above 0.05
      {"#.#", {Typed("0.35")}, "0.3"},  // and this one below 0.35
      {"$$#####.##", {Typed("0.01")}, "_____$0.01"},
  });
}

TEST(EditPatternAmountTest, NegativeThatRoundsToZeroHasNoMinus) {
  Amount tiny = Typed("0.1");
  EXPECT_TRUE(tiny.Add(Typed("0.2")).ok());
  EXPECT_TRUE(tiny.Subtract(Typed("0.3")).ok());
  ExpectAll({
      {"$$#####.##", {Exactly(-0.001)}, "_____$0.00"},
      {"$$#####.##", {Exactly(-0.004999)}, "_____$0.00"},
      {"$$#####.##", {Exactly(-0.005)}, "____-$0.01"},  // -0.005000000000000000104...
      {"$$#####.##", {Typed("-0")}, "_____$0.00"},
      {"####", {Exactly(-0.4)}, "___0"},
      {"$$#####.##", {tiny}, "_____$0.00"},
      {"$$#####.##", {-tiny}, "_____$0.00"},
  });
}

// Where the exact form and the double form part, as the header says.
TEST(EditPatternAmountTest, WhereTheDoubleFormDiffers) {
  Amount beyond_doubles = Exactly(std::ldexp(1.0, 55));
  EXPECT_TRUE(beyond_doubles.Add(Typed("1")).ok());
  const Amount largest = Amount::FromMbf(std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F\xFF", 8));
  struct Difference {
    const char* pattern;
    Amount value;
    const char* exact;
    const char* from_double;
  } cases[] = {
      // Just below a half, by less than the 15th significant digit.
      {"#.##", Exactly(2.675), "2.67", "2.68"},
      {"#.##", Exactly(1.005), "1.00", "1.01"},
      {"$$#####.##", Exactly(-185.17499999999998), "__-$185.17", "__-$185.18"},
      {"####", Exactly(std::nextafter(0.5, 0.0)), "___0", "___1"},
      {"#.#", Typed("0.35"), "0.3", "0.4"},
      // The amount nearest 999999.995 lies below it.
      {"$$#####.##", Mbf("\xB8\x1E\x85\xEB\xFF\x23\x74\x94"), "$999999.99", "%$1000000.00"},
      // A half at the 15th significant digit: the double form rounds it to even.
      {"$$#############.##", Exactly(1234567890123.125), "_$1234567890123.13",
       "_$1234567890123.12"},
      // More than 15 significant digits down to the last decimal.
      {"$$#####.##", Exactly(12345678901234.56), "%$12345678901234.56", "%$12345678901234.60"},
      {"#################", beyond_doubles, "36028797018963969", "36028797018964000"},
      {"####", largest, "%170141183460469229370504062281061498880",
       "%170141183460469000000000000000000000000"},
  };
  for (const Difference& c : cases) {
    EXPECT_EQ(FormatEditPattern(c.pattern, {c.value}), Blanks(c.exact)) << c.value.DecimalText();
    EXPECT_EQ(FormatEditPattern(c.pattern, {c.value.ToDouble()}), Blanks(c.from_double))
        << c.value.DecimalText();
  }
}

// Typed amounts and running sums of them, of both signs, below 10^9: both
// forms show the same in every amount field of the suite.
TEST(EditPatternAmountTest, AgreesWithTheDoubleFormOnTypedAmountsAndTheirSums) {
  std::mt19937_64 rng(3);
  std::uniform_int_distribution<long long> cents(0, 99999999999LL);
  for (int book = 0; book < 200; ++book) {
    Amount sum;
    for (int i = 0; i < 200; ++i) {
      const long long c = cents(rng) / (i % 3 == 0 ? 1 : 10000);
      std::string text =
          std::to_string(c / 100) + "." + std::to_string(c % 100 / 10) + std::to_string(c % 10);
      Amount term = Typed(text.c_str());
      ASSERT_TRUE((rng() & 1 ? sum.Add(term) : sum.Subtract(term)).ok());
      if (std::fabs(sum.ToDouble()) >= 1e9) sum = Amount();
      for (const Amount& v : {term, sum}) {
        for (const char* pattern : {"$$#####.##", "$$####.##"}) {
          ASSERT_EQ(FormatEditPattern(pattern, {v}), FormatEditPattern(pattern, {v.ToDouble()}))
              << v.DecimalText();
        }
      }
    }
  }
}

// The header's promise: at most 15 significant digits down to the field's
// last decimal, and more than a unit of the 15th away from a half there.
TEST(EditPatternAmountTest, AgreesWithTheDoubleFormAwayFromHalves) {
  const char* patterns[] = {"###############", "##############.#", "#############.##",
                            "############.###"};
  std::mt19937_64 rng(17);
  std::uniform_int_distribution<int> exponent(128 - 10, 128 + 40);
  int compared = 0;
  for (int i = 0; i < 50000; ++i) {
    std::string bytes(8, '\0');
    const uint64_t r = rng();
    for (size_t k = 0; k < 7; ++k) bytes[k] = static_cast<char>(r >> (8 * k));
    bytes[7] = static_cast<char>(exponent(rng));
    const Amount v = Amount::FromMbf(bytes);
    const double magnitude = std::fabs(v.ToDouble());
    const std::string text = (v.IsNegative() ? -v : v).DecimalText();
    const size_t point = text.find('.');
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    for (size_t d = 0; d < 4; ++d) {
      if (magnitude >= std::pow(10.0, 15.0 - static_cast<double>(d))) continue;
      const double rest = fraction.size() > d ? std::stod("0." + fraction.substr(d)) : 0;
      const double unit = std::pow(10.0, std::floor(std::log10(magnitude)) - 14);
      if (std::fabs(rest - 0.5) * std::pow(10.0, -static_cast<double>(d)) <= unit) continue;
      ASSERT_EQ(FormatEditPattern(patterns[d], {v}), FormatEditPattern(patterns[d], {v.ToDouble()}))
          << patterns[d] << " " << v.DecimalText();
      ++compared;
    }
  }
  EXPECT_GT(compared, 100000);
}

TEST(EditPatternAmountTest, MissingValuesRenderZeroAndExtraValuesAreIgnored) {
  ExpectAll({
      {"#### ####", {Typed("5")}, "___5____0"},
      {"$$##.##", {}, "__$0.00"},
      {"#### ####", {Typed("1"), Typed("2"), Typed("3")}, "___1____2"},
      {"no field", {Typed("5")}, "no_field"},
  });
}

// Counters take the integer path; it must give the bytes of the general one
// for every 16-bit value in every pattern of the suite, and in fields with a
// dollar sign, a point or decimals too.
TEST(EditPatternTest, IntegersGiveTheSameTextAsTheGeneralFormatter) {
  const char* patterns[] = {"####",
                            "##",
                            " ####",
                            "#####  #### #### #### ####",
                            "   ####   ",
                            "#### #### ####  ",
                            "#. ",
                            "$$#####.##",
                            "$$####.##",
                            kThreeAmounts,
                            "RECORD ==> ####",
                            "#.##",
                            "$$#",
                            "[##.]",
                            "x"};
  std::vector<int> values;
  for (int v = -32768; v <= 32767; ++v) values.push_back(v);
  for (int v :
       {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -999999999, 1000000000}) {
    values.push_back(v);
  }
  for (const char* pattern : patterns) {
    for (int v : values) {
      const int a = v / 3, b = -(v / 2);
      const std::string text = FormatEditPatternIntegers(pattern, {v, a, b});
      ASSERT_EQ(text, FormatEditPattern(pattern, {static_cast<double>(v), static_cast<double>(a),
                                                  static_cast<double>(b)}))
          << "pattern \"" << pattern << "\" value " << v;
      const int given[] = {v, a, b};
      const IntegerEditPattern parsed(pattern);
      ASSERT_EQ(parsed.Fits(given), text.size() == std::strlen(pattern))
          << "pattern \"" << pattern << "\" value " << v;
      ASSERT_EQ(parsed.Length(given), text.size()) << "pattern \"" << pattern << "\" value " << v;
      const size_t n = static_cast<size_t>(v & 31);
      char prefix[64];
      const size_t made = parsed.FormatPrefix(given, n, prefix);
      ASSERT_EQ(std::string(prefix, made), text.substr(0, n))
          << "pattern \"" << pattern << "\" value " << v;
      // Each value may go anywhere in the range said to make the same
      // characters.
      IntegerEditPattern::Range alike[3];
      ASSERT_EQ(parsed.FormatPrefix(given, n, prefix, alike), made);
      for (size_t k = 0; k < 3; ++k) {
        ASSERT_LE(alike[k].least, given[k]);
        ASSERT_GE(alike[k].most, given[k]);
        for (int other : {alike[k].least, alike[k].most}) {
          int moved[] = {v, a, b};
          moved[k] = other;
          char same[64];
          ASSERT_EQ(std::string(same, parsed.FormatPrefix(moved, n, same)), text.substr(0, n))
              << "pattern \"" << pattern << "\" value " << v << " field " << k << " as " << other;
        }
      }
    }
  }
  EXPECT_EQ(FormatEditPatternIntegers("#### ####", {5}), Blanks("___5____0"));
  EXPECT_EQ(FormatEditPatternIntegers("####", {}), Blanks("___0"));
}

// A counter wider than its field leaves the first few characters of each
// value: they stay alike for a whole run of values.
TEST(EditPatternTest, APrefixTellsTheValuesThatMakeItAlike) {
  struct PrefixCase {
    const char* pattern;
    int value;
    size_t n;
    const char* prefix;
    int least, most;
  } cases[] = {
      {"####", 12345, 2, "%1", 10000, 19999},
      {"####", 12345, 3, "%12", 12000, 12999},
      {"####", -12345, 3, "%-1", -19999, -10000},
      {"####", 123, 1, " ", 100, 999},
      {"####", 123, 2, " 1", 100, 199},
      {"####", -5, 4, "  -5", -5, -5},
      {"####", 0, 3, "   ", 0, 9},
      {"###", -7, 1, " ", -9, -1},
      {"RECORD ==> ####", 12345, 2, "RE", std::numeric_limits<int>::min(),
       std::numeric_limits<int>::max()},
      {"####", std::numeric_limits<int>::min(), 2, "%-", std::numeric_limits<int>::min(),
       -1000000000},
      {"####", 2000000000, 3, "%20", 2000000000, 2099999999},
      {"####", 2000000000, 2, "%2", 2000000000, std::numeric_limits<int>::max()},
  };
  for (const PrefixCase& c : cases) {
    const IntegerEditPattern parsed(c.pattern);
    const int given[] = {c.value};
    char prefix[64];
    IntegerEditPattern::Range alike[1];
    const size_t made = parsed.FormatPrefix(given, c.n, prefix, alike);
    EXPECT_EQ(std::string(prefix, made), c.prefix) << c.pattern << " " << c.value;
    EXPECT_EQ(alike[0].least, c.least) << c.pattern << " " << c.value;
    EXPECT_EQ(alike[0].most, c.most) << c.pattern << " " << c.value;
  }
}

TEST(EditPatternTest, AFieldOfManyPlaces) {
  const std::string pattern = "#." + std::string(63, '#');
  const std::string half = "0.5" + std::string(62, '0');
  EXPECT_EQ(FormatEditPattern(pattern, {0.5}), half);
  EXPECT_EQ(FormatEditPattern(pattern, {-0.5}), "%-" + half);
  EXPECT_EQ(FormatEditPattern(pattern, {-Amount()}), "0." + std::string(63, '0'));
  Amount a;
  ASSERT_TRUE(Amount::FromDouble(-0.5, &a).ok());
  EXPECT_EQ(FormatEditPattern(pattern, {a}), "%-" + half);
}

// The rule written out once more, from printf's decimal digits instead of the
// formatter's: `digits` (a natural number's digits, the value times
// 10^`point_shift`... see below) rounded half away from zero to `decimals`
// places and laid out in a "$$...#.##"-like field of `width` with `decimals`.
std::string LaidOut(bool negative, std::string digits, size_t decimals, size_t width, bool dollar,
                    bool point) {
  const size_t first = digits.find_first_not_of('0');
  digits = first == std::string::npos ? "0" : digits.substr(first);
  if (digits == "0") negative = false;
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  std::string text = negative ? "-" : "";
  if (dollar) text += '$';
  text += digits.substr(0, digits.size() - decimals);
  if (point) text += "." + digits.substr(digits.size() - decimals);
  return text.size() > width ? "%" + text : std::string(width - text.size(), ' ') + text;
}

// Digits of the value `integer`.`fraction` rounded half away from zero at
// `decimals` places, as a natural number.
std::string RoundedDigits(std::string integer, std::string fraction, size_t decimals) {
  fraction.resize(std::max(fraction.size(), decimals + 1), '0');
  std::string digits = integer + fraction.substr(0, decimals);
  if (fraction[decimals] >= '5') {
    size_t i = digits.size();
    for (; i > 0 && digits[i - 1] == '9'; --i) digits[i - 1] = '0';
    if (i == 0) {
      digits.insert(0, 1, '1');
    } else {
      ++digits[i - 1];
    }
  }
  return digits;
}

// The double form as documented: the value to 15 significant digits (printf
// rounds the binary value correctly), then half away from zero.
std::string DoubleOracle(double v, size_t decimals, size_t width, bool dollar) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  const std::string text = buf;  // d.dddddddddddddde[+-]XX
  const std::string mantissa = text.substr(0, 1) + text.substr(2, 14);
  const int exponent = std::atoi(text.c_str() + text.find('e') + 1);
  // The value is 0.mantissa * 10^(exponent + 1).
  std::string integer, fraction;
  if (exponent >= 0) {
    const size_t n = static_cast<size_t>(exponent) + 1;
    integer = n <= 15 ? mantissa.substr(0, n) : mantissa + std::string(n - 15, '0');
    fraction = n < 15 ? mantissa.substr(n) : "";
  } else {
    integer = "0";
    fraction = std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
  }
  return LaidOut(
      v<0, RoundedDigits(integer, fraction, decimals), decimals, width, dollar, decimals> 0);
}

std::string AmountOracle(const Amount& a, size_t decimals, size_t width, bool dollar) {
  std::string text = a.DecimalText();
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  const size_t dot = text.find('.');
  const std::string integer = text.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  return LaidOut(negative, RoundedDigits(integer, fraction, decimals), decimals, width, dollar,
                 decimals > 0);
}

// The common amounts take a short way to their digits; it must give what the
// rule gives, for the cents a book holds, for values next to a half, and for
// values of any size. Against the rule written out again, here.
TEST(EditPatternTest, EveryValueRendersByTheRule) {
  struct Field {
    const char* pattern;
    size_t decimals, width;
    bool dollar;
  } fields[] = {{"$$#####.##", 2, 10, true},
                {"$$####.##", 2, 9, true},
                {"###.#", 1, 5, false},
                {"####", 0, 4, false},
                {"#.###", 3, 5, false}};
  std::mt19937_64 rng(1987);
  std::vector<double> values = {0.005,
                                0.015,
                                2.675,
                                1.005,
                                0.125,
                                999999.995,
                                1e7 - 0.005,
                                4503599627370495.5,
                                0.0049999999999999999,
                                1e-300,
                                5e-324};
  for (int i = 0; i < 15000; ++i) {
    const double cents = static_cast<double>(rng() % 2000000000) / 100;
    const double half = (static_cast<double>(rng() % 200000000) + 0.5) / 100;
    // At every distance from the half, on either side of where the short way
    // stops being sure.
    const double near = half + std::ldexp(static_cast<double>(rng() % 64) - 32.0,
                                          -15 - static_cast<int>(rng() % 30));
    const double any =
        std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 90) - 70);
    for (double v : {cents, half, near, any}) values.push_back(rng() % 2 ? v : -v);
  }
  for (const Field& f : fields) {
    for (double v : values) {
      ASSERT_EQ(FormatEditPattern(f.pattern, {v}), DoubleOracle(v, f.decimals, f.width, f.dollar))
          << f.pattern << " " << testing::PrintToString(v);
      Amount a;
      if (!Amount::FromDouble(v, &a).ok()) continue;  // outside the amounts' range
      ASSERT_EQ(FormatEditPattern(f.pattern, {a}), AmountOracle(a, f.decimals, f.width, f.dollar))
          << f.pattern << " " << a.DecimalText();
      std::string appended = "<";
      AppendEditPattern(&appended, f.pattern, a);
      ASSERT_EQ(appended, "<" + FormatEditPattern(f.pattern, {a}));
    }
  }
}

}  // namespace
}  // namespace checkbook
