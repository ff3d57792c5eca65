#include "foundation/help_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"
#include "foundation/int16.h"

namespace checkbook {
namespace {

std::string Record(const std::string& help, int n) {
  return help.substr(static_cast<size_t>(n - 1) * 64, 64);
}

class HelpFileTest : public testing::Test {
 protected:
  HelpFileTest() { EXPECT_TRUE(WriteFreshHelpFile(files_, "122226").ok()); }
  std::string Help() { return files_.Contents("HELP.DAT"); }
  void SetRecord(int n, const std::string& bytes) {
    std::string h = Help();
    h.replace(static_cast<size_t>(n - 1) * 64, 64, bytes);
    files_.SetContents("HELP.DAT", h);
  }
  FakeFiles files_;
};

TEST_F(HelpFileTest, FreshBookHoldsWhatEveryProgramReads) {
  std::string h = Help();
  ASSERT_EQ(h.size(), 62u * 64);
  EXPECT_EQ(Record(h, 1).substr(0, 27), "CHECKBOOK & LEDGER SUITE   ");
  AccountRecord r3(Record(h, 3));
  EXPECT_EQ(r3.version(), "1.0  ");
  EXPECT_EQ(r3.current_account(), "       ");
  EXPECT_EQ(r3.toggle(), '0');
  DriveRecord r6(Record(h, 6));
  EXPECT_EQ(Record(h, 6).substr(1, 3), "AAA");
  EXPECT_EQ(r6.current_date(), "122226");
  EXPECT_EQ(r6.second_first(), 58);
  EXPECT_EQ(r6.second_last(), 62);
  EXPECT_EQ(Record(h, 7).substr(0, 6), std::string("\x04\x1b[2J\x08", 6));
  AccountListRecord r11(Record(h, 11));
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(r11.slot(k), "       0");
  RangesRecord r12(Record(h, 12));
  EXPECT_EQ(r12.first_first(), 22);
  EXPECT_EQ(r12.first_last(), 42);
  EXPECT_EQ(r12.second_first(), 58);
  EXPECT_EQ(r12.second_last(), 62);
  EXPECT_EQ(Record(h, 13), std::string(64, '\0'));
  EXPECT_EQ(Record(h, 5), std::string(64, ' '));
  for (int n : {22, 30, 42, 58, 62}) {
    EofRecord eof(Record(h, n));
    EXPECT_EQ(eof.name(), "        ") << n;
    EXPECT_FALSE(eof.in_use()) << n;
    EXPECT_EQ(eof.eof_pointer(), 0) << n;
  }
  EXPECT_EQ(Record(h, 23).substr(23, 3), "R22");
}

TEST_F(HelpFileTest, FreshBookRefusesWhereOneExists) {
  std::string before = Help();
  Status s = WriteFreshHelpFile(files_, "010101");
  EXPECT_TRUE(s.IsInvalidArgument());
  EXPECT_NE(s.message().find("nothing was changed"), std::string::npos);
  EXPECT_EQ(Help(), before);
}

TEST(HelpFileFreshTest, FailedWriteLeavesNoBook) {
  FakeFiles base;
  FaultyFiles files(base);
  files.FailWriteOfRecord("HELP.NEW", 30);
  Status s = WriteFreshHelpFile(files, "122226");
  EXPECT_TRUE(s.IsIOError());
  EXPECT_NE(s.message().find("no book was created"), std::string::npos) << s.message();
  EXPECT_TRUE(base.Paths().empty());
}

TEST(HelpFileFreshTest, FailedRenameLeavesNoBook) {
  FakeFiles base;
  FaultyFiles files(base);
  files.FailReplace();
  EXPECT_FALSE(WriteFreshHelpFile(files, "122226").ok());
  EXPECT_TRUE(base.Paths().empty());
}

// Each setter changes exactly its own bytes of a record full of other values.
TEST(HelpRecordTest, SettersChangeOnlyTheirBytes) {
  std::string noise(64, '\0');
  for (int i = 0; i < 64; ++i) noise[i] = static_cast<char>(0xA0 + i);
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> apply;
    int from, to;  // changed bytes lie in [from, to)
  } cases[] = {
      {"title",
       [](auto b) {
         TitleRecord r(b);
         r.set_title("X");
         return r.bytes();
       },
       0, 27},
      {"version",
       [](auto b) {
         AccountRecord r(b);
         r.set_version("2.1");
         return r.bytes();
       },
       41, 46},
      {"current",
       [](auto b) {
         AccountRecord r(b);
         r.set_current_account("HOME");
         return r.bytes();
       },
       56, 63},
      {"toggle",
       [](auto b) {
         AccountRecord r(b);
         r.set_toggle('1');
         return r.bytes();
       },
       63, 64},
      {"credit 2",
       [](auto b) {
         PercentRecord r(b);
         r.set_credit(2, "7.5");
         return r.bytes();
       },
       31, 35},
      {"deprec 4",
       [](auto b) {
         PercentRecord r(b);
         r.set_depreciation(4, "10");
         return r.bytes();
       },
       55, 59},
      {"drive 3",
       [](auto b) {
         DriveRecord r(b);
         r.set_drive(DriveRecord::kOldChecks, 'C');
         return r.bytes();
       },
       3, 4},
      {"date",
       [](auto b) {
         DriveRecord r(b);
         r.set_current_date("010287");
         return r.bytes();
       },
       52, 58},
      {"second last",
       [](auto b) {
         DriveRecord r(b);
         r.set_second_last(63);
         return r.bytes();
       },
       62, 64},
      {"clear code",
       [](auto b) {
         CodesRecord r(b);
         r.set_clear_code("\x1b[2J");
         return r.bytes();
       },
       0, 5},
      {"backspace",
       [](auto b) {
         CodesRecord r(b);
         r.set_backspace(8);
         return r.bytes();
       },
       5, 6},
      {"slot 3 flag",
       [](auto b) {
         AccountListRecord r(b);
         r.set_slot_flag(3, '1');
         return r.bytes();
       },
       23, 24},
      {"slot 8 name",
       [](auto b) {
         AccountListRecord r(b);
         r.set_slot_name(8, "CASH");
         return r.bytes();
       },
       56, 63},
      {"ranges",
       [](auto b) {
         RangesRecord r(b);
         r.set_first(22, 42);
         r.set_second(58, 62);
         return r.bytes();
       },
       0, 12},
      {"item 8",
       [](auto b) {
         CheckFormatRecord r(b);
         r.set_item(8, {1, 2, 3});
         return r.bytes();
       },
       21, 24},
      {"check length",
       [](auto b) {
         CheckFormatRecord r(b);
         r.set_check_length(22);
         return r.bytes();
       },
       24, 26},
      {"eof ptr",
       [](auto b) {
         EofRecord r(b);
         r.set_eof_pointer(9);
         r.set_free_pointer(0);
         return r.bytes();
       },
       9, 13},
      {"in use",
       [](auto b) {
         EofRecord r(b);
         r.set_in_use(true);
         return r.bytes();
       },
       13, 14},
      {"mod date",
       [](auto b) {
         EofRecord r(b);
         r.set_mod_date("122226");
         return r.bytes();
       },
       17, 23},
  };
  for (const auto& c : cases) {
    std::string out = c.apply(noise);
    ASSERT_EQ(out.size(), 64u) << c.what;
    for (int i = 0; i < 64; ++i) {
      if (i < c.from || i >= c.to) {
        EXPECT_EQ(out[i], noise[i]) << c.what << " byte " << i;
      }
    }
  }
}

TEST(HelpValuesTest, ResetWritesTheRangesAndNothingElse) {
  std::string noise(64, '\0');
  for (int i = 0; i < 64; ++i) noise[i] = static_cast<char>(0x41 + i);
  RangesRecord r12(noise);
  DriveRecord r6(noise);
  ResetCatalogueRanges(&r12, &r6);
  EXPECT_EQ(r12.bytes(), std::string("\x16\x00\x2A\x00", 4) + noise.substr(4, 4) +
                             std::string("\x3A\x00\x3E\x00", 4) + noise.substr(12));
  EXPECT_EQ(r6.bytes(), noise.substr(0, 58) + std::string("\x3A\x00", 2) + noise.substr(60, 2) +
                            std::string("\x3E\x00", 2));
  std::string r23 = noise;
  MarkResetRecord23(&r23);
  EXPECT_EQ(r23, noise.substr(0, 23) + "R22" + noise.substr(26));
}

TEST(HelpValuesTest, NewAccountEofRecordsAndSlot) {
  struct Case {
    const char* name;
    int eof;
  } cases[] = {{"CHOME", 1}, {"LHOME", 0}};
  for (const auto& c : cases) {
    std::string old(64, '\0');
    for (int i = 0; i < 64; ++i) old[i] = static_cast<char>(0x80 + i);
    old[EofRecord::kAvailOffset] = static_cast<char>(0xF0);
    EofRecord r(old);
    TakeEofRecord(&r, c.name);
    EXPECT_EQ(r.name(), std::string(c.name) + "   ");
    EXPECT_EQ(r.eof_pointer(), c.eof);
    EXPECT_EQ(r.free_pointer(), 0);
    EXPECT_EQ(r.availability(), 0xF1);
    EXPECT_EQ(r.lrl(), 85);
    EXPECT_EQ(r.mod_date(), "000000");
    EXPECT_EQ(r.buffer(), old[EofRecord::kBufferOffset]);
    EXPECT_EQ(r.bytes().substr(14, 1), old.substr(14, 1));
    EXPECT_EQ(r.bytes().substr(23), old.substr(23));
  }
  AccountListRecord r11(std::string(64, ' '));
  r11.set_slot_flag(2, '1');  // a deleted account kept its flag
  TakeAccountSlot(&r11, 2, "CASH");
  EXPECT_EQ(r11.slot(2), "CASH   0");
}

TEST(HelpRecordTest, AvailabilityKeepsHighBits) {
  std::string b(64, ' ');
  b[EofRecord::kAvailOffset] = static_cast<char>(0xF0);
  EofRecord r(b);
  r.set_in_use(true);
  EXPECT_EQ(r.availability(), 0xF1);
  r.set_in_use(false);
  EXPECT_EQ(r.availability(), 0xF0);
}

TEST(HelpRecordTest, FindSlotIsAPrefixMatchFirstSlotFirst) {
  AccountListRecord r(std::string(64, ' '));
  r.set_slot_name(2, "HOMEX");
  r.set_slot_name(5, "HOME");
  EXPECT_EQ(r.FindSlot("HOME"), 2);
  EXPECT_EQ(r.FindSlot("HOMEX"), 2);
  EXPECT_EQ(r.FindSlot("CASH"), 0);
  EXPECT_EQ(r.FindSlot("HOME   0"), 0) << "never compares the flag";
}

TEST_F(HelpFileTest, StartupSettings) {
  AccountRecord r3(Record(Help(), 3));
  r3.set_current_account("HOME");
  r3.set_toggle('1');
  SetRecord(3, r3.bytes());
  PercentRecord r5(Record(Help(), 5));
  r5.set_credit(1, "7.5");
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
TEST_F(HelpFileTest, ClearCodeLengthAsStoredUpToFourBytes) {
  struct Case {
    int stored;
    size_t used;
  } cases[] = {{0, 0}, {2, 2}, {4, 4}, {5, 4}, {6, 4}, {63, 4}, {255, 4}};
  for (const Case& c : cases) {
    std::string r7 = Record(Help(), 7);
    r7[0] = static_cast<char>(c.stored);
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
  EXPECT_TRUE(files.Paths().empty());
}

TEST_F(HelpFileTest, ShortFileNamesTheMissingRecord) {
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
    files_.SetContents("HELP.DAT", full.substr(0, static_cast<size_t>(c.records) * 64));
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
