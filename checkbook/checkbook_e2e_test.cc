// The real checkbook binary as a new user meets it: started in an empty
// folder, in a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/files_testing.h"
#include "foundation/pty_testing.h"
#include "foundation/screen_grid.h"

namespace checkbook {
namespace {

namespace fs = std::filesystem;

class CheckbookBinaryTest : public testing::Test {
 protected:
  TempDir temp_;
  const std::string dir_ = temp_.path();
  const std::string bin_ = CHECKBOOK_BIN_DIR;
};

TEST_F(CheckbookBinaryTest, EmptyFolderGetsABookAndTheMenu) {
  PtySession pty(bin_ + "/checkbook", dir_, {"CHECKBOOK_CHARSET=utf-8", "CHECKBOOK_DATE=122226"});
  ASSERT_TRUE(pty.WaitFor("Create a new book here (Y/N)? "));
  pty.Type("y\r");
  ASSERT_TRUE(pty.WaitFor("ENTER YOUR CHOICE:"));
  EXPECT_NE(pty.output().find("\xE2\x95\x94\xE2\x95\x90"), std::string::npos) << "box in UTF-8";
  EXPECT_TRUE(fs::exists(dir_ + "/HELP.DAT"));
  pty.Type("e");
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(pty.Modes().c_lflag & ECHO);
  EXPECT_TRUE(pty.Modes().c_lflag & ICANON);
}

TEST_F(CheckbookBinaryTest, MenuStartsAProgramInItsPlace) {
  ASSERT_EQ(std::system((bin_ + "/checkbook new " + dir_ + " > /dev/null").c_str()), 0);
  PtySession pty(bin_ + "/checkbook", dir_, {"CHECKBOOK_CHARSET=cp437"});
  ASSERT_TRUE(pty.WaitFor("ENTER YOUR CHOICE:"));
  pty.Type("4");  // ALLOCATE, which has no current account to work on
  ASSERT_TRUE(pty.WaitFor("There is no CURRENT account."));
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  ScreenGrid grid;
  grid.Feed(pty.output());
  EXPECT_EQ(grid.Text(), "There is no CURRENT account. You must run KELBRIN to set one up.\n");
}

TEST_F(CheckbookBinaryTest, NewRefusesWhereABookExists) {
  std::string sub = dir_ + "/books";
  std::string cmd = bin_ + "/checkbook new " + sub + " > " + dir_ + "/out.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_TRUE(fs::exists(sub + "/HELP.DAT"));
  auto size = fs::file_size(sub + "/HELP.DAT");
  int status = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(fs::file_size(sub + "/HELP.DAT"), size);
}

}  // namespace
}  // namespace checkbook
