// The real binary: REGISTER in a pseudo-terminal as a user meets it. (The
// kill test of `checkbook add` is with the others, in kill/.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <thread>

#include "book/reconcile_file.h"
#include "book/store_testing.h"
#include "foundation/files_posix.h"
#include "foundation/files_testing.h"
#include "foundation/key_sequence.h"
#include "foundation/pty_testing.h"
#include "foundation/text.h"

namespace checkbook::check_register {
namespace {

// Runs the built programs in a pseudo-terminal on a check book kept in real disk files, then reads
// those files back. The fixture writes the book into a temporary directory through a Platform that
// joins the real file layer to fakes for the rest, with its clock set to the day the programs get
// in CHECKBOOK_DATE. The tests wait for a screen text before they send the keys that depend on it.
// Member order matters: the directory must exist before the file layer takes its path, and it is
// destroyed after it.
class RegisterBinaryTest : public testing::Test {
 protected:
  RegisterBinaryTest() : files_(DriveMap(temp_.path())) {
    fake_.clock.set_today(kBookToday);
    disk_ = std::make_unique<Platform>(fake_.WithFiles(files_));
    WriteTestBook(*disk_);
  }
  std::string Check() const { return ReadFile(temp_.path() + "/CHOME.TXT"); }
  CheckEntry Entry(const std::string& file, int record) const {
    // Records count from 1, so record 20 starts 19 record lengths into the file.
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
  // A page is 14 entries here, so the selection goes from 17 to 3.
  pty.Type(KeySequence(NavKey::kPageUp));
  ASSERT_TRUE(pty.WaitFor("RECORD 3 OF 19")) << pty.output();
  pty.Type("C");
  ASSERT_TRUE(pty.WaitFor("NEW CHECK, RECORD 20"));
  pty.Type("\r\rCOR");
  ASSERT_TRUE(pty.WaitFor("ENTER TAKES CORNER MARKET"));
  // The five Enters take the payee, amount, ledger account, description and customer number; the
  // last of them saves.
  pty.Type("\r\r\r\r\r");
  ASSERT_TRUE(pty.WaitFor("RECORD 20 SAVED: CHECK CORNER MARKET $58.20.")) << pty.output();
  pty.Type("E");
  ASSERT_TRUE(pty.WaitFor("=> MAIN MENU <=")) << "CHECKS started in its place";
  pty.Type("e");
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << pty.output();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // A shell needs echo and line input back once the programs have left the terminal.
  EXPECT_TRUE(pty.Modes().c_lflag & ECHO);
  EXPECT_TRUE(pty.Modes().c_lflag & ICANON);

  CheckEntry e = Entry(Check(), 20);
  EXPECT_EQ(e.payee(), Field("CORNER MARKET", 20));
  EXPECT_EQ(e.check_number(), "  111");
  EXPECT_EQ(e.chain_link(), 17);
}

// `checkbook reconcile` as a user meets it: ticks kept when the terminal goes
// away after a pause, the statement resumed from the register and finished.
TEST_F(RegisterBinaryTest, ReconcileLeftByAClosedTerminalIsResumedAndFinished) {
  const std::string check = temp_.path() + "/CHOME.TXT", side = temp_.path() + "/CHOME.RCN";
  // The private mode is set before the first tick, so that the side file's mode can be held
  // against it below.
  ASSERT_EQ(chmod(check.c_str(), 0600), 0);
  const std::vector<std::string> env = {"CHECKBOOK_CHARSET=cp437",
                                        std::string("CHECKBOOK_DATE=") + kBookToday};
  {
    PtyOptions o;
    o.exe = bin_ + "/checkbook";
    o.dir = temp_.path();
    o.args = {"reconcile"};
    o.env = env;
    PtySession pty(o);
    ASSERT_TRUE(pty.started());
    ASSERT_TRUE(pty.WaitFor("STATEMENT DATE [07/04/87]?"));
    pty.Type("063087\r2863.20\r106\r");
    ASSERT_TRUE(pty.WaitFor("TICKED: RECORD 13, CHECK 106 DR. MORGAN")) << pty.output();
    pty.Type(KeySequence(NavKey::kDown) + " ");
    ASSERT_TRUE(pty.WaitFor("TICKED: RECORD 14")) << pty.output();
    // A pause keeps the ticks; then the terminal is gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // SIGKILL leaves the process no chance to save on its way out, so the ticks decoded below must
    // have reached the disk before it.
    pty.Signal(SIGKILL);
    pty.Wait();
  }
  ReconcileFile kept;
  ASSERT_TRUE(DecodeReconcileFile(ReadFile(side), &kept).ok());
  ASSERT_TRUE(kept.session);
  EXPECT_EQ(kept.session->ticked.size(), 2u);
  struct stat st;
  ASSERT_EQ(stat(side.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "it holds entries: as private as the register";

  PtySession pty(bin_ + "/register", temp_.path(), env);
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(pty.WaitFor("RECORD 19 OF 19"));
  pty.Type("R");
  ASSERT_TRUE(pty.WaitFor("WAS LEFT WITH 2 ENTRIES TICKED.")) << pty.output();
  // The first R shows what was left behind, the second resumes it. The $2863.20 typed in the first
  // session is not typed again, so BALANCED relies on the side file for it.
  pty.Type("R");
  ASSERT_TRUE(pty.WaitFor("BALANCED")) << pty.output();
  pty.Type("F");
  ASSERT_TRUE(pty.WaitFor("THE REPORT OF THIS RECONCILIATION?")) << pty.output();
  pty.Type("N");
  ASSERT_TRUE(pty.WaitFor("RECONCILED TO 06/30/87: 2 ENTRIES MARKED")) << pty.output();
  pty.Type("E");
  ASSERT_TRUE(pty.WaitFor("=> MAIN MENU <=")) << pty.output();
  pty.Type("e");
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << pty.output();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Entry(Check(), 13).reconcile_mark(), "R ");
  EXPECT_EQ(Entry(Check(), 14).reconcile_mark(), "R ");
  // Record 12 was not ticked, so finishing must leave its mark blank.
  EXPECT_EQ(Entry(Check(), 12).reconcile_mark(), "  ");
}

}  // namespace
}  // namespace checkbook::check_register
