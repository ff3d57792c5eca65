// SHA-256 (FIPS 180-4), for the hash a page's content security policy
// names its one script by.
#ifndef CHECKBOOK_REPORTS_SHA256_H_
#define CHECKBOOK_REPORTS_SHA256_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace checkbook::reports {

std::array<uint8_t, 32> Sha256(std::string_view bytes);

// Standard base64 with its padding, as the policy writes a hash.
std::string Base64(std::string_view bytes);

}  // namespace checkbook::reports

#endif  // CHECKBOOK_REPORTS_SHA256_H_
