/*
 * Drives the typed HELP.DAT records over filled 64-byte buffers and checks which bytes come out
 * changed. The first test bounds the bytes that each listed setter may touch, and the later ones
 * compare exact bytes or decoded fields after a reset, a new account, an in-use change and a slot
 * search. The tests share no records: each builds its own from a local string, so their order does
 * not matter.
 */
#include "foundation/help_records.h"

#include <gtest/gtest.h>

#include "foundation/fake_platform.h"
#include "foundation/int16.h"

namespace checkbook {
namespace {

// Each case names a half-open range that must contain the setter's changes. Bytes inside the range
// are not compared here, so this test tells where a setter writes and not what it writes.
TEST(HelpRecordTest, SettersChangeOnlyTheirBytes) {
  std::string noise(64, '\0');
  // The pattern runs from 0xA0 to 0xDF. The bytes are distinct and all lie above ASCII, so a
  // letter, digit, blank or small integer written in the wrong place cannot equal the byte it
  // replaced.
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
         // Credit values start at byte 27 and take 4 bytes each, so number 2 begins at 27 + 4 =
         // 31.
         PercentRecord r(b);
         r.set_credit(2, "7.5");
         return r.bytes();
       },
       31, 35},
      {"deprec 4",
       [](auto b) {
         // The fourth depreciation value begins at 43 + 3 * 4 = 55.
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
         // This code has the full four bytes: with the length byte it fills bytes 0 to 4, and the
         // backspace code at byte 5 must survive.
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
         // Slot 3 begins at 8 * 2 = 16 and its flag follows the 7-character name, at byte 23.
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
         // The two pairs lie at bytes 0-3 and 8-11. The reserved bytes 4-7 fall inside the tested
         // range, and the reset test below compares them.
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
    // The size is asserted first because the loop indexes 64 bytes of the result.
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
  // The bounds 22, 42, 58 and 62 are stored low byte first. The literals need their explicit
  // length, as a plain C string would end at the first zero byte.
  EXPECT_EQ(r12.bytes(), std::string("\x16\x00\x2A\x00", 4) + noise.substr(4, 4) +
                             std::string("\x3A\x00\x3E\x00", 4) + noise.substr(12));
  // Record 6 keeps the two bounds apart, with reserved bytes 60-61 between them.
  EXPECT_EQ(r6.bytes(), noise.substr(0, 58) + std::string("\x3A\x00", 2) + noise.substr(60, 2) +
                            std::string("\x3E\x00", 2));
  EofRecord r23(noise);
  MarkResetRecord23(&r23);
  EXPECT_EQ(r23.bytes(), noise.substr(0, 23) + "R22" + noise.substr(26));
}

TEST(HelpValuesTest, NewAccountEofRecordsAndSlot) {
  struct Case {
    const char* name;
    int eof;
  } cases[] = {{"CHOME", 1}, {"LHOME", 0}};
  for (const auto& c : cases) {
    std::string old(64, '\0');
    for (int i = 0; i < 64; ++i) old[i] = static_cast<char>(0x80 + i);
    // Bit 0 is clear and the four high bits are set, so the expected 0xF1 shows both that the
    // record was taken and that the other bits were kept.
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
  // The name is blank-filled to seven characters, and the old flag "1" has become "0".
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
  // Slot 2 holds "HOMEX", whose first four characters match, so it wins over the exact name in
  // slot 5.
  EXPECT_EQ(r.FindSlot("HOME"), 2);
  EXPECT_EQ(r.FindSlot("HOMEX"), 2);
  EXPECT_EQ(r.FindSlot("CASH"), 0);
  EXPECT_EQ(r.FindSlot("HOME   0"), 0) << "never compares the flag";
}

}  // namespace
}  // namespace checkbook
