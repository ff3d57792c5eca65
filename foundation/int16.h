// 2-byte integers as the data files store them: signed, two's complement,
// low byte first.
#ifndef CHECKBOOK_FOUNDATION_INT16_H_
#define CHECKBOOK_FOUNDATION_INT16_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace checkbook {

inline int16_t DecodeInt16(std::string_view bytes, size_t offset) {
  auto lo = static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]));
  auto hi = static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset + 1]));
  return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

inline void EncodeInt16(int16_t value, std::string* bytes, size_t offset) {
  auto u = static_cast<uint16_t>(value);
  (*bytes)[offset] = static_cast<char>(u & 0xFF);
  (*bytes)[offset + 1] = static_cast<char>(u >> 8);
}

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_INT16_H_
