// Shared by KELBRIN's tests: a fresh book on a fake platform with its HELP.DAT
// records at hand, and KELBRIN run on it or on a copy of it.
#ifndef CHECKBOOK_KELBRIN_KELBRIN_TESTING_H_
#define CHECKBOOK_KELBRIN_KELBRIN_TESTING_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/bytes_testing.h"
#include "foundation/fake_platform.h"
#include "foundation/golden_testing.h"
#include "foundation/help_file.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"
#include "kelbrin/kelbrin.h"

namespace checkbook::kelbrin {

class KelbrinTest : public testing::Test {
 protected:
  KelbrinTest() { HelpImage::Fresh("122226").WriteTo(fake_.files); }

  std::string Help() const { return fake_.files.Contents("HELP.DAT"); }
  std::string Record(int n) const { return HelpImage(Help()).Record(n); }
  void SetHelp(const std::string& bytes) { fake_.files.SetContents("HELP.DAT", bytes); }
  void SetRecord(int n, const std::string& bytes) {
    std::string h = Help();
    PatchHelp(&h, n, 0, bytes);
    SetHelp(h);
  }
  // An EOF record in use (or free) with the given fields.
  void SetEof(int n, const std::string& name, int eof, bool in_use, const std::string& date) {
    EofRecord r(Record(n));
    r.set_name(name);
    r.set_eof_pointer(eof);
    r.set_in_use(in_use);
    r.set_lrl(85);
    r.set_mod_date(date);
    SetRecord(n, r.bytes());
  }
  void SetSlot(int k, const std::string& name, char flag) {
    AccountListRecord r(Record(kAccountListRecord));
    r.set_slot_name(k, name);
    r.set_slot_flag(k, flag);
    SetRecord(kAccountListRecord, r.bytes());
  }
  void SetRanges(int first_first, int first_last, int second_first, int second_last) {
    RangesRecord r(Record(kRangesRecord));
    r.set_first(first_first, first_last);
    r.set_second(second_first, second_last);
    SetRecord(kRangesRecord, r.bytes());
  }

  // Runs KELBRIN with `keys`; input ends after them.
  int RunWith(const std::string& keys) {
    fake_.console.Type(keys);
    return kelbrin::Run(fake_.platform);
  }
  // A run of its own on a copy of the book; input ends after `keys`.
  std::unique_ptr<FakePlatform> RunCopy(const std::string& keys) {
    auto fake = std::make_unique<FakePlatform>();
    fake->files.SetContents("HELP.DAT", Help());
    fake->console.Type(keys);
    EXPECT_EQ(kelbrin::Run(fake->platform), 0) << keys;
    return fake;
  }
  std::string ScreenAfter(const std::string& keys) { return RunCopy(keys)->console.ScreenText(); }
  std::string Screen() const { return fake_.console.ScreenText(); }
  bool Shown(const std::string& text) const {
    return fake_.console.output().find(text) != std::string::npos;
  }
  const std::string& Output() const { return fake_.console.output(); }

  FakePlatform fake_;
};

}  // namespace checkbook::kelbrin

#endif  // CHECKBOOK_KELBRIN_KELBRIN_TESTING_H_
