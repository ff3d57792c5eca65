// MBF doubles and exact amounts from any bytes: an amount read from 8 bytes
// writes back the same 8 bytes, the double it gives is the codec's, and sums
// behave as sums do. Typed text and edit patterns must not fail badly either.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/amount.h"
#include "foundation/edit_pattern.h"
#include "foundation/mbf.h"

namespace {

// Aborting is what makes the fuzzer report the input as a failure; a plain return would let the
// run go on.
void Expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "amount: %s\n", what);
  std::abort();
}

// Equal bytes cover a NaN, which does not compare equal to itself; the == covers 0.0 and -0.0,
// whose bytes differ.
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || a == b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace checkbook;
  if (size < 16) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Amount a = Amount::FromMbf(bytes, 0), b = Amount::FromMbf(bytes, 8);

  MbfBytes back = a.ToMbf();
  // Byte 7 is the exponent. When it is 0 the amount is zero whatever the other seven bytes hold,
  // so those are not expected back and eight zero bytes are.
  if (bytes[7] != 0) {
    Expect(std::memcmp(back.data(), bytes.data(), 8) == 0, "an amount wrote back other bytes");
  } else {
    Expect(a.IsZero() && back == MbfBytes{}, "e = 0 is not zero");
  }
  const double d = DecodeMbf(bytes, 0);
  Expect(SameDouble(d, a.ToDouble()), "the amount's double is not the codec's");
  MbfBytes encoded;
  // An IEEE double has fewer mantissa bits than an MBF double, so d may be rounded; the round trip
  // is therefore compared with d and not with the input bytes.
  if (EncodeMbf(d, &encoded).ok()) {
    Expect(SameDouble(DecodeMbf(std::string(encoded.begin(), encoded.end())), d),
           "a double does not survive encoding");
  }

  Amount sum = a, other = b;
  const bool added = sum.Add(b).ok();
  const bool added_back = other.Add(a).ok();
  // The two results are compared only when both additions succeed; when both fail, agreeing on the
  // failure is enough.
  Expect(added == added_back && (!added || sum == other), "a sum depends on the order");
  Amount less = a, plus_negative = a;
  const bool subtracted = less.Subtract(b).ok();
  // The amounts are compared after a failure too, so both routes must leave the same value behind.
  Expect(subtracted == plus_negative.Add(-b).ok() && less == plus_negative,
         "subtracting is not adding the negative");
  Amount zero = a;
  Expect(zero.Subtract(a).ok() && zero.IsZero(), "an amount less itself is not zero");
  Expect((a <=> b) == 0 ? a == b : a != b, "the order disagrees with equality");
  Expect(-(-a) == a, "negating twice changes the amount");

  const std::string_view text(bytes.data() + 16, bytes.size() - 16);
  Amount typed;
  MbfBytes typed_bytes;
  const bool ok = Amount::FromDecimal(text, &typed).ok();
  Expect(ok == EncodeDecimalAmount(text, &typed_bytes).ok(), "typed text read two ways");
  if (ok) {
    Expect(typed.ToMbf() == typed_bytes, "typed text encoded two ways");
    (void)typed.DecimalText();
  }
  // Without a zero byte, cut is npos and substr takes the whole text.
  const size_t cut = text.find('\0');
  (void)FormatEditPattern(text.substr(0, cut), {a.ToDouble(), b.ToDouble()});
  (void)FormatEditPattern(text.substr(0, cut), {a, b});
  return 0;
}
