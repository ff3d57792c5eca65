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
    EXPECT_EQ(out_.rfind("TAKEN BACK: ", 0), 0u) << out_;
    EXPECT_EQ(Snapshot(fake_.files), before_) << change[0];
  }
}

TEST_F(UndoCommandTest, TheListIsNewestFirstAndAnEmptyOneIsSaid) {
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
  const FileSnapshot before = Files();
  ImportFixture("checks");
  ASSERT_NE(Files(), before);
  std::string out, err;
  ASSERT_EQ(EntryCommand(fake_->platform, {"undo"}, &out, &err), 0) << err;
  EXPECT_EQ(Files(), before);
}

}  // namespace
}  // namespace checkbook::exchange
