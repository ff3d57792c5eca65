// The real rebuild binary on real files, keys piped from a file: a complete
// rebuild, then E to the main menu it starts. The files come out exactly as
// the same choices leave them on the in-memory platform.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "book/rebuild/balances.h"
#include "book/rebuild/index_builder.h"
#include "book/rebuild/ledger_chains.h"
#include "book/rebuild/rebuild_testing.h"
#include "foundation/files_testing.h"

namespace checkbook::rebuild {
namespace {

// Two copies of one book are rebuilt, one in memory by calling the four steps, one on disk by the
// binary, and then compared byte for byte. The files are written to disk before the in-memory
// steps run, so both start from the same state.
TEST(RebuildBinaryTest, CompleteRebuildWithKeysPipedFromAFile) {
  RebuildBook book;
  book.SetCheckFile({
      {"D ", "     ", "010187", 500, "BAL ", "R "},
      {"C ", "  101", "010287", 40, "FOOD", "R "},
      {"P ", "  555", "010387", 10, "PHON"},
      {"G ", "  200", "010587", 70, "AUTO"},
      {"C ", "   99", "010887", 2.5, "FOOD"},
  });
  book.SetLedgerFile({LedgerBytes("FOOD", "GROCERIES"), LedgerBytes("BAL ", "OPENING"),
                      LedgerBytes("AUTO", "CAR", "C2")});
  TempDir temp;
  for (const char* f : {"HELP.DAT", "CHOME.TXT", "LHOME.TXT"}) {
    std::ofstream(temp.path() + "/" + f, std::ios::binary) << book.Contents(f);
  }
  {
    // This is the order choice 5 uses: ledger index, check indices, ledger chains, balances.
    SessionFor session(book.fake.platform);
    ASSERT_TRUE(BuildLedgerIndex(*session).ok());
    ASSERT_TRUE(BuildCheckIndices(*session).ok());
    ASSERT_TRUE(SetLedgerPointers(*session).ok());
    ASSERT_TRUE(CalculateBalances(*session).ok());
  }

  // The binary runs inside the temporary folder, so it finds the files there, and its date is
  // fixed to the test's own kToday.
  std::string cmd = "cd " + temp.path() + " && CHECKBOOK_CHARSET=cp437 CHECKBOOK_DATE=" + kToday +
                    " " + CHECKBOOK_BIN_DIR + "/rebuild < " + CHECKBOOK_TESTDATA +
                    "/keys.txt > out.txt 2>&1";
  int status = std::system(cmd.c_str());
  const std::string out = ReadFile(temp.path() + "/out.txt");
  // WEXITSTATUS means something only after a normal exit, so this check must come first.
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  for (const char* f : {"CHOME.TXT", "LHOME.TXT", "LHOME.NDX", "CHOME.NDX", "GHOME.NDX",
                        "PHOME.NDX", "DHOME.NDX"}) {
    EXPECT_EQ(ReadFile(temp.path() + "/" + f), book.Contents(f)) << f;
  }
  for (const char* work : {"LIX.TXT", "CIX.TXT", "GIX.TXT", "PIX.TXT", "DIX.TXT"}) {
    EXPECT_FALSE(std::ifstream(temp.path() + "/" + work).good()) << work;
  }
  // 500 - 40 - 10 - 2.5 = 447.50; the ghost entry of 70 does not count.
  EXPECT_NE(out.find("ACCOUNT BALANCE:   $447.50"), std::string::npos) << out;
  EXPECT_NE(out.find("LOADING MAIN MENU"), std::string::npos);
  EXPECT_NE(out.find("=> MAIN MENU <="), std::string::npos) << "CHECKS was started";
}

}  // namespace
}  // namespace checkbook::rebuild
