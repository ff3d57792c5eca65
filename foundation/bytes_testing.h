// Byte helpers for tests that spell out the bytes of records and files.
#ifndef CHECKBOOK_FOUNDATION_BYTES_TESTING_H_
#define CHECKBOOK_FOUNDATION_BYTES_TESTING_H_

#include <string>
#include <string_view>
#include <vector>

namespace checkbook {

// A 2-byte integer as the files store it, low byte first.
inline std::string Int16Bytes(int v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// The whole records of `length` bytes in `bytes`; a partial one at the end is left out.
inline std::vector<std::string> SplitRecords(std::string_view bytes, size_t length) {
  std::vector<std::string> out;
  for (size_t at = 0; at + length <= bytes.size(); at += length) {
    out.emplace_back(bytes.substr(at, length));
  }
  return out;
}

// Records end to end, as a file holds them.
inline std::string JoinRecords(const std::vector<std::string>& records) {
  std::string out;
  for (const std::string& r : records) out += r;
  return out;
}

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_BYTES_TESTING_H_
