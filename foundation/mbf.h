// MBF doubles (Microsoft Binary Format, double precision), the form of every
// money amount in the account files:
//   bytes 0-6  mantissa, least significant byte first; bit 7 of byte 6 is the
//              sign, and an implied 1 stands just below the binary point
//   byte 7     exponent e; value = (-1)^sign * 0.1m (binary) * 2^(e-128);
//              e = 0 means 0
// The mantissa has 56 significant bits against an IEEE double's 53.
#ifndef CHECKBOOK_FOUNDATION_MBF_H_
#define CHECKBOOK_FOUNDATION_MBF_H_

#include <array>
#include <string>
#include <string_view>

#include "foundation/status.h"

namespace checkbook {

using MbfBytes = std::array<unsigned char, 8>;

// The nearest double (ties to even); e = 0 gives 0 whatever the mantissa.
double DecodeMbf(std::string_view bytes, size_t offset = 0);

// Encodes exactly (every IEEE double in range fits, low bits zero).
// InvalidArgument for a value that is not finite or lies outside MBF's range
// (magnitude 2^127 and above, or nonzero below 2^-128); 0 and -0 give 8 zeros.
Status EncodeMbf(double value, MbfBytes* out);
Status EncodeMbf(double value, std::string* bytes, size_t offset);

// An amount typed as decimal text: optional blanks, an optional sign, up to 9
// integer digits, optionally a point and up to 2 decimals. Encodes the MBF
// value nearest the decimal itself, rounded to the full 56-bit mantissa (not
// the nearest IEEE double widened). InvalidArgument for any other text.
Status EncodeDecimalAmount(std::string_view text, MbfBytes* out);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_MBF_H_
