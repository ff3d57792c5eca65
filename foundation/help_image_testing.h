// HELP.DAT images for tests: a whole file's bytes, its records by number,
// read and changed through the record types.
#ifndef CHECKBOOK_FOUNDATION_HELP_IMAGE_TESTING_H_
#define CHECKBOOK_FOUNDATION_HELP_IMAGE_TESTING_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/fake_platform.h"
#include "foundation/help_file.h"

namespace checkbook {

// Where byte `offset` of record `n` stands in a HELP.DAT image.
constexpr size_t HelpOffset(int n, size_t offset = 0) {
  return static_cast<size_t>(n - 1) * kHelpRecordLength + offset;
}

// Puts `bytes` at `offset` of record `n` of a whole HELP.DAT image; a shorter
// image grows with zeros.
void PatchHelp(std::string* help, int n, size_t offset, std::string_view bytes);

class HelpImage {
 public:
  explicit HelpImage(std::string bytes = "") : bytes_(std::move(bytes)) {}
  // The HELP.DAT of a fresh book dated `today`, as "checkbook new" writes it.
  static HelpImage Fresh(std::string_view today);
  // The HELP.DAT the fake files hold now ("" when none).
  static HelpImage Of(const FakeFiles& files);

  const std::string& bytes() const { return bytes_; }
  // Record n's 64 bytes; fewer, or none, past the end of the image.
  std::string Record(int n) const;
  // Record n as its record type: Get<DriveRecord>(kDriveRecord).
  template <typename R>
  R Get(int n) const {
    return R(Record(n));
  }
  // Puts `bytes` at `offset` of record n; a shorter image grows with zeros.
  void Patch(int n, size_t offset, std::string_view bytes);
  void Put(int n, std::string_view record) { Patch(n, 0, record); }
  // Record n changed through its record type by `change(R*)`.
  template <typename R, typename Change>
  void Edit(int n, Change change) {
    R r(Record(n));
    change(&r);
    Put(n, r.bytes());
  }
  // The image as the fake files' HELP.DAT.
  void WriteTo(FakeFiles& files) const;

 private:
  std::string bytes_;
};

// Equal images, or the first record and offset where they differ.
testing::AssertionResult SameHelp(const std::string& want, const std::string& got);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_HELP_IMAGE_TESTING_H_
