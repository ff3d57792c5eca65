// The real programs in a terminal, on the way out and back: what the screen
// shows after Ctrl-C, SIGTERM and SIGHUP, after Ctrl-Z and fg, after a fatal
// message, and in a terminal smaller than the screens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <cstdlib>
#include <string>

#include "foundation/files_testing.h"
#include "foundation/pty_testing.h"
#include "foundation/screen_grid.h"

namespace checkbook {
namespace {

class TerminalBinaryTest : public testing::Test {
 protected:
  void Make(const char* what) {
    std::string cmd = bin_ + "/checkbook " + what + " " + dir_ + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  PtyOptions Options(const std::string& program, std::vector<std::string> args = {}) {
    PtyOptions o;
    o.exe = bin_ + "/" + program;
    o.dir = dir_;
    o.args = std::move(args);
    o.env = {"CHECKBOOK_CHARSET=cp437", "CHECKBOOK_DATE=070487"};
    return o;
  }
  // The screen after everything the program wrote.
  static ScreenGrid Shown(const std::string& output) {
    ScreenGrid grid;
    grid.Feed(output);
    return grid;
  }

  TempDir temp_;
  const std::string dir_ = temp_.path();
  const std::string bin_ = CHECKBOOK_BIN_DIR;
};

TEST_F(TerminalBinaryTest, InterruptLeavesTheScreenTidy) {
  Make("demo");
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    PtySession pty(Options("checkbook"));
    ASSERT_TRUE(pty.WaitFor("ENTER YOUR CHOICE:")) << sig;
    // Into the title animation's reverse wipe, the cursor in the title.
    pty.WaitFor("\x1b[0;7m\x1b[3;45f", 5);
    if (sig == SIGINT) {
      pty.Type("\x03");
    } else {
      pty.Signal(sig);
    }
    int status = pty.Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    ScreenGrid grid = Shown(pty.output());
    EXPECT_EQ(grid.Text(), "") << sig;
    EXPECT_EQ(grid.row(), 1) << sig;
    EXPECT_EQ(grid.column(), 1) << sig;
    EXPECT_TRUE(grid.normal_attributes()) << sig;
    EXPECT_TRUE(pty.Modes().c_lflag & ICANON) << sig;
    EXPECT_TRUE(pty.Modes().c_lflag & ECHO) << sig;
  }
}

// ALLOCATE's drive question: a screen with reverse video and no animation,
// so that the screen before the stop and after fg can be compared whole.
TEST_F(TerminalBinaryTest, SuspendAndForegroundBringTheScreenBack) {
  Make("demo");
  PtyOptions o = Options("checkbook", {"allocate"});
  o.job_control = true;
  PtySession pty(o);
  ASSERT_TRUE(pty.WaitFor("<ENTER> to continue"));  // the demo account is initialized
  pty.Type("\r");
  ASSERT_TRUE(pty.WaitFor("DRIVESPEC? "));
  pty.Type("b");
  ASSERT_TRUE(pty.WaitFor("DRIVESPEC? b"));
  const ScreenGrid before = Shown(pty.output());

  pty.Type("\x1a");  // Ctrl-Z
  ASSERT_TRUE(pty.WaitStopped());
  ScreenGrid stopped = Shown(pty.output());
  EXPECT_EQ(stopped.Text(), "");
  EXPECT_EQ(stopped.row(), 1);
  EXPECT_TRUE(stopped.normal_attributes());
  EXPECT_TRUE(pty.Modes().c_lflag & ICANON) << "the shell has a cooked terminal";
  EXPECT_TRUE(pty.Modes().c_lflag & ECHO);

  const size_t mark = pty.output().size();
  pty.Foreground();
  ASSERT_TRUE(pty.WaitFor("DRIVESPEC? b", 5, mark)) << "repainted without a key";
  ScreenGrid after = Shown(pty.output());
  EXPECT_EQ(after.Text(), before.Text());
  EXPECT_EQ(after.Repaint(), before.Repaint()) << "attributes and cursor too";
  EXPECT_FALSE(pty.Modes().c_lflag & ICANON);
  EXPECT_FALSE(pty.Modes().c_lflag & ECHO);

  pty.Type("\r");  // the answer goes on where it was
  EXPECT_TRUE(pty.WaitFor("ENTER SECOND (INDEX) DRIVESPEC? ", 5, mark));
  pty.Type("\x03");
  EXPECT_NE(pty.Wait(), -1);
}

TEST_F(TerminalBinaryTest, FatalMessageStartsBelowTheTitleAndLeavesTheLineAfterIt) {
  Make("new");  // no current account: REBUILD's catalogue look-up fails
  PtySession pty(Options("checkbook", {"rebuild"}));
  ASSERT_TRUE(pty.WaitFor("ENTER YOUR CHOICE:"));
  pty.WaitFor("\x1b[2;30f", 5);  // the animation halfway down the title
  pty.Type("1");
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  ScreenGrid grid = Shown(pty.output());
  std::string text = grid.Text();
  EXPECT_EQ(text.substr(0, text.find('\n')), std::string(18, ' ') + "CHECKBOOK & LEDGER SUITE");
  EXPECT_NE(text.find("ENTER YOUR CHOICE:\n"
                      "C        was not found!\n"
                      "There is something seriously wrong. Abort!\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(grid.column(), 1);
}

// ALLOCATE ends behind "<ENTER> to continue" when the warning is refused;
// the shell's prompt still gets a line of its own.
TEST_F(TerminalBinaryTest, PromptAfterTheProgramStartsALine) {
  Make("demo");
  PtySession pty(Options("checkbook", {"allocate"}));
  ASSERT_TRUE(pty.WaitFor("<ENTER> to continue"));
  pty.Type("x");
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  ScreenGrid grid = Shown(pty.output());
  EXPECT_EQ(grid.column(), 1);
  std::string text = grid.Text();
  EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "<ENTER> to continue\n");
}

TEST_F(TerminalBinaryTest, SmallTerminalIsSaidOnceAndTheProgramGoesOn) {
  Make("demo");
  const std::string said = "The screens need 80x25; this terminal is 70x20.";
  PtyOptions o = Options("checkbook");
  o.rows = 20;
  o.columns = 70;
  PtySession pty(o);
  ASSERT_TRUE(pty.WaitFor(said));
  ASSERT_TRUE(pty.WaitFor("ENTER YOUR CHOICE:", 10)) << "goes on without a key";
  size_t mark = pty.output().size();
  pty.Type("2");  // REBUILD, then back to the main menu: a program of its own each
  ASSERT_TRUE(pty.WaitFor("6. RESET END-OF-FILE POINTERS", 10, mark));
  mark = pty.output().size();
  pty.Type("E");
  ASSERT_TRUE(pty.WaitFor("=> MAIN MENU <=", 10, mark));
  pty.Type("E");
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string& out = pty.output();
  EXPECT_EQ(out.find(said), out.rfind(said)) << "said once";

  PtySession full(Options("checkbook"));
  ASSERT_TRUE(full.WaitFor("ENTER YOUR CHOICE:"));
  EXPECT_EQ(full.output().find("this terminal is"), std::string::npos);
}

}  // namespace
}  // namespace checkbook
