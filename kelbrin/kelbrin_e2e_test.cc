// The real kelbrin binary, run as a user would: keys piped from a file, and
// typed in a pseudo-terminal. It ends to the shell and starts nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <cstdlib>
#include <fstream>

#include "foundation/files_posix.h"
#include "foundation/files_testing.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_records.h"
#include "foundation/pty_testing.h"
#include "kelbrin/kelbrin_testing.h"

namespace checkbook::kelbrin {
namespace {

class KelbrinBinaryTest : public testing::Test {
 protected:
  KelbrinBinaryTest() {
    PosixFiles files{DriveMap(dir_)};
    EXPECT_TRUE(WriteFreshHelpFile(files, "122226").ok());
    fresh_ = Slurp("HELP.DAT");
  }
  std::string Slurp(const std::string& leaf) { return ReadFile(dir_ + "/" + leaf); }

  TempDir temp_;
  const std::string dir_ = temp_.path();
  const std::string bin_ = CHECKBOOK_BIN_DIR;
  std::string fresh_;
};

// keys.txt: add HOME in slot 1, make it current, depreciation value 2 .25,
// list the end-of-file file on the printer, put the check number at line 2
// column 60 of a 3-line check and print a sample, then E.
TEST_F(KelbrinBinaryTest, KeysPipedFromAFile) {
  std::string cmd = "cd " + dir_ + " && CHECKBOOK_CHARSET=cp437 " + bin_ + "/kelbrin < " +
                    CHECKBOOK_TESTDATA + "/keys.txt > out.txt 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Slurp("out.txt");
  EXPECT_EQ(Slurp("out.txt").find("MAIN MENU"), std::string::npos) << "CHECKS was not started";

  std::string want = fresh_;
  PatchHelp(&want, kAccountListRecord, 0, "HOME   0");
  PatchHelp(&want, 22, 0, "CHOME   ");
  PatchHelp(&want, 22, 9, Int16Bytes(1) + Int16Bytes(0) + "\x01");
  PatchHelp(&want, 22, 15, Int16Bytes(85) + "000000");
  PatchHelp(&want, 23, 0, "LHOME   ");
  PatchHelp(&want, 23, 9, Int16Bytes(0) + Int16Bytes(0) + "\x01");
  PatchHelp(&want, 23, 15, Int16Bytes(85) + "000000");
  PatchHelp(&want, kAccountRecord, 56, "HOME   0");
  PatchHelp(&want, kPercentRecord, 47, ".25 ");
  PatchHelp(&want, kCheckFormatRecord, 0, "\x02\x3c\x01");
  PatchHelp(&want, kCheckFormatRecord, 24, Int16Bytes(3));
  EXPECT_TRUE(SameHelp(want, Slurp("HELP.DAT")));

  std::string printed = Slurp("PRINTER.TXT");
  std::string listing_start =
      "\r\n\r\n\r\n   REC #   FILE   BUF EOF FREE  LRL  MOD DATE   "
      "AVAILABILITY\r\n\r\n"
      "     22   CHOME         1    0   85  \r\n" +
      std::string(34, ' ') + "00/00/00\r\n";
  EXPECT_EQ(printed.substr(0, listing_start.size()), listing_start);
  std::string blank79(79, ' ');
  std::string sample = blank79 + "\r\n" + std::string(59, ' ') + "307" + std::string(17, ' ') +
                       "\r\n" + blank79 + "\r\n";
  ASSERT_GT(printed.size(), sample.size());
  EXPECT_EQ(printed.substr(printed.size() - sample.size() - 1), "\x8c" + sample)
      << "the listing's page eject, then the sample check";
}

TEST_F(KelbrinBinaryTest, TypedInATerminalAndTheTerminalRestored) {
  PtySession pty(bin_ + "/kelbrin", dir_, {"CHECKBOOK_CHARSET=cp437"});
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(pty.WaitFor("ENTER CHOICE _"));
  EXPECT_FALSE(pty.Modes().c_lflag & ICANON);
  pty.Type("9");
  ASSERT_TRUE(pty.WaitFor("<E>xit _"));
  pty.Type("e");
  ASSERT_TRUE(pty.WaitFor("VERSION"));
  pty.Type("E");
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(pty.Modes().c_lflag & ICANON);
  EXPECT_TRUE(pty.Modes().c_lflag & ECHO);
  EXPECT_TRUE(SameHelp(fresh_, Slurp("HELP.DAT")));
}

// A UTF-8 terminal (the default) sends é as two bytes: the slot stores its
// code page 437 byte 130, and the screen shows é again. The euro sign has no
// byte there and is not taken.
TEST_F(KelbrinBinaryTest, TypedCharactersAreStoredInCodePage437) {
  PtySession pty(bin_ + "/kelbrin", dir_, {});
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(pty.WaitFor("ENTER CHOICE _"));
  pty.Type("6");
  ASSERT_TRUE(pty.WaitFor("Enter Line # to Add/Delete? "));
  pty.Type("1\r");
  ASSERT_TRUE(pty.WaitFor("Enter Account Name (up to 7 characters)? "));
  const size_t typed_at = pty.output().size();
  pty.Type("caf\xC3\xA9\xE2\x82\xAC\r");
  ASSERT_TRUE(pty.WaitFor("Enter Line # to Add/Delete? ", 10, typed_at));
  EXPECT_EQ(pty.output().find("caf\xC3\xA9\r", typed_at), typed_at)
      << "the echo shows what is stored:\n"
      << pty.output().substr(typed_at);
  EXPECT_NE(pty.output().find("1. CAF\xC3\xA9", typed_at), std::string::npos);
  pty.Type("END\rE");
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string help = Slurp("HELP.DAT");
  EXPECT_EQ(help.substr(HelpOffset(kAccountListRecord, 0), 8), "CAF\x82   0");
  EXPECT_EQ(help.substr(HelpOffset(22, 0), 8), "CCAF\x82   ");
}

}  // namespace
}  // namespace checkbook::kelbrin
