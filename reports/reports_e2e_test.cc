// The real reports binary, run as a user would: keys piped from a file into
// a folder that holds a book; it prints, lists, and leaves for the main menu.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "foundation/files_testing.h"
#include "reports/reports_testing.h"

namespace checkbook::reports {
namespace {

class ReportsBinaryTest : public testing::Test {
 protected:
  ReportsBinaryTest() {
    for (const auto& [name, bytes] : book_.Files()) {
      std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
    }
  }
  std::string Slurp(const std::string& leaf) { return ReadFile(dir_ + "/" + leaf); }

  const TestBook book_ = StandardBook();
  TempDir temp_;
  const std::string dir_ = temp_.path();
  const std::string bin_ = CHECKBOOK_BIN_DIR;
};

TEST_F(ReportsBinaryTest, KeysPipedFromAFile) {
  // The book's own date, so that the main menu's stamp of today changes nothing.
  std::string cmd = "cd " + dir_ +
                    " && CHECKBOOK_CHARSET=cp437 CHECKBOOK_DATE=" + book_.current_date + " " +
                    bin_ + "/reports < " + CHECKBOOK_TESTDATA + "/keys.txt > out.txt 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Slurp("out.txt");
  std::string out = Slurp("out.txt");
  EXPECT_NE(out.find("C 00109 021487 food mart                $40.00 2000    456"),
            std::string::npos);
  EXPECT_NE(out.find("ACCOUNT TOTAL ==>    $217.55"), std::string::npos);
  EXPECT_NE(out.find("LOADING MAIN MENU"), std::string::npos);
  EXPECT_NE(out.find("=> MAIN MENU <="), std::string::npos) << "CHECKS was started";
  // Report 1 went to the printer, the default PRINTER.TXT.
  std::string printed = Slurp("PRINTER.TXT");
  EXPECT_EQ(PrinterText(printed), Golden("summary_printer.txt"));
  for (const auto& [name, bytes] : book_.Files()) EXPECT_EQ(Slurp(name), bytes) << name;
}

}  // namespace
}  // namespace checkbook::reports
