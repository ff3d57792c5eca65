// The real split binary, run as a user would: keys piped from a file, ending
// in the main menu it starts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "book/book_testing.h"
#include "foundation/amount_testing.h"
#include "foundation/bytes_testing.h"
#include "foundation/check_file.h"
#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"
#include "foundation/files_posix.h"
#include "foundation/files_testing.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"
#include "split/split.h"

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

// The HELP.DAT of these tests: the account HOME, dated 12/22/87, its check
// file's end-of-file pointer `check_eof`.
void WriteHelp(Files& files, int check_eof) {
  TestBook book;
  book.current_date = "122287";
  book.toggle = '0';
  book.check_eof = check_eof;
  ASSERT_TRUE(book.WriteHelp(files).ok());
}

TEST(SplitBinaryTest, KeysPipedFromAFile) {
  TempDir temp;
  const std::string dir = temp.path();
  PosixFiles files{DriveMap(dir)};
  WriteHelp(files, 5);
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
  EXPECT_EQ(ReadFile(dir + "/1987/OHOME.TXT"), header + forward + moved + ghost);
  EXPECT_FALSE(fs::exists(dir + "/OHOME.TXT")) << "filed in the archive";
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

// Stats the split work file at the moment it is put in the register's place.
class WatchedRename : public ForwardingFiles {
 public:
  WatchedRename(Files& base, std::string work_path)
      : ForwardingFiles(base), work_path_(std::move(work_path)) {}
  Status Replace(std::string_view from, std::string_view to) override {
    if (from.ends_with("NHOME.TXT")) seen = stat(work_path_.c_str(), &work) == 0;
    return ForwardingFiles::Replace(from, to);
  }
  struct stat work {};
  bool seen = false;

 private:
  std::string work_path_;
};

// The new register keeps the old one's mode, and its owner and group where
// the process may set them (root here may give it away); the work file that
// becomes it had them from its making, so no one could read it meanwhile.
TEST(SplitFilesTest, TheRegisterKeepsItsModeOwnerAndGroup) {
  TempDir temp;
  const std::string dir = temp.path();
  PosixFiles files{DriveMap(dir)};
  WriteHelp(files, 4);
  const std::string check = dir + "/CHOME.TXT";
  std::ofstream(check, std::ios::binary)
      << CheckHeader().bytes() + Entry("B ", "010187", 100, "X ") +
             Entry("C ", "030187", 25, "X ") + Entry("C ", "040187", 10, "  ");
  const bool root = geteuid() == 0;
  ASSERT_EQ(chmod(check.c_str(), 0600), 0);
  if (root) {
    ASSERT_EQ(chown(check.c_str(), 4321, 8765), 0);
  }
  struct stat before;
  ASSERT_EQ(stat(check.c_str(), &before), 0);
  const mode_t mask = umask(022);  // a default that would make new files 0644

  WatchedRename watched(files, dir + "/NHOME.TXT");
  FakePlatform fake;
  fake.console.Type("1\r87\rY\rN\r\r");
  Platform platform = fake.WithFiles(watched);
  const int status = split::Run(platform);
  umask(mask);
  EXPECT_EQ(status, 0) << fake.console.ScreenText();
  std::string forward = Entry("B ", "010187", 100, "X ");
  CheckEntry f(forward);
  f.set_amount(Exactly(75));
  EXPECT_EQ(ReadFile(check), CheckHeader().bytes() + f.bytes() + Entry("C ", "040187", 10, "  "))
      << "the split was done";
  struct stat after;
  ASSERT_EQ(stat(check.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  ASSERT_TRUE(watched.seen);
  EXPECT_EQ(watched.work.st_mode & 07777, 0600u);
  EXPECT_EQ(watched.work.st_uid, before.st_uid);
  EXPECT_EQ(watched.work.st_gid, before.st_gid);
}

}  // namespace
}  // namespace checkbook
