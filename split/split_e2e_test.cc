// The real split binary, run as a user would: keys piped from a file, ending
// in the main menu it starts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "book/book_testing.h"
#include "foundation/amount_testing.h"
#include "foundation/bytes_testing.h"
#include "foundation/check_file.h"
#include "foundation/files_posix.h"
#include "foundation/files_testing.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"

namespace checkbook {
namespace {

namespace fs = std::filesystem;

std::string Entry(const std::string& kind, const std::string& date, double amount,
                  const std::string& mark) {
  TestEntry e;
  e.kind = kind;
  e.date = date;
  e.amount = amount;
  e.mark = mark;
  return e.Record().bytes();
}

TEST(SplitBinaryTest, KeysPipedFromAFile) {
  TempDir temp;
  const std::string dir = temp.path();
  PosixFiles files{DriveMap(dir)};
  TestBook book;
  book.current_date = "122287";
  book.toggle = '0';
  book.check_eof = 5;
  ASSERT_TRUE(book.WriteHelp(files).ok());
  const std::string help = ReadFile(dir + "/HELP.DAT");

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
  f.set_amount(Exactly(75));
  EXPECT_EQ(ReadFile(dir + "/CHOME.TXT"), header + f.bytes() + stays);
  EXPECT_EQ(ReadFile(dir + "/OHOME.TXT"), header + forward + moved + ghost);
  EXPECT_FALSE(fs::exists(dir + "/NHOME.TXT"));
  std::string expected_help = help;
  PatchHelp(&expected_help, TestBook::kCheckEof, EofRecord::kEofOffset, Int16Bytes(3));
  PatchHelp(&expected_help, TestBook::kCheckEof, EofRecord::kDateOffset, "122287");
  EXPECT_EQ(ReadFile(dir + "/HELP.DAT"), expected_help);
  EXPECT_NE(out.find("THE ACCOUNT HAS BEEN SPLIT INTO OLD AND CURRENT ACCOUNTS."),
            std::string::npos);
  EXPECT_NE(out.find("LOADING MAIN MENU"), std::string::npos);
  EXPECT_NE(out.find("=> MAIN MENU <="), std::string::npos) << "CHECKS was started";
}

}  // namespace
}  // namespace checkbook
