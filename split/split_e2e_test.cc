// The real split binary, run as a user would: keys piped from a file, ending
// in the main menu it starts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/check_file.h"
#include "foundation/files_posix.h"
#include "foundation/files_testing.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/int16.h"

namespace checkbook {
namespace {

namespace fs = std::filesystem;

std::string Entry(const std::string& kind, const std::string& date, double amount,
                  const std::string& mark) {
  CheckEntry e;
  e.set_kind(kind);
  e.set_date(date);
  EXPECT_TRUE(e.set_amount(amount).ok());
  e.set_reconcile_mark(mark);
  return e.bytes();
}

TEST(SplitBinaryTest, KeysPipedFromAFile) {
  TempDir temp;
  const std::string dir = temp.path();
  PosixFiles files{DriveMap(dir)};
  ASSERT_TRUE(WriteFreshHelpFile(files, "122287").ok());
  std::string help = ReadFile(dir + "/HELP.DAT");
  AccountRecord r3(help.substr(2 * 64, 64));
  r3.set_current_account("HOME");
  help.replace(2 * 64, 64, r3.bytes());
  EofRecord eof(help.substr(21 * 64, 64));
  TakeEofRecord(&eof, "CHOME");
  eof.set_eof_pointer(5);
  help.replace(21 * 64, 64, eof.bytes());
  std::ofstream(dir + "/HELP.DAT", std::ios::binary) << help;

  const std::string header = CheckHeader().bytes();
  const std::string forward = Entry("B ", "010187", 100, "X ");
  const std::string moved = Entry("C ", "030187", 25, "X ");
  const std::string stays = Entry("C ", "040187", 10, "  ");
  const std::string ghost = Entry("G ", "050187", 7, "  ");
  std::ofstream(dir + "/CHOME.TXT", std::ios::binary) << header + forward + moved + stays + ghost;

  std::string cmd = "cd " + dir + " && CHECKBOOK_CHARSET=cp437 CHECKBOOK_DATE=122287 " +
                    CHECKBOOK_BIN_DIR + "/split < " + CHECKBOOK_TESTDATA +
                    "/keys.txt > out.txt 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  std::string out = ReadFile(dir + "/out.txt");
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;

  std::string forward_after = forward;
  CheckEntry f(forward_after);
  ASSERT_TRUE(f.set_amount(75).ok());
  EXPECT_EQ(ReadFile(dir + "/CHOME.TXT"), header + f.bytes() + stays);
  EXPECT_EQ(ReadFile(dir + "/OHOME.TXT"), header + forward + moved + ghost);
  EXPECT_FALSE(fs::exists(dir + "/NHOME.TXT"));
  std::string expected_help = help;
  EncodeInt16(3, &expected_help, 21 * 64 + 9);
  expected_help.replace(21 * 64 + 17, 6, "122287");
  EXPECT_EQ(ReadFile(dir + "/HELP.DAT"), expected_help);
  EXPECT_NE(out.find("THE ACCOUNT HAS BEEN SPLIT INTO OLD AND CURRENT ACCOUNTS."),
            std::string::npos);
  EXPECT_NE(out.find("LOADING MAIN MENU"), std::string::npos);
  EXPECT_NE(out.find("=> MAIN MENU <="), std::string::npos) << "CHECKS was started";
}

}  // namespace
}  // namespace checkbook
