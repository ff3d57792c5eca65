#include "kelbrin/accounts.h"

#include <gtest/gtest.h>

#include "kelbrin/kelbrin_testing.h"

namespace checkbook::kelbrin {
namespace {

// Main menu 6; the keys of the account list follow.
std::string List(const std::string& keys) { return "6" + keys; }

// The field bytes of a new EOF record: name, then the end-of-file pointer,
// the free record pointer and (after the availability byte) the LRL and date.
void ExpectTaken(std::string* want, int r, const std::string& name8, int eof, char availability) {
  PatchHelp(want, r, 0, name8);
  PatchHelp(want, r, 9, Int16Bytes(eof) + Int16Bytes(0) + std::string(1, availability));
  PatchHelp(want, r, 15, Int16Bytes(85) + "000000");
}

class AccountsTest : public KelbrinTest {};

TEST_F(AccountsTest, AccountListScreen) {
  SetSlot(1, "HOME", '1');
  SetSlot(2, "WORK", '0');
  SetSlot(3, "X", 'Z');
  EXPECT_TRUE(MatchesGolden(ScreenAfter(List("")), "account_list.txt"));
}

TEST_F(AccountsTest, AddingTakesTheSlotAndTwoFreeEofRecords) {
  const std::string before = Help();
  EXPECT_EQ(RunWith(List("1\rhome\r")), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "account_added.txt"));
  std::string want = before;
  PatchHelp(&want, kAccountListRecord, 0, "HOME   0");
  ExpectTaken(&want, 22, "CHOME   ", 1, '\x01');
  ExpectTaken(&want, 23, "LHOME   ", 0, '\x01');
  EXPECT_TRUE(SameHelp(want, Help()));
  EXPECT_NE(
      Output().find("CHOME    was not found!\r\n\r\nEOF record for CHOME    will be ==> 22 \r\n"
                    "LHOME    was not found!\r\n\r\nEOF record for LHOME    will be ==> 23 \r\n"),
      std::string::npos);
}

TEST_F(AccountsTest, NewEofRecordKeepsBitsOneToSevenBufferAndReservedBytes) {
  std::string r22 = Record(22);
  r22[EofRecord::kBufferOffset] = '4';
  r22[EofRecord::kAvailOffset] = '\x80';
  r22[EofRecord::kReservedOffset] = 'Q';
  r22.replace(23, 6, "R22old");
  SetRecord(22, r22);
  const std::string before = Help();
  EXPECT_EQ(RunWith(List("3\rwork\rEND\r")), 0);
  std::string want = before;
  PatchHelp(&want, kAccountListRecord, 16, "WORK   0");
  ExpectTaken(&want, 22, "CWORK   ", 1, '\x81');
  ExpectTaken(&want, 23, "LWORK   ", 0, '\x01');
  EXPECT_TRUE(SameHelp(want, Help()));
}

TEST_F(AccountsTest, NamesAreUpperCasedAndCut) {
  struct Case {
    const char* typed;
    const char* slot;
  } cases[] = {{"household", "HOUSEHO0"},
               {"a-1 b", "A-1 B  0"},
               {" x", " X     0"},
               {"\xe4mil", "\xe4MIL   0"}};
  for (const auto& c : cases) {
    auto fake = RunCopy(List(std::string("5\r") + c.typed + "\r"));
    std::string help = fake->files.Contents("HELP.DAT");
    EXPECT_EQ(help.substr(HelpOffset(kAccountListRecord, 32), 8), c.slot) << c.typed;
    EXPECT_EQ(help.substr(HelpOffset(22, 0), 8), "C" + std::string(c.slot, 7)) << c.typed;
  }
}

TEST_F(AccountsTest, DeletingFreesBothRecordsAndBlanksTheName) {
  SetSlot(1, "HOME", '1');
  SetEof(22, "CHOME", 40, true, "122226");
  SetEof(23, "LHOME", 9, true, "122226");
  std::string r23 = Record(23);
  r23[EofRecord::kAvailOffset] = '\x0f';
  SetRecord(23, r23);
  const std::string before = Help();
  EXPECT_EQ(RunWith(List("1\r\rY\r")), 0);
  std::string want = before;
  PatchHelp(&want, kAccountListRecord, 0, "       1");
  PatchHelp(&want, 22, 13, std::string(1, '\0'));
  PatchHelp(&want, 23, 13, "\x0e");
  EXPECT_TRUE(SameHelp(want, Help()));
  EXPECT_NE(Output().find("kill this account? Y\r\nKILLing CHOME   \r\nKILLing LHOME   \r\n"),
            std::string::npos);
}

TEST_F(AccountsTest, AddingAgainReusesTheFirstFreeRecordsInRangeOrder) {
  EXPECT_EQ(RunWith(List("1\rhome\r2\rwork\r1\rx\ry\r3\rhome\r")), 0);
  AccountListRecord r11(Record(kAccountListRecord));
  EXPECT_EQ(r11.slot(1), "       0");
  EXPECT_EQ(r11.slot(2), "WORK   0");
  EXPECT_EQ(r11.slot(3), "HOME   0");
  struct Want {
    int r;
    const char* name;
    bool in_use;
  } wants[] = {{22, "CHOME   ", true},
               {23, "LHOME   ", true},
               {24, "CWORK   ", true},
               {25, "LWORK   ", true},
               {26, "        ", false}};
  for (const auto& w : wants) {
    EofRecord e(Record(w.r));
    EXPECT_EQ(e.name(), w.name) << w.r;
    EXPECT_EQ(e.in_use(), w.in_use) << w.r;
  }
}

TEST_F(AccountsTest, FreedRecordStillNamedIsNotTakenOverAFreeOneBefore) {
  // CHOME lies freed in record 30; record 24 is the first free one.
  for (int r = 22; r <= 23; ++r) SetEof(r, "X" + std::to_string(r), 0, true, "000000");
  SetEof(30, "CHOME", 5, false, "122226");
  EXPECT_EQ(RunWith(List("1\rhome\r")), 0);
  EXPECT_EQ(EofRecord(Record(24)).name(), "CHOME   ");
  EXPECT_TRUE(EofRecord(Record(24)).in_use());
  EXPECT_EQ(EofRecord(Record(25)).name(), "LHOME   ");
  EXPECT_FALSE(EofRecord(Record(30)).in_use()) << "the old record stays free";
}

TEST_F(AccountsTest, AccountThatExistsIsSaidAndTheOtherRecordStillMade) {
  SetSlot(1, "HOME", '1');
  SetEof(22, "CHOME", 40, true, "122226");
  const std::string before = Help();
  fake_.console.Type(List("2\rhome\r"));
  fake_.console.Idle(1);  // the moment the message is shown
  EXPECT_EQ(RunWith(""), 0);
  std::string want = before;
  PatchHelp(&want, kAccountListRecord, 8, "HOME   0");
  ExpectTaken(&want, 23, "LHOME   ", 0, '\x01');
  EXPECT_TRUE(SameHelp(want, Help()));
  EXPECT_NE(Output().find("? home\r\nThis account ALREADY EXISTS; you can't use it\r\n"
                          "LHOME    was not found!\r\n"),
            std::string::npos);
}

TEST_F(AccountsTest, InputEndingWhileTheMessageIsShownStillMakesTheOtherRecord) {
  SetSlot(1, "HOME", '1');
  SetEof(22, "CHOME", 40, true, "122226");
  const std::string before = Help();
  EXPECT_EQ(RunWith(List("2\rhome\r")), 0);  // input ends at the moment after the message
  std::string want = before;
  PatchHelp(&want, kAccountListRecord, 8, "HOME   0");
  ExpectTaken(&want, 23, "LHOME   ", 0, '\x01');
  EXPECT_TRUE(SameHelp(want, Help())) << "no account is left without its ledger-file record";
}

TEST_F(AccountsTest, BothRecordsInUse) {
  SetSlot(1, "HOME", '1');
  SetEof(22, "CHOME", 40, true, "122226");
  SetEof(23, "LHOME", 9, true, "122226");
  const std::string before = Help();
  fake_.console.Type(List("2\rhome\r"));
  fake_.console.Idle(1);
  // Typed during the second moment: it ends the moment and is kept for the
  // next question, which it answers.
  EXPECT_EQ(RunWith("END\r"), 0);
  std::string want = before;
  PatchHelp(&want, kAccountListRecord, 8, "HOME   0");
  EXPECT_TRUE(SameHelp(want, Help())) << "the slot is filled; no EOF record changes";
  EXPECT_TRUE(MatchesGolden(Screen(), "main_menu.txt"));
}

TEST_F(AccountsTest, AllRecordsInUseGrowsTheSecondRange) {
  for (int r : {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                35, 36, 37, 38, 39, 40, 41, 42, 58, 59, 60, 61, 62}) {
    SetEof(r, "X" + std::to_string(r), 0, true, "000000");
  }
  const std::string before = Help();
  EXPECT_EQ(RunWith(List("1\rhome\r")), 0);
  std::string want = before;
  PatchHelp(&want, kAccountListRecord, 0, "HOME   0");
  PatchHelp(&want, kDriveRecord, 62, Int16Bytes(64));
  PatchHelp(&want, kRangesRecord, 10, Int16Bytes(64));
  want.resize(HelpOffset(65, 0), '\0');
  ExpectTaken(&want, 63, "CHOME   ", 1, '\x01');
  ExpectTaken(&want, 64, "LHOME   ", 0, '\x01');
  EXPECT_TRUE(SameHelp(want, Help()));
  EXPECT_NE(Output().find("EOF record for CHOME    will be ==> 63 "), std::string::npos);
}

TEST_F(AccountsTest, GrowingRefusedWhenTheSecondRangeIsNotSet) {
  SetRanges(22, 23, 0, 0);
  SetEof(22, "X22", 0, true, "000000");
  SetEof(23, "X23", 0, true, "000000");
  const std::string before = Help();
  EXPECT_EQ(RunWith(List("1\rhome\r")), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "account_no_room.txt"));
  std::string want = before;
  PatchHelp(&want, kAccountListRecord, 0, "HOME   0");
  EXPECT_TRUE(SameHelp(want, Help())) << "only the slot; no record 1 is taken";
}

TEST_F(AccountsTest, GrowingRefusedIntoTheFirstRange) {
  SetRanges(22, 42, 14, 21);
  for (int r = 14; r <= 42; ++r) SetEof(r, "X" + std::to_string(r), 0, true, "000000");
  const std::string before = Help();
  EXPECT_EQ(RunWith(List("1\rhome\r")), 0);
  std::string want = before;
  PatchHelp(&want, kAccountListRecord, 0, "HOME   0");
  EXPECT_TRUE(SameHelp(want, Help()));
}

TEST_F(AccountsTest, KillQuestionAnsweredOtherwiseChangesNothing) {
  SetSlot(1, "HOME", '1');
  SetEof(22, "CHOME", 40, true, "122226");
  SetEof(23, "LHOME", 9, true, "122226");
  const std::string before = Help();
  for (const char* answer : {"N\r", "\r", "YES\r", "Yes\r"}) {
    auto fake = RunCopy(List(std::string("1\rwork\r") + answer));
    EXPECT_TRUE(SameHelp(before, fake->files.Contents("HELP.DAT"))) << answer;
    EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "account_list_home.txt")) << answer;
  }
}

TEST_F(AccountsTest, EmptyNameOnAnEmptySlotAsksToKillNothing) {
  const std::string before = Help();
  for (const char* name : {"\r", "   \r"}) {
    auto fake = RunCopy(List(std::string("4\r") + name + "y\r"));
    EXPECT_TRUE(SameHelp(before, fake->files.Contents("HELP.DAT"))) << name;
    EXPECT_NE(fake->console.output().find("C        was not found!\r\nKILLing C       \r\n"
                                          "L        was not found!\r\nKILLing L       \r\n"),
              std::string::npos)
        << name;
  }
}

TEST_F(AccountsTest, DeleteThenAddSetsTheFlagBackTo0) {
  SetSlot(2, "HOME", '1');
  SetEof(22, "CHOME", 40, true, "122226");
  SetEof(23, "LHOME", 9, true, "122226");
  EXPECT_EQ(RunWith(List("2\r\rY\r2\rwork\r")), 0);
  EXPECT_EQ(AccountListRecord(Record(kAccountListRecord)).slot(2), "WORK   0");
}

TEST_F(AccountsTest, AnswersThatNameNoSlotShowTheListAgain) {
  const std::string before = Help();
  for (const char* answer : {"0\r", "9\r", "x\r", "2.5\r", "End\r"}) {
    auto fake = RunCopy(List(answer));
    EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "account_list_empty.txt")) << answer;
    EXPECT_TRUE(SameHelp(before, fake->files.Contents("HELP.DAT"))) << answer;
  }
  EXPECT_TRUE(MatchesGolden(ScreenAfter(List("END\r")), "main_menu.txt"));
  EXPECT_TRUE(MatchesGolden(ScreenAfter(List("end\r")), "main_menu.txt"));
}

}  // namespace
}  // namespace checkbook::kelbrin
