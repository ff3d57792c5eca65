// The real binary: REGISTER in a pseudo-terminal as a user meets it. (The
// kill test of `checkbook add` is with the others, in kill/.)
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include "foundation/files_posix.h"
#include "foundation/files_testing.h"
#include "foundation/key_sequence.h"
#include "foundation/pty_testing.h"
#include "foundation/text.h"
#include "register/register_testing.h"

namespace checkbook::check_register {
namespace {

class RegisterBinaryTest : public testing::Test {
 protected:
  RegisterBinaryTest() : files_(DriveMap(temp_.path())) {
    fake_.clock.set_today(kBookToday);
    disk_ = std::make_unique<Platform>(fake_.WithFiles(files_));
    WriteTestBook(*disk_);
  }
  std::string Check() const { return ReadFile(temp_.path() + "/CHOME.TXT"); }
  CheckEntry Entry(const std::string& file, int record) const {
    return CheckEntry(
        file.substr(static_cast<size_t>(record - 1) * kCheckRecordLength, kCheckRecordLength));
  }

  TempDir temp_;
  PosixFiles files_;
  FakePlatform fake_;
  std::unique_ptr<Platform> disk_;
  const std::string bin_ = CHECKBOOK_BIN_DIR;
};

TEST_F(RegisterBinaryTest, ArrowKeysAnEntryAndBackToTheMenuInATerminal) {
  PtySession pty(bin_ + "/register", temp_.path(),
                 {"CHECKBOOK_CHARSET=cp437", std::string("CHECKBOOK_DATE=") + kBookToday});
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(pty.WaitFor("RECORD 19 OF 19"));
  pty.Type(KeySequence(NavKey::kUp) + KeySequence(NavKey::kUp));
  ASSERT_TRUE(pty.WaitFor("RECORD 17 OF 19")) << pty.output();
  pty.Type(KeySequence(NavKey::kPageUp));
  ASSERT_TRUE(pty.WaitFor("RECORD 3 OF 19")) << pty.output();
  pty.Type("C");
  ASSERT_TRUE(pty.WaitFor("NEW CHECK, RECORD 20"));
  pty.Type("\r\rCOR");
  ASSERT_TRUE(pty.WaitFor("ENTER TAKES CORNER MARKET"));
  pty.Type("\r\r\r\r\r");
  ASSERT_TRUE(pty.WaitFor("RECORD 20 SAVED: CHECK CORNER MARKET $58.20.")) << pty.output();
  pty.Type("E");
  ASSERT_TRUE(pty.WaitFor("=> MAIN MENU <=")) << "CHECKS started in its place";
  pty.Type("e");
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << pty.output();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(pty.Modes().c_lflag & ECHO);
  EXPECT_TRUE(pty.Modes().c_lflag & ICANON);

  CheckEntry e = Entry(Check(), 20);
  EXPECT_EQ(e.payee(), Field("CORNER MARKET", 20));
  EXPECT_EQ(e.check_number(), "  111");
  EXPECT_EQ(e.chain_link(), 17);
}

}  // namespace
}  // namespace checkbook::check_register
