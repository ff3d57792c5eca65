#include "exchange/accounts.h"

#include <gtest/gtest.h>

#include "exchange/exchange_testing.h"
#include "foundation/golden_testing.h"

namespace checkbook::exchange {
namespace {

// HOME (current), WORK and SAVINGS, which is not initialized.
class AccountsTest : public DataTest {
 protected:
  AccountsTest() {
    fake_ = std::make_unique<FakePlatform>();
    fake_->clock.set_today(kBookToday);
    WriteThreeAccountBook(fake_->platform);
  }
};

TEST_F(AccountsTest, OneLineAnAccount) {
  const FileSnapshot before = Files();
  ASSERT_EQ(Run({"accounts"}), 0) << err();
  EXPECT_TRUE(MatchesGolden(out(), "accounts.txt"));
  EXPECT_EQ(err(), "");
  EXPECT_EQ(Files(), before);
}

// An account whose files are gone says why on its own line; the others are
// listed as ever.
TEST_F(AccountsTest, AnAccountThatCannotBeReadSaysWhy) {
  ASSERT_TRUE(fake_->files.Delete("LWORK.GRP").ok());
  ASSERT_EQ(Run({"accounts"}), 0) << err();
  const std::string want =
      "WORK              yes          THE LEDGER GROUP FILE A:LWORK.GRP IS MISSING.\n";
  EXPECT_NE(out().find(want), std::string::npos) << out();
  EXPECT_NE(out().find("HOME     *        yes               18      2755.00"), std::string::npos)
      << out();
}

TEST_F(AccountsTest, ABookWithoutAccounts) {
  Use(TestBook());
  ASSERT_EQ(Run({"accounts"}), 0) << err();
  EXPECT_EQ(out(),
            "ACCOUNT  CURRENT  INITIALIZED  ENTRIES      BALANCE   RECONCILED  LAST ENTRY\n"
            "(no accounts: KELBRIN, main menu 5, adds one with choice 6)\n");
  EXPECT_EQ(Run({"accounts", "HOME"}), 2);
}

}  // namespace
}  // namespace checkbook::exchange
