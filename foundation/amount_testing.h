// Amounts for tests: from a double or typed text, written as the 16 hex
// digits of their 8 bytes (byte 0 first) as the reference sums are, and the
// sums of testdata/mbf_sums.txt that every folder's tests check their totals
// against.
#ifndef CHECKBOOK_FOUNDATION_AMOUNT_TESTING_H_
#define CHECKBOOK_FOUNDATION_AMOUNT_TESTING_H_

#include <string>
#include <string_view>
#include <vector>

#include "foundation/amount.h"

namespace checkbook {

// The double's value exactly (the low three mantissa bits zero); a value
// outside MBF's range fails the test.
Amount Exactly(double value);
// The amount a user typing `text` stores; text that is no amount fails the test.
Amount Typed(std::string_view text);

// "cdcccccccccc4c7d" and back.
std::string HexOf(const Amount& a);
Amount FromHex(std::string_view hex);

// One line of a sum file: "<term> <term> ... = <sum>".
struct SumCase {
  int line = 0;
  std::vector<std::string> terms;  // hex
  std::string sum;                 // hex
};

// The cases of `name` in the foundation's testdata/ ("mbf_sums.txt": the
// format's own double-precision sums of amounts of one sign, taken in order
// from 0; "signed_sums.txt": the same rule over both signs). A file that
// cannot be read fails the test.
std::vector<SumCase> ReadSums(const std::string& name);

// The terms of a case as amounts.
std::vector<Amount> Terms(const SumCase& c);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_AMOUNT_TESTING_H_
