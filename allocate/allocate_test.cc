/*
 * Runs the whole program against a fake platform: each test types keys, calls Run, and then looks
 * at the exit status, the screen, the files and the bytes of HELP.DAT. The fixture builds one
 * starting HELP.DAT; tests with several cases copy it into a new FakePlatform for each case so
 * that no case sees another's files. Input that stops early is used on purpose, since Run then
 * returns 0 without starting CHECKS and leaves the screen as it was at that question. Write
 * failures are brought about by wrapping the fake files in FaultyFiles.
 */
#include "allocate/allocate.h"

#include <gtest/gtest.h>

#include <random>

#include "book/book_testing.h"
#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"
#include "foundation/golden_testing.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"
#include "foundation/int16.h"

namespace checkbook::allocate {
namespace {

// Keys for a whole run: three drive answers, ANY ERRORS, the confirmation,
// and the key after "ENTER TO CONTINUE".
std::string Keys(const std::string& d1, const std::string& d2, const std::string& d3) {
  // Of the four returns at the end, the first closes the third answer, the second leaves ANY
  // ERRORS empty, the third confirms and the fourth answers ENTER TO CONTINUE. A test with a
  // warning or a closing message must add its own key before or after these.
  return d1 + "\r" + d2 + "\r" + d3 + "\r\r\r\r";
}

const std::string kIndexFiles[] = {"LHOME.NDX", "CHOME.NDX", "PHOME.NDX", "GHOME.NDX", "DHOME.NDX"};

// Shared starting state and helpers. The toggle is '0', so a plain run goes straight to the drive
// questions without the warning.
class AllocateTest : public testing::Test {
 protected:
  // HOME current, not initialized, in slot 3 of the account list; no
  // catalogue records and no files yet.
  AllocateTest() {
    TestBook book;
    book.current_date = "122226";
    book.toggle = '0';
    book.slot = 3;
    book.slot_flag = '0';
    book.catalogued = false;
    EXPECT_TRUE(book.WriteHelp(fake_.files).ok());
  }

  std::string Help() { return fake_.files.Contents("HELP.DAT"); }
  std::string Record(int n) { return HelpImage(Help()).Record(n); }
  // Rewrites one record and leaves the rest of the image as it was, so HELP.DAT must already be
  // there.
  void SetRecord(int n, const std::string& bytes) {
    HelpImage h(Help());
    h.Put(n, bytes);
    h.WriteTo(fake_.files);
  }
  void SetAccount(const std::string& name, char toggle) {
    AccountRecord r(Record(3));
    r.set_current_account(name);
    r.set_toggle(toggle);
    SetRecord(3, r.bytes());
  }
  void SetSlot(int k, const std::string& name) {
    AccountListRecord r(Record(11));
    r.set_slot_name(k, name);
    SetRecord(11, r.bytes());
  }
  int RunWith(const std::string& keys) {
    fake_.console.Type(keys);
    return allocate::Run(fake_.platform);
  }
  std::string Screen() { return fake_.console.ScreenText(); }
  // Searches everything the run put out, including text that a later Clear removed; Screen() gives
  // what is left at the end.
  bool Shown(const std::string& text) {
    return fake_.console.output().find(text) != std::string::npos;
  }
  // Every path except HELP.DAT; an empty result means the run made no account file.
  std::vector<std::string> AccountFiles() {
    std::vector<std::string> out;
    for (const auto& path : fake_.files.Paths()) {
      if (path.find("HELP.DAT") == std::string::npos) out.push_back(path);
    }
    return out;
  }

  FakePlatform fake_;
};

TEST_F(AllocateTest, CompletedRunWritesEveryFileAndReturnsToChecks) {
  std::string before = Help();
  // The fixture has already created files, so their count is noted in order to look at this run's
  // files alone.
  size_t created_before = fake_.files.created().size();
  EXPECT_EQ(RunWith(Keys("", "", "")), 0);
  EXPECT_EQ(fake_.starter.started(), std::vector<std::string>{"CHECKS"});
  // The length is passed explicitly because the text ends in a zero byte, which a plain literal
  // would lose: four characters and two bytes make 6.
  EXPECT_EQ(fake_.files.Contents("LHOME.NDX"), std::string("LOF=\x01\x00", 6));
  for (const char* f : {"CHOME.NDX", "PHOME.NDX", "GHOME.NDX"}) {
    EXPECT_EQ(fake_.files.Contents(f), std::string("LOF=>\x01\x00", 7)) << f;
  }
  EXPECT_EQ(fake_.files.Contents("DHOME.NDX"), std::string("LOF==>%\x01\x00", 9));
  // The pieces add up to the 85 bytes of one check record: 6 + 8 + 9 + 6 + 8 + 22 + 26.
  std::string header = std::string(6, ' ') + std::string(8, '\0') + std::string(9, ' ') +
                       std::string(6, ' ') + std::string(8, '\0') + std::string(22, ' ') +
                       std::string(26, ' ');
  EXPECT_EQ(fake_.files.Contents("CHOME.TXT"), header);
  // Two bytes of number, 11 of text and 19 blanks make a 32-byte record.
  EXPECT_EQ(fake_.files.Contents("LHOME.GRP"),
            std::string("\x01\x00", 2) + "EOF POINTER" + std::string(19, ' '));
  std::vector<std::string> created(fake_.files.created().begin() + created_before,
                                   fake_.files.created().end());
  std::erase(created, "/data/CHECKBOOK.JOURNAL");  // the changes' own, gone at their ends
  // The order matters as well as the names: the five index files, then the check file, then the
  // group file.
  EXPECT_EQ(created, (std::vector<std::string>{
                         "/data/LHOME.NDX", "/data/CHOME.NDX", "/data/PHOME.NDX", "/data/GHOME.NDX",
                         "/data/DHOME.NDX", "/data/CHOME.TXT", "/data/LHOME.GRP"}));
  // HELP.DAT: exactly the drive letters, the toggle and the slot's flag.
  std::string after = Help();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // The bytes the program may change: three drive letters in a row, the toggle, and the flag of
    // slot 3. Slot 3 starts two slot widths into its record, and the flag follows the seven
    // characters of the name.
    bool owned = (i >= HelpOffset(kDriveRecord, DriveRecord::kDriveOffset) &&
                  i <= HelpOffset(kDriveRecord, DriveRecord::kDriveOffset + 2)) ||
                 i == HelpOffset(kAccountRecord, AccountRecord::kToggleOffset) ||
                 i == HelpOffset(kAccountListRecord, 2 * AccountListRecord::kSlotWidth + 7);
    if (!owned) {
      ASSERT_EQ(after[i], before[i]) << "HELP.DAT byte " << i;
    }
  }
  // The drive letters start at the record's second byte, hence the 1.
  EXPECT_EQ(Record(6).substr(1, 3), "AAA");
  EXPECT_EQ(AccountRecord(Record(3)).toggle(), '1');
  EXPECT_EQ(AccountListRecord(Record(11)).slot(3), "HOME   1");
  EXPECT_TRUE(MatchesGolden(Screen(), "loading.txt"));
}

// Each case runs out of keys at a chosen question, so the golden file shows that question as the
// user would see it.
TEST_F(AllocateTest, Screens) {
  struct Case {
    const char* keys;  // input ends after these
    const char* golden;
  } cases[] = {
      {"b\rc\rd\rY\r", "drives.txt"},
      {"b\rc\rd\ry\r", "confirm.txt"},
      {"b\rc\rd\r\r\r", "files.txt"},
      {"BC\r\r\r", "bad_drive.txt"},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    // Makes sure that a new platform starts without HELP.DAT, so the copy set next is the only
    // one.
    ASSERT_TRUE(fake.files.Delete("HELP.DAT").IsNotFound());
    fake.files.SetContents("HELP.DAT", Help());
    fake.console.Type(c.keys);
    EXPECT_EQ(allocate::Run(fake.platform), 0) << c.golden;
    EXPECT_TRUE(MatchesGolden(fake.console.ScreenText(), c.golden)) << c.golden;
    EXPECT_TRUE(fake.starter.started().empty()) << c.golden;
  }
}

// The first letter decides where the check file goes and the second where the index and group
// files go; the third is recorded. Small letters and colons are accepted, and capitals are stored.
TEST_F(AllocateTest, DriveAnswers) {
  struct Case {
    std::string d1, d2, d3;
    const char* recorded;
    const char* check_dir;  // where the check file goes
    const char* index_dir;
  } cases[] = {
      {"", "", "", "AAA", "/data", "/data"},
      {"b", "c", "z", "BCZ", "/data/b", "/data/c"},
      {"B:", "c:", "a", "BCA", "/data/b", "/data/c"},
      {"c", "b", "", "CBA", "/data/c", "/data/b"},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    fake.files.SetContents("HELP.DAT", Help());
    fake.files.AddDirectory("/data/b");
    fake.files.AddDirectory("/data/c");
    fake.files.MapDrive('B', "/data/b");
    fake.files.MapDrive('C', "/data/c");
    fake.console.Type(Keys(c.d1, c.d2, c.d3));
    EXPECT_EQ(allocate::Run(fake.platform), 0) << c.recorded;
    std::string help = fake.files.Contents("HELP.DAT");
    EXPECT_EQ(help.substr(HelpOffset(kDriveRecord, DriveRecord::kDriveOffset), 3), c.recorded);
    EXPECT_TRUE(fake.files.Has(std::string(c.check_dir) + "/CHOME.TXT")) << c.recorded;
    EXPECT_TRUE(fake.files.Has(std::string(c.index_dir) + "/LHOME.GRP")) << c.recorded;
    for (const auto& f : kIndexFiles) {
      EXPECT_TRUE(fake.files.Has(std::string(c.index_dir) + "/" + f)) << c.recorded << f;
    }
  }
}

TEST_F(AllocateTest, OnlyCapitalYAsksAgain) {
  // The first round ends in Y and is dropped. The second has three empty answers, then YES, which
  // is not exactly Y and so accepts them, then the confirmation and the last key.
  EXPECT_EQ(RunWith("x\rx\rx\rY\r"
                    "\r\r\rYES\r\r\r"),
            0);
  std::string out = fake_.console.output();
  size_t asked = 0;
  // Moving on by one after each match keeps find from returning the same place for ever.
  for (size_t at = 0; (at = out.find("ANY ERRORS? ", at)) != std::string::npos; ++at) ++asked;
  EXPECT_EQ(asked, 2u);
  EXPECT_EQ(Record(6).substr(1, 3), "AAA");  // the first answers were dropped
  EXPECT_EQ(fake_.starter.started(), std::vector<std::string>{"CHECKS"});
}

TEST_F(AllocateTest, RefusedDriveAnswersWriteNothing) {
  // Two letters, a digit, a colon alone, a wrong second character and a byte beyond ASCII, one for
  // each way an answer can be refused.
  for (const char* bad : {"BC", "1", ":", "B;", "\xC4"}) {
    FakePlatform fake;
    fake.files.SetContents("HELP.DAT", Help());
    fake.console.Type(std::string(bad) + "\r\r\r");
    // The status is 0 because input ends when the questions are asked again; the refusal itself
    // does not end the run.
    EXPECT_EQ(allocate::Run(fake.platform), 0) << bad;
    EXPECT_NE(fake.console.output().find("A DRIVESPEC IS ONE LETTER"), std::string::npos) << bad;
    EXPECT_EQ(fake.files.Contents("HELP.DAT"), Help()) << bad;
  }
}

TEST_F(AllocateTest, NoCurrentAccount) {
  // Seven blanks fill the whole name field and stand for no account.
  SetAccount("       ", '0');
  std::string before = Help();
  EXPECT_EQ(RunWith(Keys("", "", "")), 1);
  EXPECT_EQ(Screen(), "There is no CURRENT account. You must run KELBRIN to set one up.\n");
  EXPECT_EQ(Help(), before);
  EXPECT_TRUE(AccountFiles().empty());
  EXPECT_TRUE(fake_.starter.started().empty());
}

// A blank and an X in the toggle bring up the warning just as '1' does, and Escape stops the run
// like a letter.
TEST_F(AllocateTest, AlreadyInitializedWarning) {
  struct Case {
    char toggle;
    const char* keys;
    bool goes_on;
  } cases[] = {
      {'1', "x", false},
      {' ', "\x1b", false},
      {'1', "\r", true},
      {'X', "\r", true},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    std::string help = Help();
    help[HelpOffset(kAccountRecord, AccountRecord::kToggleOffset)] = c.toggle;
    fake.files.SetContents("HELP.DAT", help);
    // The case's key answers the warning; the keys for a whole run follow and stay unread when the
    // run stops there.
    fake.console.Type(std::string(c.keys) + Keys("", "", ""));
    int rc = allocate::Run(fake.platform);
    EXPECT_NE(fake.console.output().find("This Account is already initialized."),
              std::string::npos);
    if (c.goes_on) {
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(fake.starter.started(), std::vector<std::string>{"CHECKS"});
    } else {
      EXPECT_EQ(rc, 1);
      EXPECT_TRUE(MatchesGolden(fake.console.ScreenText(), "warning.txt"));
      // A stop at the warning comes before the first change, so HELP.DAT must be the same byte for
      // byte.
      EXPECT_EQ(fake.files.Contents("HELP.DAT"), help);
      EXPECT_EQ(fake.files.Paths().size(), 1u) << "only HELP.DAT";
    }
  }
}

TEST_F(AllocateTest, RefusedConfirmationKeepsTheDrivesOnly) {
  fake_.settings.Set("CHECKBOOK_VENDOR_NAME", "LEDGER SHOP");
  fake_.settings.Set("CHECKBOOK_VENDOR_PHONE", "555-0100");
  // The empty line answers ANY ERRORS and n refuses the confirmation. By then the drives are a
  // committed change of their own, which is why BCD is still recorded below.
  EXPECT_EQ(RunWith("b\rc\rd\r\rn"), 1);
  EXPECT_EQ(Screen(), "CALL LEDGER SHOP AT 555-0100 FOR HELP IN REPAIRING YOUR SYSTEM!\n");
  EXPECT_EQ(Record(6).substr(1, 3), "BCD");
  EXPECT_EQ(AccountRecord(Record(3)).toggle(), '0');
  EXPECT_TRUE(AccountFiles().empty());
  EXPECT_TRUE(fake_.starter.started().empty());
}

TEST_F(AllocateTest, FirstMatchingSlotIsMarked) {
  // HOMEX in slot 1 comes before the exact name in slot 3, and the search takes the first match.
  SetSlot(1, "HOMEX");
  EXPECT_EQ(RunWith(Keys("", "", "")), 0);
  AccountListRecord r(Record(11));
  EXPECT_EQ(r.slot(1), "HOMEX  1");
  EXPECT_EQ(r.slot(3), "HOME   0");
}

TEST_F(AllocateTest, AccountWithoutSlotIsSaidAndStillReturns) {
  SetSlot(3, "");
  // The added k answers the wait after the message about the missing slot; without it input would
  // end there and CHECKS would not be started.
  EXPECT_EQ(RunWith(Keys("", "", "") + "k"), 0);
  EXPECT_TRUE(Shown("The account list has no slot for HOME; use KELBRIN"));
  EXPECT_EQ(AccountRecord(Record(3)).toggle(), '1');
  EXPECT_EQ(fake_.starter.started(), std::vector<std::string>{"CHECKS"});
}

// Shows how blanks in a stored name affect the file name: with a leading blank all seven
// characters are used, while a blank further in cuts the name, so "AB CD  " gives CAB.TXT. The
// screen shows the stored name in full in each case.
TEST_F(AllocateTest, AccountNamesUsedWhole) {
  struct Case {
    const char* stored;
    const char* file;
  } cases[] = {{"SAVINGS", "CSAVINGS.TXT"}, {" HOME  ", "C HOME  .TXT"}, {"AB CD  ", "CAB.TXT"}};
  for (const auto& c : cases) {
    FakePlatform fake;
    fake.files.SetContents("HELP.DAT", Help());
    std::string help = Help();
    help.replace(HelpOffset(kAccountRecord, AccountRecord::kCurrentOffset), 7, c.stored);
    fake.files.SetContents("HELP.DAT", help);
    fake.console.Type(Keys("", "", ""));
    allocate::Run(fake.platform);
    EXPECT_TRUE(fake.files.Has(c.file)) << c.stored;
    EXPECT_TRUE(fake.console.output().find(std::string("Account: ") + c.stored) !=
                std::string::npos);
  }
}

// A forced second run replaces the headers and leaves the data behind them. The letters H and E
// show which bytes of the check file came from the old header and which from the entries.
TEST_F(AllocateTest, ReinitializationKeepsEntries) {
  SetAccount("HOME   ", '1');
  std::string entries(2 * 85, 'E');
  std::string old_header(85, 'H');
  fake_.files.SetContents("CHOME.TXT", old_header + entries);
  std::string index = std::string("LOF=>\x05\x00", 7) + "00100\x02\x00" + "00101\x03\x00";
  fake_.files.SetContents("CHOME.NDX", index);
  // The extra return at the front goes past the warning that toggle '1' brings up.
  EXPECT_EQ(RunWith("\r" + Keys("", "", "")), 0);
  std::string check = fake_.files.Contents("CHOME.TXT");
  ASSERT_EQ(check.size(), 3u * 85);
  EXPECT_EQ(check.substr(85), entries);
  EXPECT_EQ(check.substr(0, 59), std::string(6, ' ') + std::string(8, '\0') + std::string(9, ' ') +
                                     std::string(6, ' ') + std::string(8, '\0') +
                                     std::string(22, ' '));
  // The last 26 bytes of the header are carried over from the old file; the 59 before them are
  // written anew.
  EXPECT_EQ(check.substr(59, 26), std::string(26, 'H'));
  std::string ndx = fake_.files.Contents("CHOME.NDX");
  // The number after the five characters "LOF=>" goes from 5 back to 1, while everything from byte
  // 7 on is untouched.
  EXPECT_EQ(DecodeInt16(ndx, 5), 1);
  EXPECT_EQ(ndx.substr(7), index.substr(7));
}

// The account's files are one change: one that cannot be made takes the
// others back with it.
TEST_F(AllocateTest, FileThatCannotBeWrittenIsNamedAndNothingMarked) {
  FaultyFiles files(fake_.files);
  // PHOME.NDX is third in the writing order, so LHOME.NDX and CHOME.NDX have been written by then
  // and their absence below shows the undoing.
  files.FailOpen("A:PHOME.NDX");
  // The new platform uses the faulty files but still shares the fixture's console and starter, so
  // the helpers keep working.
  Platform p = fake_.WithFiles(files);
  fake_.console.Type(Keys("", "", ""));
  EXPECT_EQ(allocate::Run(p), 1);
  // The whole screen, so that a line too long for 80 columns shows as two.
  EXPECT_TRUE(MatchesGolden(Screen(), "file_failure.txt"));
  EXPECT_FALSE(fake_.files.Has("LHOME.NDX"));
  EXPECT_FALSE(fake_.files.Has("CHOME.NDX"));
  EXPECT_FALSE(fake_.files.Has("CHOME.TXT"));
  EXPECT_EQ(AccountRecord(Record(3)).toggle(), '0');
  EXPECT_TRUE(fake_.starter.started().empty());
}

TEST_F(AllocateTest, FullDiskOnTheCheckFile) {
  FaultyFiles files(fake_.files);
  // The failing write comes after all five index files, late in the same change; neither the
  // toggle nor the slot's flag may be set.
  files.FailWriteOfRecord("A:CHOME.TXT", 1);
  Platform p = fake_.WithFiles(files);
  fake_.console.Type(Keys("", "", ""));
  EXPECT_EQ(allocate::Run(p), 1);
  EXPECT_NE(Screen().find("A:CHOME.TXT: the disk is full"), std::string::npos) << Screen();
  EXPECT_EQ(AccountRecord(Record(3)).toggle(), '0');
  EXPECT_EQ(AccountListRecord(Record(11)).slot(3), "HOME   0");
}

// The run ends before its first question, and it must not create HELP.DAT or anything else.
TEST_F(AllocateTest, MissingHelpFile) {
  FakePlatform fake;
  fake.console.Type(Keys("", "", ""));
  EXPECT_EQ(allocate::Run(fake.platform), 1);
  EXPECT_NE(fake.console.ScreenText().find("has no HELP.DAT"), std::string::npos);
  EXPECT_TRUE(fake.files.Paths().empty());
}

// Whatever keys come, the run ends when they do: no crash, no endless loop.
TEST_F(AllocateTest, AnyKeysEndCleanly) {
  // Mixes keys the dialogue treats specially with control characters, a zero byte and bytes beyond
  // ASCII.
  const std::string alphabet =
      std::string("\r\nYyNnbBz:1 \b\x7f\x1b[AO\x03\t", 21) + std::string(1, '\0') + "\xff\xcd";
  // A fixed seed gives the same 300 key sequences each time, so a failing run can be repeated by
  // its number.
  std::mt19937 rng(11);
  for (int run = 0; run < 300; ++run) {
    FakePlatform fake;
    std::string help = Help();
    // Odd runs start as already initialized, so both ways into the dialogue are tried.
    if (run % 2) help[HelpOffset(kAccountRecord, AccountRecord::kToggleOffset)] = '1';
    fake.files.SetContents("HELP.DAT", help);
    std::string keys;
    // The count, 0 to 39, is drawn once when the loop starts, so some runs have no keys at all.
    for (int i = static_cast<int>(rng() % 40); i > 0; --i)
      keys += alphabet[rng() % alphabet.size()];
    fake.console.Type(keys);
    int rc = allocate::Run(fake.platform);
    EXPECT_TRUE(rc == 0 || rc == 1) << run;
  }
}

}  // namespace
}  // namespace checkbook::allocate
