/*
 * Checks the account list against a HELP.DAT built in fake files: looking a name up, refusing one,
 * making an account current and reading the start-up settings for a named account. The fixture
 * writes the book once for each test, and List() reads the account list back from those files. The
 * tests that write, or that must not, compare the file's bytes before and after.
 */
#include "foundation/account_list.h"

#include <gtest/gtest.h>

#include "foundation/fake_platform.h"
#include "foundation/fresh_book.h"
#include "foundation/help_image_testing.h"
#include "foundation/startup_settings.h"

namespace checkbook {
namespace {

// A fresh book whose list holds HOME (1, initialized), HOMEX (2, not) and
// MY ACCT (4, initialized); slot 3 is one deleted, its flag kept. HOME is
// current.
class AccountListTest : public testing::Test {
 protected:
  AccountListTest() {
    // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
    // does not allow.
    EXPECT_TRUE(WriteFreshHelpFile(files_, "070487").ok());
    HelpImage help = HelpImage::Of(files_);
    help.Edit<AccountListRecord>(kAccountListRecord, [](AccountListRecord* r11) {
      const struct {
        int slot;
        const char* name;
        char flag;
      } slots[] = {{1, "HOME", '1'}, {2, "HOMEX", '0'}, {3, "", '1'}, {4, "MY ACCT", '1'}};
      for (const auto& s : slots) {
        r11->set_slot_name(s.slot, s.name);
        r11->set_slot_flag(s.slot, s.flag);
      }
    });
    help.Edit<AccountRecord>(kAccountRecord, [](AccountRecord* r3) {
      r3->set_current_account("HOME");
      r3->set_toggle('1');
    });
    // The edits are made on the image, so they must be written out before List() or the code under
    // test can read them from the files.
    help.WriteTo(files_);
  }
  AccountListRecord List() const {
    return HelpImage::Of(files_).Get<AccountListRecord>(kAccountListRecord);
  }
  FakeFiles files_;
};

// HOM begins two of the names and MY begins one, yet both give 0, as only a whole name counts. The
// blank names must not find deleted slot 3, whose name is blank too.
TEST_F(AccountListTest, ACommandLineNamesAWholeAccount) {
  const struct {
    const char* name;
    int slot;
  } cases[] = {
      {"HOME", 1}, {"home", 1},    {"HOMEX", 2}, {"MY ACCT", 4}, {"my acct", 4},  {"HOM", 0},
      {"MY", 0},   {"HOME   ", 1}, {"", 0},      {"       ", 0}, {"HOMEXYZW", 0},  // longer than a
                                                                                   // name: it would
                                                                                   // run into the
                                                                                   // flag byte
  };
  for (const auto& c : cases) EXPECT_EQ(SlotNamed(List(), c.name), c.slot) << "'" << c.name << "'";
}

TEST_F(AccountListTest, TheRefusalNamesTheBooksAccounts) {
  EXPECT_EQ(NoSuchAccount(List(), "work").message(),
            "THE BOOK HAS NO ACCOUNT WORK; ITS ACCOUNTS ARE HOME, HOMEX AND MY ACCT.");
  EXPECT_TRUE(NoSuchAccount(List(), "work").IsInvalidArgument());
  // The record is 64 blanks, so all 8 slots are empty and the other wording is used. The escape
  // byte in the name comes out as "?".
  EXPECT_EQ(NoSuchAccount(AccountListRecord(std::string(64, ' ')), "W\x1b]").message(),
            "THE BOOK HAS NO ACCOUNT W?]; IT HAS NO ACCOUNTS YET: KELBRIN (MAIN MENU 5) ADDS "
            "ONE (6).");
}

TEST_F(AccountListTest, MakingAnAccountCurrentWritesRecord3Only) {
  const std::string before = HelpImage::Of(files_).bytes();
  std::unique_ptr<HelpFile> help;
  ASSERT_TRUE(HelpFile::Open(files_, &help).ok());
  ASSERT_TRUE(MakeCurrentAccount(*help, List(), 2).ok());
  ASSERT_TRUE(help->Close().ok());
  std::string want = before;
  // Slot 2 differs from the current account in both name and flag, so the expected 8 bytes show
  // that the toggle goes from 1 to 0 along with the name.
  PatchHelp(&want, kAccountRecord, 56, "HOMEX  0");
  // Comparing the whole file makes a change in any other record fail as well.
  EXPECT_TRUE(SameHelp(want, HelpImage::Of(files_).bytes()));
}

// The account a command line names stands for the current one, its flag for
// the toggle; HELP.DAT is only read.
TEST_F(AccountListTest, StartupSettingsOfAnotherAccount) {
  const std::string before = HelpImage::Of(files_).bytes();
  const struct {
    const char* given;
    const char* current;
    const char* account;
    char toggle;
    bool given_flag;
  } cases[] = {
      {"", "HOME   ", "HOME", '1', false},
      {"homex", "HOMEX  ", "HOMEX", '0', true},
      {"MY ACCT", "MY ACCT", "MY", '1', true},
  };
  for (const auto& c : cases) {
    // A new object for each case keeps one case's values from passing for the next one's.
    StartupSettings s;
    ASSERT_TRUE(ReadStartupSettings(files_, ProgramId::kRegister, &s, c.given).ok()) << c.given;
    EXPECT_EQ(s.current_account, c.current) << c.given;
    EXPECT_EQ(s.account, c.account) << c.given;
    EXPECT_EQ(s.toggle, c.toggle) << c.given;
    EXPECT_EQ(s.account_given, c.given_flag) << c.given;
    EXPECT_EQ(s.current_date, "070487") << c.given;
  }
  StartupSettings s;
  Status refused = ReadStartupSettings(files_, ProgramId::kRegister, &s, "HOM");
  EXPECT_EQ(refused.message(),
            "THE BOOK HAS NO ACCOUNT HOM; ITS ACCOUNTS ARE HOME, HOMEX AND MY ACCT.");
  // Compared after the three accepted names and the refused one, so neither outcome may write to
  // HELP.DAT.
  EXPECT_EQ(HelpImage::Of(files_).bytes(), before);
}

}  // namespace
}  // namespace checkbook
