/*
 * Makes changes through EntryCommand and checks that undo puts the files back byte for byte,
 * comparing snapshots taken around each change. It covers plain entries, split entries, the list
 * and a whole import. The first two tests undo a change before making the next, so their record
 * numbers hold throughout.
 */
#include "exchange/undo_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/store_testing.h"
#include "exchange/entry_command.h"
#include "exchange/exchange_testing.h"

namespace checkbook::exchange {
namespace {

class UndoCommandTest : public testing::Test {
 protected:
  UndoCommandTest() {
    fake_.clock.set_today(kBookToday);
    WriteTestBook(fake_.platform);
    before_ = Snapshot(fake_.files);
  }
  int Run(const std::vector<std::string>& args) {
    // Both are emptied first because UndoCommand appends its recovery note to the error text.
    out_.clear();
    err_.clear();
    return EntryCommand(fake_.platform, args, &out_, &err_);
  }

  FakePlatform fake_;
  FileSnapshot before_;
  std::string out_, err_;
};

TEST_F(UndoCommandTest, EachChangeFromTheShellGoesBackByteForByte) {
  const std::vector<std::vector<std::string>> changes = {
      {"add", "C", "--payee", "HARDWARE STORE", "--amount", "12.50", "--ledger", "2000"},
      {"change", "11", "--amount", "80.00", "--payee", "CORNER MARKET INC"},
      {"void", "12"},
      {"delete", "5"},
  };
  for (const auto& change : changes) {
    ASSERT_EQ(Run(change), 0) << change[0] << ": " << err_;
    ASSERT_EQ(Run({"undo"}), 0) << change[0] << ": " << err_;
    // Position 0 makes this a test of how the output begins; the rest of the line differs with the
    // change.
    EXPECT_EQ(out_.rfind("TAKEN BACK: ", 0), 0u) << out_;
    EXPECT_EQ(Snapshot(fake_.files), before_) << change[0];
  }
}

// A split entry added, and then each change of it that moves the records
// after it or rewrites them in place, goes back whole.
TEST_F(UndoCommandTest, EachChangeOfASplitEntryGoesBackByteForByte) {
  const std::vector<std::string> add = {"add",     "C",       "--payee", "SAFEWAY",
                                        "--split", "2000=62", "--split", "3000=17.60=SOAP"};
  ASSERT_EQ(Run(add), 0) << err_;
  // A second entry after the split one gives the changes below something to move.
  ASSERT_EQ(Run({"add", "W", "--payee", "AFTER IT", "--amount", "20", "--ledger", "2000"}), 0)
      << err_;
  // The loop goes back to this state, with both additions in place, and not to before_.
  const FileSnapshot split = Snapshot(fake_.files);
  const std::vector<std::vector<std::string>> changes = {
      {"change", "21", "--split", "2000=1", "--split", "3000=2", "--split", "8000=3"},
      {"change", "13", "--split", "5000=80", "--split", "2000=5"},
      {"change", "21", "--payee", "SAFEWAY 12", "--description", "BROOMS"},
      {"void", "21"},
      {"delete", "20"},
  };
  for (const auto& change : changes) {
    ASSERT_EQ(Run(change), 0) << change[0] << " " << change[1] << ": " << err_;
    ASSERT_EQ(Run({"undo"}), 0) << change[1] << ": " << err_;
    EXPECT_EQ(Snapshot(fake_.files), split) << change[0] << " " << change[1];
  }
  // The two additions are still in the history after the loop, because each later change was
  // undone. Two more undos, newest first, lead back to the book as it was first written.
  ASSERT_EQ(Run({"undo"}), 0) << err_;  // the withdrawal after it
  ASSERT_EQ(Run({"undo"}), 0) << err_;
  EXPECT_EQ(Snapshot(fake_.files), before_);
}

TEST_F(UndoCommandTest, TheListIsNewestFirstAndAnEmptyOneIsSaid) {
  // Both forms give status 1 on an empty history. The closing NOTHING WAS CHANGED belongs to the
  // undo alone, as a list could not have changed anything.
  EXPECT_EQ(Run({"undo", "--list"}), 1);
  EXPECT_EQ(err_, "checkbook undo: THERE IS NO CHANGE TO TAKE BACK.\n");
  EXPECT_EQ(Run({"undo"}), 1);
  EXPECT_EQ(err_, "checkbook undo: THERE IS NO CHANGE TO TAKE BACK. NOTHING WAS CHANGED.\n");
  ASSERT_EQ(Run({"void", "12"}), 0) << err_;
  ASSERT_EQ(Run({"delete", "5"}), 0) << err_;
  ASSERT_EQ(Run({"undo", "--list"}), 0) << err_;
  EXPECT_EQ(out_,
            "2 CHANGES CAN BE TAKEN BACK, NEWEST FIRST:\n"
            "  1. ENTRY 5 DELETED\n"
            "  2. ENTRY 12 VOIDED\n");
  EXPECT_EQ(Run({"undo", "again"}), 2);
}

class UndoImportTest : public DataTest {};

// An import is one step: the whole of it goes back at once.
TEST_F(UndoImportTest, AWholeImportIsOneStep) {
  ImportFixture("ledger");
  // Taken between the two imports: the undo must remove the checks and leave the ledger that was
  // imported before them.
  const FileSnapshot before = Files();
  ImportFixture("checks");
  // Makes sure that the second import did change the files, without which the comparison at the
  // end would show nothing.
  ASSERT_NE(Files(), before);
  std::string out, err;
  ASSERT_EQ(EntryCommand(fake_->platform, {"undo"}, &out, &err), 0) << err;
  EXPECT_EQ(Files(), before);
}

}  // namespace
}  // namespace checkbook::exchange
