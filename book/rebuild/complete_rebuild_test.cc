/*
 * Tests the complete rebuild through its effects on a whole fake book: the files left, the lines
 * reported and whether the outcome goes on or stops. The expected files come from running the four
 * steps one by one on a second book with the same contents. The failure tests differ in where the
 * run breaks: at the catalogue, in the middle of a step, at the final flush, or before any change
 * to an account whose files clash with the work files.
 */
#include "book/rebuild/complete_rebuild.h"

#include <gtest/gtest.h>

#include <map>

#include "book/rebuild/balances.h"
#include "book/rebuild/index_builder.h"
#include "book/rebuild/ledger_chains.h"
#include "book/rebuild/rebuild_testing.h"
#include "foundation/amount_testing.h"
#include "foundation/fake_faults.h"

namespace checkbook::rebuild {
namespace {

// The numbers at the right are record numbers, as entries start at record 2. Leaving out the ghost
// of 70, the balance is 500 - 40 - 10 - 30 = 420, the value the tests below look for.
const std::vector<Entry> kRegister = {
    {"D ", "     ", "010187", 500, "BAL ", "R "},  // 2
    {"C ", "  101", "010287", 40, "FOOD", "R "},   // 3
    {"P ", "  555", "010387", 10, "PHON"},         // 4
    {"G ", "  200", "010587", 70, "AUTO"},         // 5
    {"W ", "     ", "123186", 30, "CASH"},         // 6
};

RebuildBook Book() {
  RebuildBook book;
  book.SetCheckFile(kRegister);
  book.SetLedgerFile({LedgerBytes("FOOD", "GROCERIES"), LedgerBytes("BAL ", "OPENING"),
                      LedgerBytes("AUTO", "CAR", "C2")});
  return book;
}

// Paths are the keys, so a file missing or left over on one side is a difference, as well as one
// with other bytes.
std::map<std::string, std::string> AllFiles(const FakeFiles& files) {
  std::map<std::string, std::string> out;
  for (const std::string& path : files.Paths()) out[path] = files.Contents(path);
  return out;
}

TEST(CompleteRebuildTest, QuietlyTheSameFilesAsTheFourStepsOnTheScreen) {
  RebuildBook shown = Book();
  {
    SessionFor session(shown.fake.platform);
    ASSERT_TRUE(BuildLedgerIndex(*session).ok());
    ASSERT_TRUE(BuildCheckIndices(*session).ok());
    ASSERT_TRUE(SetLedgerPointers(*session).ok());
    ASSERT_TRUE(CalculateBalances(*session).ok());
  }
  RebuildBook quiet = Book();
  QuietSession q(quiet.fake.files);
  ASSERT_TRUE(CompleteRebuild(q.session).ok());
  EXPECT_EQ(AllFiles(quiet.fake.files), AllFiles(shown.fake.files));
  EXPECT_EQ(quiet.fake.console.output(), "") << "nothing shown";
  EXPECT_TRUE(q.session.failure().empty());
  // So that the comparison above compares something.
  EXPECT_EQ(CheckHeader(quiet.Contents("CHOME.TXT").substr(0, 85)).balance(), Exactly(420));
  // FOOD is the first ledger record and its one entry is record 3, so its pointer must be 3.
  EXPECT_EQ(LedgerRecord(quiet.Contents("LHOME.TXT").substr(0, 46)).ledger_pointer(), 3);
}

TEST(CompleteRebuildTest, AQuietFailureKeepsItsLines) {
  RebuildBook book = Book();
  FaultyFiles files(book.fake.files);
  // PHOME.NDX belongs to the second step, so the ledger index is done by then, and the ledger
  // pointers and balances are not.
  files.FailWriteOfRecord("A:PHOME.NDX", 1);
  const std::string check = book.Contents("CHOME.TXT");
  QuietSession q(files);
  Outcome o = CompleteRebuild(q.session);
  EXPECT_FALSE(o.ok());
  EXPECT_TRUE(o.goes_on());
  EXPECT_NE(o.status().message().find("the disk is full"), std::string::npos);
  ASSERT_FALSE(q.session.failure().empty());
  EXPECT_EQ(q.session.failure().back(),
            "The complete rebuild stopped there; its later steps were not run.");
  EXPECT_EQ(book.fake.console.output(), "");
  // The last step would have stored new balances and dates in record 1, so unchanged bytes show
  // that it did not run.
  EXPECT_EQ(book.Contents("CHOME.TXT"), check) << "the later steps did not run";
}

// The steps' files reach the disk together at the end: a flush that fails
// is said after every step ran, and the rebuild is not passed off as done.
TEST(CompleteRebuildTest, AFlushThatFailsIsSaidAtTheEnd) {
  RebuildBook book = Book();
  FaultyFiles files(book.fake.files);
  // The index is written without trouble; the fault comes out in FlushAll, after the balances were
  // stored.
  files.FailFlush("A:CHOME.NDX");
  QuietSession q(files);
  Outcome o = CompleteRebuild(q.session);
  EXPECT_FALSE(o.ok());
  EXPECT_TRUE(o.goes_on());
  EXPECT_NE(o.status().message().find("CHOME.NDX"), std::string::npos) << o.status().message();
  EXPECT_EQ(q.session.failure(),
            (std::vector<std::string>{o.status().message(),
                                      "The rebuilt files may not all have reached the disk.",
                                      "Choose 5 again once the fault is mended."}));
  EXPECT_EQ(CheckHeader(book.Contents("CHOME.TXT").substr(0, 85)).balance(), Exactly(420))
      << "the last step ran";
}

TEST(CompleteRebuildTest, ACatalogueRefusalStopsAtOnce) {
  RebuildBook book = Book();
  // The first step looks up LHOME, so the renamed record stops the run there. A stop gets no line
  // about later steps; that is added only to outcomes that go on.
  EofRecord eof(book.HelpRecord(kLedgerEofRecord));
  eof.set_name("OTHER");
  book.SetHelpRecord(kLedgerEofRecord, eof.bytes());
  SessionFor session(book.fake.platform);
  Outcome o = CompleteRebuild(*session);
  EXPECT_EQ(o.flow(), Flow::kStop);
  EXPECT_EQ(book.Screen(), "LHOME was not found!\nThere is something seriously wrong. Abort!\n")
      << "and nothing more";
}

// Account IX's check file and ledger file are CIX.TXT and LIX.TXT, the sort
// work files: whoever calls them, the steps that sort refuse and change
// nothing.
TEST(CompleteRebuildTest, AnAccountWhoseFilesAreTheWorkFilesIsRefused) {
  struct Case {
    const char* what;
    Outcome (*run)(Session&);
  } cases[] = {
      {"the complete rebuild", CompleteRebuild},
      {"the check indices", BuildCheckIndices},
      {"the ledger index", BuildLedgerIndex},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    TestBook test_book;
    test_book.current_date = kToday;
    test_book.current_account = "IX";
    test_book.entries = std::vector<TestEntry>(kRegister.begin(), kRegister.end());
    test_book.accounts = {{"FOOD", "GROCERIES"}, {"BAL ", "OPENING"}};
    test_book.rebuilt = false;
    ASSERT_TRUE(test_book.Write(fake.files).ok());
    const auto before = AllFiles(fake.files);
    QuietSession q(fake.files);
    Outcome o = c.run(q.session);
    EXPECT_FALSE(o.ok()) << c.what;
    EXPECT_TRUE(o.goes_on()) << c.what;
    EXPECT_EQ(AllFiles(fake.files), before) << c.what;
    // Asserted so that the lines below can be indexed; a third line must be there, but its wording
    // is not tested.
    ASSERT_GE(q.session.failure().size(), 3u) << c.what;
    EXPECT_EQ(q.session.failure()[0],
              "Account IX cannot be rebuilt: its files would be the sort work files.");
    EXPECT_EQ(q.session.failure()[1], "A:CIX.TXT, its check file, is the sort work file CIX.TXT.");
  }
}

}  // namespace
}  // namespace checkbook::rebuild
