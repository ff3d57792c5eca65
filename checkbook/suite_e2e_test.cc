// The life of an account through the real programs, each started as a user
// would with keys piped in: a new book; KELBRIN adds HOME and makes it
// current; ALLOCATE initializes it; entries arrive (as the entry programs
// would write them); REBUILD rebuilds; REPORTS lists the accounts; SPLIT moves
// a finished year out; REBUILD again, and the balance is what it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "book/book_testing.h"
#include "foundation/amount_testing.h"
#include "foundation/bytes_testing.h"
#include "foundation/catalogue.h"
#include "foundation/check_file.h"
#include "foundation/fake_platform.h"
#include "foundation/files_posix.h"
#include "foundation/files_testing.h"
#include "foundation/help_file.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"
#include "foundation/ledger_file.h"

namespace checkbook {
namespace {

namespace fs = std::filesystem;

class SuiteTest : public testing::Test {
 protected:
  // Runs a program with `keys` on its standard input; returns its output.
  std::string Run(const std::string& program, const std::string& keys, int want_status = 0) {
    std::string keys_file = dir_ + "/keys.in";
    std::ofstream(keys_file, std::ios::binary) << keys;
    std::string cmd = "cd " + dir_ + " && CHECKBOOK_CHARSET=cp437 CHECKBOOK_DATE=123187 " + bin_ +
                      "/" + program + " < keys.in > out.txt 2>&1";
    int status = std::system(cmd.c_str());
    std::string out = ReadFile(dir_ + "/out.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == want_status)
        << program << " ended with " << status << ":\n"
        << out;
    return out;
  }
  std::string Help(int n) { return HelpImage(ReadFile(dir_ + "/HELP.DAT")).Record(n); }
  std::vector<CheckEntry> Register() {
    std::vector<CheckEntry> out;
    for (std::string& r : SplitRecords(ReadFile(dir_ + "/CHOME.TXT"), kCheckRecordLength)) {
      out.emplace_back(std::move(r));
    }
    return out;
  }

  // What an entry program would do: write entries and ledger accounts and
  // set their end-of-file pointers through the catalogue.
  void EnterBook() {
    PosixFiles files{DriveMap(dir_)};
    struct E {
      const char* kind;
      const char* date;
      double amount;
      const char* ledger;
      const char* mark;
    } entries[] = {
        {"D ", "010187", 1000.00, "7000", "* "},  // balance forward
        {"D ", "011587", 1500.00, "1000", "* "}, {"C ", "012087", 650.00, "3000", "* "},
        {"C ", "022087", 80.25, "2000", "  "},   {"G ", "030187", 300.00, "4000", "  "},
        {"D ", "011588", 1500.00, "1000", "* "}, {"W ", "020588", 60.00, "2000", "* "},
    };
    std::string check = ReadFile(dir_ + "/CHOME.TXT");
    ASSERT_EQ(check.size(), 85u) << "ALLOCATE left the header record only";
    int number = 100;
    for (const E& e : entries) {
      check += TestEntry{e.kind, std::to_string(number++), e.date, "PAYEE", e.amount, e.ledger, "",
                         e.mark}
                   .Record()
                   .bytes();
    }
    std::string ledger;
    for (const TestAccount& a :
         {TestAccount{"1000", "SALARY", "DP"}, TestAccount{"2000", "FOOD", "FD"},
          TestAccount{"3000", "RENT", "HS"}, TestAccount{"4000", "CAR", "AU"},
          TestAccount{"7000", "TRANSFERS", "IN"}}) {
      ledger += a.Record().bytes();
    }
    std::ofstream(dir_ + "/CHOME.TXT", std::ios::binary) << check;
    std::ofstream(dir_ + "/LHOME.TXT", std::ios::binary) << ledger;
    Catalogue catalogue(files, "123187");
    ASSERT_TRUE(catalogue.Register(1, "CHOME").ok());
    ASSERT_TRUE(catalogue.Register(2, "LHOME").ok());
    catalogue.unit(1).eof_pointer = static_cast<int>(check.size() / 85);
    catalogue.unit(2).eof_pointer = static_cast<int>(ledger.size() / 46);
    catalogue.unit(1).modified = catalogue.unit(2).modified = true;
    ASSERT_TRUE(catalogue.Release(1).ok());
    ASSERT_TRUE(catalogue.Release(2).ok());
  }

  TempDir temp_;
  const std::string dir_ = temp_.path();
  const std::string bin_ = CHECKBOOK_BIN_DIR;
};

TEST_F(SuiteTest, TheLifeOfAnAccount) {
  Run("checkbook", "y\nE");  // a new book, offered in an empty folder
  ASSERT_TRUE(fs::exists(dir_ + "/HELP.DAT"));

  Run("kelbrin", "61\nhome\nEND\n7ho\nEND\nE");
  EXPECT_EQ(AccountRecord(Help(kAccountRecord)).current_account(), "HOME   ");
  EXPECT_EQ(AccountRecord(Help(kAccountRecord)).toggle(), '0');

  std::string out = Run("allocate", "\n\n\n\n\n\nE");  // then E at the main menu
  EXPECT_NE(out.find("LEDGER GROUP FILE INITIALIZED"), std::string::npos) << out;
  EXPECT_EQ(AccountRecord(Help(kAccountRecord)).toggle(), '1');
  EnterBook();

  Run("rebuild", "5EE");
  std::vector<CheckEntry> before = Register();
  CheckHeader header(before[0].bytes());
  EXPECT_EQ(header.balance_date(), "123187");
  EXPECT_EQ(header.balance(), Exactly(1000 + 1500 - 650 - 80.25 + 1500 - 60));
  EXPECT_EQ(header.reconcile_balance(), Exactly(1000 + 1500 - 650 + 1500 - 60));
  EXPECT_NE(ReadFile(dir_ + "/LHOME.TXT"), "");

  out = Run("reports", "11\n\nEE");
  for (const char* line :
       {"SALARY                         $3000.00", "FOOD                            $140.25",
        "RENT                            $650.00"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }

  // First split of 1987, with the rebuild it offers (Enter), filed in the
  // archive.
  out = Run("split", "1\n87\nY\n\n\nE");
  EXPECT_NE(out.find("THE ACCOUNT HAS BEEN SPLIT"), std::string::npos) << out;
  std::vector<CheckEntry> kept = Register();
  // Records 1 and 2, the outstanding 1987 check, and the two 1988 entries.
  ASSERT_EQ(kept.size(), 5u);
  EXPECT_EQ(kept[1].amount(), Exactly(1000 + 1500 - 650));
  EXPECT_EQ(kept[2].date(), "022087");
  EXPECT_EQ(ReadFile(dir_ + "/1987/OHOME.TXT").size(), 5u * 85) << "header, record 2, 3 moved";
  EXPECT_EQ(EofRecord(Help(22)).eof_pointer(), 5);
  // The split's own rebuild left the balances as they were; REBUILD agrees.
  EXPECT_EQ(CheckHeader(kept[0].bytes()).balance(), header.balance());
  EXPECT_EQ(CheckHeader(kept[0].bytes()).reconcile_balance(), header.reconcile_balance());

  Run("rebuild", "5EE");
  CheckHeader after(Register()[0].bytes());
  EXPECT_EQ(after.balance(), header.balance());
  EXPECT_EQ(after.reconcile_balance(), header.reconcile_balance());
}

}  // namespace
}  // namespace checkbook
