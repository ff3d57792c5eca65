/*
 * Checks what ReadStartupSettings takes from a HELP.DAT held in memory. The fixture writes a fresh
 * book's file; a test then patches single records through Record and SetRecord, or shortens the
 * whole file, before it reads the settings. The cases cover field conversion, the limit on the
 * clear code's length, and the errors for a missing or short file, where the program asked for
 * decides which records must be there.
 */
#include "foundation/startup_settings.h"

#include <gtest/gtest.h>

#include "foundation/fake_platform.h"
#include "foundation/fresh_book.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"

namespace checkbook {
namespace {

// A fresh book's HELP.DAT on the in-memory files.
class StartupSettingsTest : public testing::Test {
 protected:
  StartupSettingsTest() { EXPECT_TRUE(WriteFreshHelpFile(files_, "122226").ok()); }
  std::string Help() { return files_.Contents("HELP.DAT"); }
  std::string Record(int n) { return HelpImage::Of(files_).Record(n); }
  void SetRecord(int n, const std::string& bytes) {
    HelpImage h = HelpImage::Of(files_);
    h.Put(n, bytes);
    h.WriteTo(files_);
  }
  FakeFiles files_;
};

TEST_F(StartupSettingsTest, StartupSettings) {
  AccountRecord r3(Record(3));
  r3.set_current_account("HOME");
  r3.set_toggle('1');
  SetRecord(3, r3.bytes());
  PercentRecord r5(Record(5));
  r5.set_credit(1, "7.5");
  // Slots count from 1 here and from 0 in the settings, so slot 2 lands in credit[1]; text without
  // a number reads as 0.
  r5.set_credit(2, "ABCD");
  r5.set_depreciation(3, "10");
  SetRecord(5, r5.bytes());
  StartupSettings s;
  ASSERT_TRUE(ReadStartupSettings(files_, ProgramId::kReports, &s).ok());
  EXPECT_EQ(s.titles[0], " CHECKBOOK & LEDGER SUITE   ");
  EXPECT_EQ(s.titles[0].size(), 28u);
  EXPECT_EQ(s.current_account, "HOME   ");
  EXPECT_EQ(s.account, "HOME");
  EXPECT_EQ(s.toggle, '1');
  EXPECT_EQ(s.clear_code, "\x1b[2J");
  EXPECT_EQ(s.backspace, 8);
  EXPECT_EQ(s.drives[1], 'A');
  EXPECT_EQ(s.current_date, "122226");
  EXPECT_DOUBLE_EQ(s.credit[0], 7.5);
  EXPECT_DOUBLE_EQ(s.credit[1], 0);
  EXPECT_DOUBLE_EQ(s.depreciation[2], 10);
}

// The length byte is taken as stored up to the code's four bytes; a larger
// one (a book from elsewhere) must not reach the reserved bytes behind them.
TEST_F(StartupSettingsTest, ClearCodeLengthAsStoredUpToFourBytes) {
  struct Case {
    int stored;
    size_t used;
  } cases[] = {{0, 0}, {2, 2}, {4, 4}, {5, 4}, {6, 4}, {63, 4}, {255, 4}};
  for (const Case& c : cases) {
    std::string r7 = Record(7);
    r7[0] = static_cast<char>(c.stored);
    // Ten bytes replace ten, so the record keeps its size. They start right behind the code's
    // bytes 1 to 4, so a stored length of 5 would let the escape character through if it were not
    // cut to 4.
    r7.replace(5, 10, "\x1b]0;OWNED\a");
    SetRecord(7, r7);
    StartupSettings s;
    ASSERT_TRUE(ReadStartupSettings(files_, ProgramId::kAllocate, &s).ok());
    EXPECT_EQ(s.clear_code, r7.substr(1, c.used)) << c.stored;
  }
}

TEST(HelpFileMissingTest, EveryProgramSaysWhereAndHow) {
  FakeFiles files;
  StartupSettings s;
  Status st = ReadStartupSettings(files, ProgramId::kRebuild, &s);
  EXPECT_TRUE(st.IsNotFound());
  EXPECT_NE(st.message().find("/data"), std::string::npos) << st.message();
  EXPECT_NE(st.message().find("checkbook new"), std::string::npos) << st.message();
  // The failed read must not leave a new HELP.DAT behind.
  EXPECT_TRUE(files.Paths().empty());
}

TEST_F(StartupSettingsTest, ShortFileNamesTheMissingRecord) {
  struct Case {
    int records;
    ProgramId program;
    const char* named;
  } cases[] = {
      {5, ProgramId::kAllocate, "record 7 "}, {6, ProgramId::kAllocate, "record 7 "},
      {5, ProgramId::kRebuild, "record 7 "},  {7, ProgramId::kReports, ""},
      {4, ProgramId::kReports, "record 7 "},  {2, ProgramId::kSplit, "record 3 "},
  };
  std::string full = Help();
  for (const auto& c : cases) {
    // The cut falls where the next record would start, which leaves c.records whole records. With
    // 4, REPORTS lacks record 5 as well, yet the message must name record 7.
    files_.SetContents("HELP.DAT", full.substr(0, HelpOffset(c.records + 1)));
    StartupSettings s;
    Status st = ReadStartupSettings(files_, c.program, &s);
    if (*c.named == 0) {
      EXPECT_TRUE(st.ok()) << c.records;
    } else {
      EXPECT_TRUE(st.IsCorruption()) << c.records;
      EXPECT_NE(st.message().find(c.named), std::string::npos) << st.message();
    }
  }
}

}  // namespace
}  // namespace checkbook
