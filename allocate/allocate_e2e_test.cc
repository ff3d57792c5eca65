// The real allocate binary, run as a user would: keys piped from a file, and
// typed in a pseudo-terminal. Both end in the main menu it starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "book/book_testing.h"
#include "foundation/files_posix.h"
#include "foundation/files_testing.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"
#include "foundation/pty_testing.h"
#include "foundation/screen_grid.h"

namespace checkbook {
namespace {

namespace fs = std::filesystem;

// Each test runs the built program in its own temporary directory, with HELP.DAT written there
// first, and judges it by exit status, output, terminal modes or the files left behind.
class AllocateBinaryTest : public testing::Test {
 protected:
  AllocateBinaryTest() {
    // HOME current, not initialized, in slot 1; no files yet.
    TestBook book;
    book.current_date = "122226";
    book.toggle = '0';
    book.slot = 1;
    book.slot_flag = '0';
    book.catalogued = false;
    PosixFiles files{DriveMap(dir_)};
    EXPECT_TRUE(book.WriteHelp(files).ok());
  }
  std::string Slurp(const std::string& leaf) { return ReadFile(dir_ + "/" + leaf); }
  // Expects the state after the answers b, c and d: all seven files in the one test directory, the
  // letters recorded as capitals, and both marks set to 1.
  void ExpectInitialized() {
    for (const char* f : {"LHOME.NDX", "CHOME.NDX", "PHOME.NDX", "GHOME.NDX", "DHOME.NDX",
                          "CHOME.TXT", "LHOME.GRP"}) {
      EXPECT_TRUE(fs::exists(dir_ + "/" + f)) << f;
    }
    HelpImage help(Slurp("HELP.DAT"));
    EXPECT_EQ(help.Record(kDriveRecord).substr(DriveRecord::kDriveOffset, 3), "BCD");
    EXPECT_EQ(help.Get<AccountRecord>(kAccountRecord).toggle(), '1');
    // A slot is the name padded to seven characters, then the flag: HOME, three blanks, 1.
    EXPECT_EQ(help.Get<AccountListRecord>(kAccountListRecord).slot(1), "HOME   1");
  }

  // temp_ must stay above dir_: members are initialized in declaration order, and dir_ takes its
  // path.
  TempDir temp_;
  const std::string dir_ = temp_.path();
  const std::string bin_ = CHECKBOOK_BIN_DIR;
};

TEST_F(AllocateBinaryTest, KeysPipedFromAFile) {
  // The cd makes the test directory the working directory, where HELP.DAT lies. Error output joins
  // out.txt, so a failed check can show it.
  std::string cmd = "cd " + dir_ + " && CHECKBOOK_CHARSET=cp437 " + bin_ + "/allocate < " +
                    CHECKBOOK_TESTDATA + "/keys.txt > out.txt 2>&1";
  // std::system gives a wait status, not an exit code, so WIFEXITED has to hold before WEXITSTATUS
  // means anything.
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Slurp("out.txt");
  ExpectInitialized();
  std::string out = Slurp("out.txt");
  EXPECT_NE(out.find("LOADING MAIN MENU"), std::string::npos);
  EXPECT_NE(out.find("=> MAIN MENU <="), std::string::npos) << "CHECKS was started";
}

TEST_F(AllocateBinaryTest, TypedInATerminalAndTheTerminalRestored) {
  PtySession pty(bin_ + "/allocate", dir_, {"CHECKBOOK_CHARSET=cp437"});
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(pty.WaitFor("DRIVESPEC? "));
  // Line mode and echo are off so that single keys arrive at once and unseen; ISIG stays on so
  // that Ctrl-C still raises a signal.
  struct termios raw = pty.Modes();
  EXPECT_FALSE(raw.c_lflag & ECHO);
  EXPECT_FALSE(raw.c_lflag & ICANON);
  EXPECT_TRUE(raw.c_lflag & ISIG);
  // Three answers, then a bare Enter for ANY ERRORS. Each later key waits for its prompt.
  pty.Type("b\rc\rd\r\r");
  ASSERT_TRUE(pty.WaitFor("==> "));
  pty.Type("\r");
  ASSERT_TRUE(pty.WaitFor("ENTER TO CONTINUE"));
  pty.Type(" ");
  ASSERT_TRUE(pty.WaitFor("ENTER YOUR CHOICE:"));
  pty.Type("E");
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ExpectInitialized();
  // Read after the program has ended, so these are the modes it leaves behind.
  struct termios after = pty.Modes();
  EXPECT_TRUE(after.c_lflag & ECHO);
  EXPECT_TRUE(after.c_lflag & ICANON);
}

TEST_F(AllocateBinaryTest, KeysTypedAheadReachTheProgramStartedNext) {
  PtySession pty(bin_ + "/allocate", dir_, {"CHECKBOOK_CHARSET=cp437"});
  ASSERT_TRUE(pty.WaitFor("DRIVESPEC? "));
  // In one burst: Enter after each letter, Enter for ANY ERRORS, Enter for the confirmation, a
  // blank for ENTER TO CONTINUE. If the program read ahead and dropped what it did not need, the
  // menu would not get its E.
  pty.Type("b\rc\rd\r\r\r E");  // the last key is for the main menu
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(pty.output().find("=> MAIN MENU <="), std::string::npos);
  ExpectInitialized();
}

TEST_F(AllocateBinaryTest, InterruptRestoresTheTerminal) {
  // Each signal needs a new session, since it ends the program.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT}) {
    PtySession pty(bin_ + "/allocate", dir_, {"CHECKBOOK_CHARSET=cp437"});
    ASSERT_TRUE(pty.WaitFor("DRIVESPEC? "));
    EXPECT_FALSE(pty.Modes().c_lflag & ICANON);
    if (sig == SIGINT) {
      pty.Type("\x03");  // Ctrl-C still interrupts in raw mode
    } else {
      pty.Signal(sig);
    }
    int status = pty.Wait();
    ASSERT_NE(status, -1) << sig;
    if (sig == SIGSEGV || sig == SIGABRT) {
      // A crash ends the program by its earlier action: killed by the signal,
      // or, under a sanitizer, its report and a failing exit status.
      EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) != 0) << sig;
    } else {
      // The program must die by the signal itself and not by an ordinary exit, so that its parent
      // can see what ended it.
      ASSERT_TRUE(WIFSIGNALED(status)) << sig;
      EXPECT_EQ(WTERMSIG(status), sig);
    }
    EXPECT_TRUE(pty.Modes().c_lflag & ICANON) << sig;
    EXPECT_TRUE(pty.Modes().c_lflag & ECHO) << sig;
  }
}

TEST_F(AllocateBinaryTest, SuspendGivesTheTerminalBackAndResumeTakesItAgain) {
  PtySession pty(bin_ + "/allocate", dir_, {"CHECKBOOK_CHARSET=cp437"});
  ASSERT_TRUE(pty.WaitFor("DRIVESPEC? "));
  pty.Signal(SIGTSTP);
  // This text does not come, so the call is a pause of 0.2 seconds that lets the stop take effect.
  pty.WaitFor("\x01never", 0.2);
  pty.Signal(SIGCONT);
  pty.WaitFor("\x01never", 0.2);
  // Raw mode must be back after SIGCONT; in line mode a single key would not arrive before Enter.
  EXPECT_FALSE(pty.Modes().c_lflag & ICANON);
  EXPECT_FALSE(pty.Modes().c_lflag & ECHO);
  // The answer shows that the dialogue goes on where it stopped: b answers the first prompt and
  // the second appears.
  pty.Type("b\r");
  EXPECT_TRUE(pty.WaitFor("ENTER SECOND (INDEX) DRIVESPEC? ", 3)) << pty.output();
  pty.Signal(SIGTERM);
  pty.Wait();
  EXPECT_TRUE(pty.Modes().c_lflag & ICANON);
}

}  // namespace
}  // namespace checkbook
