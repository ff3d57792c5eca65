/*
 * Makes, reads, patches and compares whole HELP.DAT images held in a string. Fresh gets its image
 * by running the real writer on scratch files, so tests start from the bytes a program would
 * write; Patch and WriteTo then change an image and put it back.
 */
#include "foundation/help_image_testing.h"

#include <cstdio>

#include "foundation/fresh_book.h"

namespace checkbook {

HelpImage HelpImage::Fresh(std::string_view today) {
  FakeFiles scratch;
  Status s = WriteFreshHelpFile(scratch, today);
  EXPECT_TRUE(s.ok()) << s.message();
  return Of(scratch);
}

HelpImage HelpImage::Of(const FakeFiles& files) { return HelpImage(files.Contents(kHelpFileName)); }

std::string HelpImage::Record(int n) const {
  const size_t at = HelpOffset(n);
  // substr throws when it starts past the end, so a missing record is answered here; one cut short
  // gives the bytes it has.
  if (at >= bytes_.size()) return "";
  return bytes_.substr(at, kHelpRecordLength);
}

void PatchHelp(std::string* help, int n, size_t offset, std::string_view bytes) {
  const size_t at = HelpOffset(n, offset);
  // Must grow first, as replace cannot start past the end. With a 100-byte image, 64 bytes for
  // record 3 start at 128, so it grows to 192.
  if (help->size() < at + bytes.size()) help->resize(at + bytes.size(), '\0');
  // As many bytes go out as come in, so the records after the patch keep their places.
  help->replace(at, bytes.size(), bytes);
}

void HelpImage::Patch(int n, size_t offset, std::string_view bytes) {
  PatchHelp(&bytes_, n, offset, bytes);
}

void HelpImage::WriteTo(FakeFiles& files) const { files.SetContents(kHelpFileName, bytes_); }

testing::AssertionResult SameHelp(const std::string& want, const std::string& got) {
  for (size_t i = 0; i < want.size() && i < got.size(); ++i) {
    if (want[i] == got[i]) continue;
    char line[120];
    std::snprintf(line, sizeof line, "record %zu offset %zu: want 0x%02x, got 0x%02x",
                  i / kHelpRecordLength + 1, i % kHelpRecordLength,
                  static_cast<unsigned char>(want[i]), static_cast<unsigned char>(got[i]));
    return testing::AssertionFailure() << line;
  }
  // Reached when the shared part is equal, so one image is the beginning of the other.
  if (want.size() != got.size()) {
    return testing::AssertionFailure() << "size: want " << want.size() << ", got " << got.size();
  }
  return testing::AssertionSuccess();
}

}  // namespace checkbook
