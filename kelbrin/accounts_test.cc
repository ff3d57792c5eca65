/*
 * Runs the account list through the whole program with typed keys, then checks the bytes of
 * HELP.DAT, the console output and golden screens. Tests of one run use the fixture's own console
 * and file. Table tests start each case from the same file in a fake of its own, so one case
 * cannot fill a slot or take a record that the next one needs. For an exact check, a test copies
 * HELP.DAT first, patches into the copy just the fields that should change, and compares the two,
 * so a stray write shows up too.
 */
#include "kelbrin/accounts.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/fake_faults.h"
#include "foundation/text.h"
#include "kelbrin/kelbrin_testing.h"

namespace checkbook::kelbrin {
namespace {

// Main menu 6; the keys of the account list follow.
std::string List(const std::string& keys) { return "6" + keys; }

// The field bytes of a new EOF record: name, then the end-of-file pointer,
// the free record pointer and (after the availability byte) the LRL and date.
void ExpectTaken(std::string* want, int r, const std::string& name8, int eof, char availability) {
  // The bytes patched are 0-7 (name), 9-10 and 11-12 (the two pointers), 13 (availability), 15-16
  // (LRL) and 17-22 (date). Bytes 8 and 14 and everything from 23 on are skipped on purpose: an
  // add must leave them as they were, so they keep the value `want` was copied with.
  PatchHelp(want, r, 0, name8);
  PatchHelp(want, r, 9, Int16Bytes(eof) + Int16Bytes(0) + std::string(1, availability));
  PatchHelp(want, r, 15, Int16Bytes(85) + "000000");
}

class AccountsTest : public KelbrinTest {};

// Three flags are shown because only '1' prints as initialized; '0' and an odd value such as 'Z'
// both print "NOT initialized". Input ends at the first question, which leaves the list on the
// screen.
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
  // A slot is 8 bytes, 7 of name and 1 of flag, so slot k starts at byte 8 * (k - 1): slot 1 at 0,
  // slot 3 at 16, slot 5 at 32.
  PatchHelp(&want, kAccountListRecord, 0, "HOME   0");
  // Nothing is written until both records are chosen, so record 22 still reads as free when LHOME
  // is planned. The search skips it because the plan already holds it, and goes on to 23.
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
  // Bit 0 is clear, so the record counts as free although the byte is not zero. Taking it sets
  // that bit alone: 0x80 becomes 0x81, while record 23 goes from 0 to 0x01.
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
  // "household" loses its last two letters. " x" keeps its leading blank, since a name counts as
  // empty only when all of it is blank. The byte 0xE4 passes through unchanged because
  // upper-casing leaves it alone.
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
    // The catalogue name is the prefix letter and all 7 characters of the slot name, without the
    // flag, so blanks inside or at the end of the name are part of it.
    EXPECT_EQ(help.substr(HelpOffset(22, 0), 8), "C" + std::string(c.slot, 7)) << c.typed;
  }
}

TEST_F(AccountsTest, DeletingFreesBothRecordsAndBlanksTheName) {
  SetSlot(1, "HOME", '1');
  SetEof(22, "CHOME", 40, true, "122226");
  SetEof(23, "LHOME", 9, true, "122226");
  std::string r23 = Record(23);
  // Several bits are set so that clearing the whole byte would be caught: freeing takes 0x0f to
  // 0x0e, bit 0 only.
  r23[EofRecord::kAvailOffset] = '\x0f';
  SetRecord(23, r23);
  const std::string before = Help();
  EXPECT_EQ(RunWith(List("1\r\rY\r")), 0);
  std::string want = before;
  PatchHelp(&want, kAccountListRecord, 0, "       1");
  // Only byte 13 of each record is patched, so the comparison also proves that a freed record
  // keeps its old name, pointers and date.
  PatchHelp(&want, 22, 13, std::string(1, '\0'));
  PatchHelp(&want, 23, 13, "\x0e");
  EXPECT_TRUE(SameHelp(want, Help()));
  EXPECT_NE(Output().find("kill this account? Y\r\nKILLing CHOME   \r\nKILLing LHOME   \r\n"),
            std::string::npos);
}

TEST_F(AccountsTest, AddingAgainReusesTheFirstFreeRecordsInRangeOrder) {
  // HOME takes 22 and 23, and WORK takes 24 and 25. The "x" typed on slot 1 serves only to reach
  // the kill question: the account killed is the one in the slot, not the one typed. That frees 22
  // and 23, which HOME in slot 3 then takes again.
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
  // The look-up does find CHOME here, but a record not in use counts the same as no record. The
  // add then searches from the start of the first range and does not go back to the record found.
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
  // Two slots now name HOME. The slot is filled even though a catalogue name exists already;
  // record 22 is left out of the plan, so its pointer of 40 and its date survive.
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
  // The pause does not report the end of input to the add, which goes on to write record 23 and
  // the slot. The program ends at the next question instead.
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
  // With both names in use the plan holds no record and no growth, so the slot is the only thing
  // written.
  std::string want = before;
  PatchHelp(&want, kAccountListRecord, 8, "HOME   0");
  EXPECT_TRUE(SameHelp(want, Help())) << "the slot is filled; no EOF record changes";
  EXPECT_TRUE(MatchesGolden(Screen(), "main_menu.txt"));
}

TEST_F(AccountsTest, AllRecordsInUseGrowsTheSecondRange) {
  // These are all the records of both ranges, 22 to 42 and 58 to 62. One left free would be taken
  // before the second range grows.
  for (int r : {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                35, 36, 37, 38, 39, 40, 41, 42, 58, 59, 60, 61, 62}) {
    SetEof(r, "X" + std::to_string(r), 0, true, "000000");
  }
  const std::string before = Help();
  EXPECT_EQ(RunWith(List("1\rhome\r")), 0);
  std::string want = before;
  PatchHelp(&want, kAccountListRecord, 0, "HOME   0");
  // The range grows by one for each name: CHOME gets 62 + 1 = 63, and LHOME counts on from the
  // planned end, 63 + 1 = 64. The new end is held in two records, 6 and 12, and both must say 64.
  PatchHelp(&want, kDriveRecord, 62, Int16Bytes(64));
  PatchHelp(&want, kRangesRecord, 10, Int16Bytes(64));
  // The file must now reach the end of record 64, which is where record 65 would start. Appended
  // records are built from zero bytes, so the fields an add does not set are zero.
  want.resize(HelpOffset(65, 0), '\0');
  ExpectTaken(&want, 63, "CHOME   ", 1, '\x01');
  ExpectTaken(&want, 64, "LHOME   ", 0, '\x01');
  EXPECT_TRUE(SameHelp(want, Help()));
  EXPECT_NE(Output().find("EOF record for CHOME    will be ==> 63 "), std::string::npos);
}

TEST_F(AccountsTest, GrowingRefusedWhenTheSecondRangeIsNotSet) {
  // A second range starting at 0 means it is not set. Without that check, the record after it
  // would be 0 + 1 = 1, a settings record.
  SetRanges(22, 23, 0, 0);
  SetEof(22, "X22", 0, true, "000000");
  SetEof(23, "X23", 0, true, "000000");
  const std::string before = Help();
  EXPECT_EQ(RunWith(List("1\rhome\r")), 0);
  EXPECT_TRUE(MatchesGolden(Screen(), "account_no_room.txt"));
  EXPECT_TRUE(SameHelp(before, Help())) << "no slot, and no record 1 taken";
}

// An add or a delete that cannot be done whole is not begun: one line says
// why, and HELP.DAT keeps every byte. No slot is left naming an account
// without its EOF records, nor a half-freed account in its slot.
TEST_F(AccountsTest, AddOrDeleteThatCannotBeDoneWholeChangesNothing) {
  const char kNotSet[] =
      "HOME not added: no EOF record free, second range not set: RESET (1, then 3).";
  const char kNoGrowth[] = "HOME not added: no EOF record free, and the second range cannot grow.";
  const char kPastEnd[] = "Catalogue records 58 to 62 run past the end of HELP.DAT; nothing done.";
  // In the first case CHOME could have record 22 but LHOME finds none. The refusal comes before
  // the writing step, so record 22 stays free instead of being taken for half an account.
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* keys;
    const char* line;
  } cases[] = {
      {"one record free for two names, the second range not set", [&] { SetRanges(22, 22, 0, 0); },
       "1\rhome\r", kNotSet},
      {"the second range would grow into the first",
       [&] {
         // The second range ends at 21, so the record after it is 22, the first range's own first
         // record. Starting at 14 keeps the range clear of records 1 to 13.
         SetRanges(22, 42, 14, 21);
         for (int r = 14; r <= 42; ++r) SetEof(r, "X" + std::to_string(r), 0, true, "000000");
       },
       "1\rhome\r", kNoGrowth},
      {"a second range that would pass record 32767",
       [&] {
         SetRanges(22, 23, 32767, 32767);
         SetEof(22, "X22", 0, true, "000000");
         SetEof(23, "X23", 0, true, "000000");
         // The file is stretched to hold record 32767, or the check of the ranges against its end
         // would refuse first with another line. Record 23, which is in use, is copied there so
         // that the last record is not free either; the next one would be 32768, over the limit.
         std::string h = Help();
         h.resize(HelpOffset(32768, 0), '\0');
         PatchHelp(&h, 32767, 0, Record(23));
         SetHelp(h);
       },
       "1\rhome\r", kNoGrowth},
      {"an add into a HELP.DAT cut before the second range's end",
       [&] { SetHelp(Help().substr(0, HelpOffset(61, 0))); }, "1\rhome\r", kPastEnd},
      {"a delete from a HELP.DAT cut before the second range's end",
       [&] {
         SetSlot(1, "HOME", '1');
         SetEof(22, "CHOME", 40, true, "122226");
         // Both of HOME's records lie before the cut, so they could be freed. The delete is
         // refused all the same, because the ranges are checked before anything is looked up.
         SetEof(60, "LHOME", 9, true, "122226");
         SetHelp(Help().substr(0, HelpOffset(61, 0)));
       },
       "1\r\rY\r", kPastEnd},
  };
  const std::string book = Help();
  for (const Case& c : cases) {
    // The damage is done to the fixture's own file, so each case first puts the undamaged one
    // back.
    SetHelp(book);
    c.damage();
    const std::string before = Help();
    auto fake = RunCopy(List(c.keys));
    EXPECT_TRUE(SameHelp(before, fake->files.Contents("HELP.DAT"))) << c.what;
    const std::string& out = fake->console.output();
    EXPECT_NE(out.find(std::string(c.line) + "\r\n\r\n<ENTER> TO CONTINUE"), std::string::npos)
        << c.what << "\n"
        << fake->console.ScreenText();
    // That line is what a failed operation shows. A refusal is not a failure, so it must not
    // appear here.
    EXPECT_EQ(out.find("The operation stopped there"), std::string::npos) << c.what;
  }
}

// Whether slot k names no account, or one whose two EOF records are in use.
bool SlotWhole(const std::string& help, int k) {
  HelpImage image(help);
  const std::string name = AccountListRecord(image.Record(kAccountListRecord)).slot_name(k);
  if (name == "       ") return true;
  int found = 0;
  // This spans both ranges as the fixture sets them, 22 to 62. Records gained by growing the
  // second range lie beyond it and would not be counted.
  for (int r = 22; r <= 62; ++r) {
    EofRecord e(image.Record(r));
    if ((e.name() == "C" + name || e.name() == "L" + name) && e.in_use()) ++found;
  }
  return found == 2;
}

// A write that fails (or a program stopped there) part way through an add or
// a delete leaves the slot empty or naming an account with both records: the
// records are written before the slot on an add, after it on a delete.
TEST_F(AccountsTest, FailedWriteNeverLeavesASlotWithoutItsRecords) {
  SetSlot(1, "HOME", '1');
  SetEof(22, "CHOME", 40, true, "122226");
  SetEof(23, "LHOME", 9, true, "122226");
  const std::string book = Help();
  struct Case {
    const char* what;
    const char* keys;
    // The add writes records 24 and 25, then slot 2; the delete writes slot 1, then records 22 and
    // 23. If write 3 of the add fails, two records are taken with no slot naming them, which the
    // test accepts; a slot naming HOME or WORK with a record missing is what it rejects. A change
    // in the number of writes must be made here too.
    int writes;  // HELP.DAT records the whole operation writes
  } cases[] = {{"add", "2\rwork\r", 3}, {"delete", "1\r\rY\r", 3}};
  for (const Case& c : cases) {
    for (int n = 1; n <= c.writes; ++n) {
      FakePlatform fake;
      fake.files.SetContents("HELP.DAT", book);
      FaultyFiles faulty(fake.files);
      faulty.FailWriteOfRecord("HELP.DAT", n);
      fake.console.Type(List(c.keys));
      Platform p = fake.WithFiles(faulty);
      // A failed write does not end the program with an error code: the failure is said on the
      // screen, and the run ends normally when input does.
      EXPECT_EQ(kelbrin::Run(p), 0);
      const std::string help = fake.files.Contents("HELP.DAT");
      EXPECT_TRUE(SlotWhole(help, 1) && SlotWhole(help, 2)) << c.what << ", write " << n;
      EXPECT_NE(fake.console.output().find("The operation stopped there"), std::string::npos)
          << c.what << ", write " << n;
    }
  }
}

// Account IX's check file and ledger file would be CIX.TXT and LIX.TXT, which
// REBUILD's key sort writes over and deletes, on any drive that lies in the
// data folder.
TEST_F(AccountsTest, NameWhoseFilesWouldBeRebuildsWorkFilesIsRefused) {
  const std::string before = Help();
  struct Case {
    // "ix cash" is refused because the account's file name is made from the shortened name, which
    // stops at the blank and gives IX. The message still shows the name in full.
    const char* typed;
    const char* shown;
  } refused[] = {{"ix", "IX"}, {"IX", "IX"}, {"ix cash", "IX CASH"}};
  for (const Case& c : refused) {
    auto fake = RunCopy(List(std::string("1\r") + c.typed + "\r"));
    EXPECT_TRUE(SameHelp(before, fake->files.Contents("HELP.DAT"))) << c.typed;
    EXPECT_NE(fake->console.output().find(
                  std::string(c.shown) +
                  " cannot be an account: its file CIX.TXT is one of REBUILD's work files.\r\n"),
              std::string::npos)
        << c.typed;
  }
  for (const char* typed : {"ixa", "xix", "i", " ix"}) {
    auto fake = RunCopy(List(std::string("1\r") + typed + "\r"));
    EXPECT_TRUE(SlotWhole(fake->files.Contents("HELP.DAT"), 1)) << typed;
    // An empty slot also counts as whole, so the check above would pass if the name had been
    // refused. The file must have changed as well.
    EXPECT_NE(fake->files.Contents("HELP.DAT"), before) << typed << " was added";
  }
}

TEST_F(AccountsTest, WorkFileClashFollowsTheDriveMap) {
  const std::string book = Help();
  // '\0' equals no drive letter, so all 26 drives are mapped away; 'Q' leaves just that one in
  // place. Finding the clash then depends on trying each letter, not only the first few.
  for (char kept : {'\0', 'Q'}) {
    FakePlatform fake;
    fake.files.SetContents("HELP.DAT", book);
    for (char d = 'A'; d <= 'Z'; ++d) {
      if (d != kept) fake.files.MapDrive(d, "/elsewhere");
    }
    fake.console.Type(List("1\rix\r"));
    EXPECT_EQ(kelbrin::Run(fake.platform), 0);
    const bool added =
        AccountListRecord(HelpImage(fake.files.Contents("HELP.DAT")).Record(kAccountListRecord))
            .slot_name(1) == "IX     ";
    // Every drive elsewhere: no file of IX can be a work file. Drive Q in
    // the data folder: ALLOCATE could put IX there.
    EXPECT_EQ(added, kept == '\0') << (kept ? "drive Q in the data folder" : "no drive there");
  }
}

// The data programs look an account's files up by its name as a prefix, so
// HOME and HOMEX are said when one is added beside the other.
TEST_F(AccountsTest, NameThatBeginsWithAnothersIsSaidAndAdded) {
  SetSlot(1, "HOME", '1');
  SetEof(22, "CHOME", 40, true, "122226");
  SetEof(23, "LHOME", 9, true, "122226");
  struct Case {
    const char* typed;
    const char* note;  // null: none
  } cases[] = {
      {"homex", "Note: the name HOMEX begins with HOME, another account's name."},
      {"ho", "Note: the name HO is the start of HOME, another account's name."},
      {"hom e", "Note: the name HOM is the start of HOME, another account's name."},
      {"house", nullptr},
      {"home", nullptr},  // the same account: it ALREADY EXISTS
  };
  for (const Case& c : cases) {
    auto fake = RunCopy(List(std::string("2\r") + c.typed + "\r"));
    const std::string& out = fake->console.output();
    if (c.note) {
      EXPECT_NE(out.find(std::string(c.note) + "\r\n"), std::string::npos) << c.typed;
      // The first and the last "Note: " are at the same place, so there is exactly one.
      EXPECT_EQ(out.find("Note: "), out.rfind("Note: ")) << c.typed << ": one line";
    } else {
      EXPECT_EQ(out.find("Note: "), std::string::npos) << c.typed;
    }
    // The slot takes the name as typed, upper-cased and filled to 7 characters, not the shortened
    // one used for the note: "hom e" is compared as HOM but stored as "HOM E  ".
    EXPECT_EQ(
        AccountListRecord(HelpImage(fake->files.Contents("HELP.DAT")).Record(kAccountListRecord))
            .slot_name(2),
        Field(UpperCase(c.typed), 7))
        << c.typed << " is added all the same";
  }
}

TEST_F(AccountsTest, KillQuestionAnsweredOtherwiseChangesNothing) {
  SetSlot(1, "HOME", '1');
  SetEof(22, "CHOME", 40, true, "122226");
  SetEof(23, "LHOME", 9, true, "122226");
  const std::string before = Help();
  // Only the single letter Y or y is a yes, so even "YES" leaves the account alone. The "work"
  // typed before it is dropped, since slot 1 is in use.
  for (const char* answer : {"N\r", "\r", "YES\r", "Yes\r"}) {
    auto fake = RunCopy(List(std::string("1\rwork\r") + answer));
    EXPECT_TRUE(SameHelp(before, fake->files.Contents("HELP.DAT"))) << answer;
    EXPECT_TRUE(MatchesGolden(fake->console.ScreenText(), "account_list_home.txt")) << answer;
  }
}

TEST_F(AccountsTest, EmptyNameOnAnEmptySlotAsksToKillNothing) {
  const std::string before = Help();
  // Three blanks fill out to the same 7 blanks as an empty name, so both reach the kill question.
  // With an empty slot the names looked up are C or L and 7 blanks; neither is found, so no EOF
  // record is freed, and blanking a blank slot changes no byte.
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
  // The delete keeps the old flag '1', so the '0' expected below can only come from the add that
  // follows it.
  EXPECT_EQ(RunWith(List("2\r\rY\r2\rwork\r")), 0);
  EXPECT_EQ(AccountListRecord(Record(kAccountListRecord)).slot(2), "WORK   0");
}

TEST_F(AccountsTest, AnswersThatNameNoSlotShowTheListAgain) {
  const std::string before = Help();
  // Only END and end leave the list; "End" is taken as an answer that names no slot. "2.5" is not
  // cut to 2, and 0 and 9 lie just outside the eight slots.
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
