// Shared by KELBRIN's tests: a fresh book on a fake platform, access to its
// HELP.DAT records, a byte comparison that names the record and offset that
// differ, and whole-screen golden files.
#ifndef CHECKBOOK_KELBRIN_KELBRIN_TESTING_H_
#define CHECKBOOK_KELBRIN_KELBRIN_TESTING_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "foundation/fake_platform.h"
#include "foundation/files_testing.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "kelbrin/kelbrin.h"

namespace checkbook::kelbrin {

inline std::string Golden(const std::string& name) {
  return ReadFile(std::string(CHECKBOOK_TESTDATA) + "/" + name);
}

// The screen against a golden file, with the first line that differs.
inline testing::AssertionResult MatchesGolden(const std::string& screen, const std::string& name) {
  const std::string want = Golden(name);
  if (screen == want) return testing::AssertionSuccess();
  size_t line = 1, i = 0;
  while (i < screen.size() && i < want.size() && screen[i] == want[i]) {
    if (screen[i++] == '\n') ++line;
  }
  return testing::AssertionFailure() << name << " differs at line " << line << "; the screen:\n"
                                     << screen;
}

inline size_t At(int record, size_t offset) {
  return static_cast<size_t>(record - 1) * kHelpRecordLength + offset;
}

// Puts `bytes` at `offset` of `record` in a whole HELP.DAT image.
inline void Patch(std::string* help, int record, size_t offset, const std::string& bytes) {
  if (help->size() < At(record, offset) + bytes.size()) {
    help->resize(At(record, offset) + bytes.size(), '\0');
  }
  help->replace(At(record, offset), bytes.size(), bytes);
}

// Equal images, or the first record and offset where they differ.
inline testing::AssertionResult SameHelp(const std::string& want, const std::string& got) {
  for (size_t i = 0; i < want.size() && i < got.size(); ++i) {
    if (want[i] == got[i]) continue;
    char line[120];
    std::snprintf(line, sizeof line, "record %zu offset %zu: want 0x%02x, got 0x%02x",
                  i / kHelpRecordLength + 1, i % kHelpRecordLength,
                  static_cast<unsigned char>(want[i]), static_cast<unsigned char>(got[i]));
    return testing::AssertionFailure() << line;
  }
  if (want.size() != got.size()) {
    return testing::AssertionFailure() << "size: want " << want.size() << ", got " << got.size();
  }
  return testing::AssertionSuccess();
}

// The 2-byte integer v, low byte first.
inline std::string Int16(int v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

class KelbrinTest : public testing::Test {
 protected:
  KelbrinTest() { EXPECT_TRUE(WriteFreshHelpFile(fake_.files, "122226").ok()); }

  std::string Help() const { return fake_.files.Contents("HELP.DAT"); }
  std::string Record(int n) const { return Help().substr(At(n, 0), kHelpRecordLength); }
  void SetHelp(const std::string& bytes) { fake_.files.SetContents("HELP.DAT", bytes); }
  void SetRecord(int n, const std::string& bytes) {
    std::string h = Help();
    Patch(&h, n, 0, bytes);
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
