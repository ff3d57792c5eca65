// A book from elsewhere whose checkbook.conf points outside its folder, used
// with the real programs: each setting that leads out is refused with a
// message naming it, and nothing is written outside.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/files_testing.h"

namespace checkbook {
namespace {

namespace fs = std::filesystem;

class ForeignBookTest : public testing::Test {
 protected:
  ForeignBookTest() {
    fs::create_directories(outside_);
    fs::create_directories(book_);
    EXPECT_EQ(Run("checkbook demo " + book_, ""), 0);
    fs::create_directory_symlink(outside_, book_ + "/LINK");
    std::ofstream(book_ + "/checkbook.conf") << "CHECKBOOK_PRINTER=../outside/profile\n"
                                                "CHECKBOOK_DRIVE_B=LINK\n";
  }
  // Runs a program in the book with `keys` piped in; its exit status.
  int Run(const std::string& command, const std::string& keys) {
    std::ofstream(temp_.path() + "/keys.in", std::ios::binary) << keys;
    std::string cmd = "cd " + book_ + " && env -u CHECKBOOK_PRINTER -u CHECKBOOK_DRIVE_B " +
                      "CHECKBOOK_CHARSET=cp437 CHECKBOOK_DATE=031587 " + CHECKBOOK_BIN_DIR + "/" +
                      command + " < " + temp_.path() + "/keys.in > " + temp_.path() +
                      "/out.txt 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() { return ReadFile(temp_.path() + "/out.txt"); }

  TempDir temp_;
  const std::string book_ = temp_.path() + "/book", outside_ = temp_.path() + "/outside";
};

TEST_F(ForeignBookTest, PrinterFileOutsideIsRefusedNamingTheSetting) {
  EXPECT_EQ(Run("reports", "12\n\n\n\nE"), 0) << Out();
  EXPECT_NE(Out().find("CHECKBOOK_PRINTER=../outside/profile in checkbook.conf is not used"),
            std::string::npos)
      << Out();
  EXPECT_FALSE(fs::exists(outside_ + "/profile"));
  EXPECT_TRUE(fs::is_empty(outside_));
}

TEST_F(ForeignBookTest, DriveOutsideIsRefusedNamingTheSetting) {
  EXPECT_EQ(Run("allocate", "\nb\nb\nb\n\n\n\n"), 1) << Out();
  EXPECT_NE(Out().find("CHECKBOOK_DRIVE_B=LINK in checkbook.conf"), std::string::npos) << Out();
  EXPECT_TRUE(fs::is_empty(outside_));
}

}  // namespace
}  // namespace checkbook
