/*
 * Runs the show command on a fake platform that holds a sample book and looks for expected lines
 * in its output. One test covers a sound book and checks that its files stay unchanged; the other
 * empties, deletes and finally removes files to see what is still reported.
 */
#include "exchange/show.h"

#include <gtest/gtest.h>

#include "exchange/exchange_testing.h"

namespace checkbook::exchange {
namespace {

class ShowTest : public DataTest {
 protected:
  ShowTest() { Use(RegisterBook()); }
};

TEST_F(ShowTest, SummarisesHelpAndTheAccountsFiles) {
  const FileSnapshot before = Files();
  ASSERT_EQ(Run({"show"}), 0) << err();
  for (const char* line : {
           "HELP.DAT (62 records)\n",
           "  date              07/04/87\n",
           "  drives            checkbook A:, index A:, old checks A:\n",
           "  accounts          1 HOME\n",
           "  current account   HOME\n",
           "  catalogue         records 22-42 and 58-62 (record 6: 58-62)\n",
           "     22  CHOME            19     0  yes       85  \"000000\"\n",
           "ACCOUNT HOME\n",
           "  check file        A:CHOME.TXT: 19 records, end-of-file pointer 19 (HELP record 22, "
           "changed \"000000\")\n",
           "  balance           2755.00 on 07/04/87\n",
           "  reconciled        2951.70 on 07/04/87\n",
           "  ledger file       A:LHOME.TXT: 10 records, end-of-file pointer 10",
           "  group file        A:LHOME.GRP: 3 records, own pointer 3\n",
           "  ghost index       A:GHOME.NDX: 2 records, own pointer 2\n",
       }) {
    // Looked up as a substring, so an entry without a newline, like the ledger file's, leaves the
    // rest of its line open.
    EXPECT_NE(out().find(line), std::string::npos) << line << "not in\n" << out();
  }
  EXPECT_EQ(Files(), before);
}

TEST_F(ShowTest, ShowsWhatADamagedBookHolds) {
  // An emptied file has no first record to take a pointer from, so its line must end right after
  // "0 records".
  fake_->files.SetContents("/data/LHOME.GRP", "");
  ASSERT_TRUE(fake_->files.Delete("CHOME.NDX").ok());
  ASSERT_EQ(Run({"show"}), 0) << err();
  EXPECT_NE(out().find("  group file        A:LHOME.GRP: 0 records\n"), std::string::npos) << out();
  EXPECT_NE(out().find("  check index       A:CHOME.NDX: "), std::string::npos) << out();
  // A new platform without the book: with no HELP.DAT to read, the command itself has to fail.
  fake_ = std::make_unique<FakePlatform>();
  EXPECT_EQ(Run({"show"}), 1);
  EXPECT_NE(err().find("checkbook show: "), std::string::npos);
}

}  // namespace
}  // namespace checkbook::exchange
