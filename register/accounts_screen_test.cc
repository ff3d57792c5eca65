// REGISTER's list of the book's accounts behind O: golden screens of the list
// and of the register after a switch, HELP.DAT's bytes after it, and the
// program started in REGISTER's place.
#include "register/accounts_screen.h"

#include <gtest/gtest.h>

#include "book/store_testing.h"
#include "foundation/golden_testing.h"
#include "foundation/help_image_testing.h"
#include "foundation/key_sequence.h"
#include "register/register.h"

namespace checkbook::check_register {
namespace {

const std::string kDown = KeySequence(NavKey::kDown);

// HOME (current), WORK, and SAVINGS not initialized.
class AccountsScreenTest : public testing::Test {
 protected:
  AccountsScreenTest() {
    fake_.clock.set_today(kBookToday);
    WriteThreeAccountBook(fake_.platform);
    before_ = Snapshot(fake_.files);
  }
  std::string Run(const std::string& keys) {
    fake_.console.Type(keys);
    status_ = check_register::Run(fake_.platform);
    return fake_.console.ScreenText();
  }
  std::string Help() const { return HelpImage::Of(fake_.files).bytes(); }
  // HELP.DAT as it was with record 3's current account and toggle set.
  std::string HelpWithCurrent(const std::string& eight) const {
    std::string help = before_.at(std::string(FakeFiles::kDataDir) + "/HELP.DAT");
    PatchHelp(&help, kAccountRecord, 56, eight);
    return help;
  }

  FakePlatform fake_;
  FileSnapshot before_;
  int status_ = -1;
};

TEST_F(AccountsScreenTest, TheListOpensOnTheAccountShown) {
  EXPECT_TRUE(MatchesGolden(Run("O"), "accounts.txt"));
  EXPECT_EQ(Snapshot(fake_.files), before_);
  EXPECT_TRUE(fake_.starter.started().empty());
}

// Enter on WORK: WORK current as KELBRIN's choice 7 makes it, and REGISTER
// started anew, which opens on WORK's register.
TEST_F(AccountsScreenTest, EnterSwitchesToTheChosenAccount) {
  Run("O" + kDown + "\r");
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(fake_.starter.started(), std::vector<std::string>{"REGISTER"});
  EXPECT_TRUE(SameHelp(HelpWithCurrent("WORK   1"), Help()));
  FileSnapshot now = Snapshot(fake_.files);
  now.erase(std::string(FakeFiles::kDataDir) + "/HELP.DAT");
  FileSnapshot was = before_;
  was.erase(std::string(FakeFiles::kDataDir) + "/HELP.DAT");
  EXPECT_EQ(now, was);
  EXPECT_TRUE(MatchesGolden(Run(""), "register_work.txt"));
}

TEST_F(AccountsScreenTest, AnAccountWithoutFilesIsOfferedToAllocate) {
  const std::string screen = Run("O" + kDown + kDown + "\rN");
  EXPECT_NE(screen.find(" NOTHING WAS CHANGED."), std::string::npos) << screen;
  EXPECT_EQ(Snapshot(fake_.files), before_);
  EXPECT_TRUE(fake_.starter.started().empty());

  Run("O" + kDown + kDown + "\rY");
  EXPECT_EQ(fake_.starter.started(), std::vector<std::string>{"ALLOCATE"});
  EXPECT_TRUE(SameHelp(HelpWithCurrent("SAVINGS0"), Help()));
}

TEST_F(AccountsScreenTest, BackToTheRegisterChangingNothing) {
  const struct {
    const char* what;
    std::string keys;
    const char* message;  // row 22 of the register
  } cases[] = {
      {"E", "OE", " MEMO: NEW COMPUTER"},
      {"ESC", "O\x1b", " MEMO: NEW COMPUTER"},
      {"the account shown", "O\r", " HOME IS THE ACCOUNT ON THE REGISTER NOW."},
  };
  for (const auto& c : cases) {
    const std::string screen = Run(c.keys);
    EXPECT_EQ(screen.substr(0, screen.find('\n')).find("=> CHECK REGISTER <=") == std::string::npos,
              std::string_view(c.what) == "the account shown")
        << c.what << "\n"
        << screen;
    EXPECT_NE(screen.find(c.message), std::string::npos) << c.what << "\n" << screen;
    EXPECT_EQ(Snapshot(fake_.files), before_) << c.what;
    EXPECT_TRUE(fake_.starter.started().empty()) << c.what;
  }
}

}  // namespace
}  // namespace checkbook::check_register
