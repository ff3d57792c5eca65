#include "register/register.h"

#include <gtest/gtest.h>

#include "foundation/key_sequence.h"
#include "register/register_testing.h"

namespace checkbook::check_register {
namespace {

class RegisterTest : public testing::Test {
 protected:
  RegisterTest() {
    fake_.clock.set_today(kBookToday);
    WriteTestBook(fake_.platform);
  }
  // Runs REGISTER over the keys typed so far; the screen as they left it.
  std::string Run() {
    status_ = check_register::Run(fake_.platform);
    return fake_.console.ScreenText();
  }

  FakePlatform fake_;
  int status_ = -1;
};

TEST_F(RegisterTest, OpensAtTheNewestEntry) {
  ExpectScreen(Run(), "register.txt");
  EXPECT_EQ(status_, 0);
}

}  // namespace
}  // namespace checkbook::check_register
