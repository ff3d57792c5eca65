/*
 * Builds amounts from doubles, typed text or hex, turns them back into hex, and loads the sum
 * files as SumCase records whose hex terms become amounts only through Terms or FromHex. Bad input
 * is reported with EXPECT, so the helpers still return a value and the calling test goes on.
 */
#include "foundation/amount_testing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace checkbook {

Amount Exactly(double value) {
  Amount a;
  EXPECT_TRUE(Amount::FromDouble(value, &a).ok()) << value;
  return a;
}

Amount Typed(std::string_view text) {
  Amount a;
  EXPECT_TRUE(Amount::FromDecimal(text, &a).ok()) << text;
  return a;
}

std::string HexOf(const Amount& a) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (unsigned char c : a.ToMbf()) {
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

Amount FromHex(std::string_view hex) {
  EXPECT_EQ(hex.size(), 16u) << hex;
  MbfBytes b{};
  // The second condition stops at the last complete pair, so a short string leaves the remaining
  // bytes zero after the size check has failed.
  for (size_t i = 0; i < b.size() && 2 * i + 2 <= hex.size(); ++i) {
    b[i] = static_cast<unsigned char>(std::stoi(std::string(hex.substr(2 * i, 2)), nullptr, 16));
  }
  return Amount::FromMbf(b);
}

std::vector<SumCase> ReadSums(const std::string& name) {
  std::ifstream in(std::string(CHECKBOOK_FOUNDATION_TESTDATA) + "/" + name);
  EXPECT_TRUE(in) << name;
  std::vector<SumCase> cases;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::istringstream words(line);
    SumCase c{n, {}, {}};
    for (std::string w; words >> w;) {
      // Reading stops after the word following "=". A blank line still becomes a case, with no
      // terms and an empty sum.
      if (w == "=") {
        words >> c.sum;
        break;
      }
      c.terms.push_back(w);
    }
    cases.push_back(c);
  }
  EXPECT_FALSE(cases.empty()) << name;
  return cases;
}

std::vector<Amount> Terms(const SumCase& c) {
  std::vector<Amount> out;
  for (const std::string& t : c.terms) out.push_back(FromHex(t));
  return out;
}

}  // namespace checkbook
