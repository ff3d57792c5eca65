// The printed-checks file: a check found again by its bytes wherever it
// moves, lost by a change of its amount, kept by its void; one change of
// the book for a run's records.
#include "book/printed_checks.h"

#include <gtest/gtest.h>

#include "book/entry_rules.h"
#include "book/store_testing.h"
#include "foundation/fake_faults.h"

namespace checkbook {
namespace {

constexpr char kFile[] = "/data/CHOME.PCK";

class PrintedChecksTest : public testing::Test {
 protected:
  PrintedChecksTest() { EXPECT_TRUE(store_->Load(&records_).ok()); }
  // Records the checks of these records as printed on `day`.
  Status Print(std::vector<int> records, const std::string& day = "070487") {
    std::vector<PrintedCheck> checks;
    for (int r : records) checks.push_back({PrintedKey(records_, {r, r}), day, r});
    return RecordPrinted(store_.book_files, store_.book, checks);
  }
  std::string On(int record) {
    PrintedChecks printed;
    EXPECT_TRUE(printed.Read(fake_.files, store_.book).ok());
    return printed.PrintedOn(records_, EntryAt(records_, record));
  }

  FakePlatform fake_;
  const bool written_ = (WriteTestBook(fake_.platform), true);  // before the store reads it
  StoreFor store_{fake_.files};
  AccountRecords records_;
};

TEST_F(PrintedChecksTest, ACheckIsFoundByItsBytesWhereverItMoves) {
  EXPECT_EQ(On(13), "");
  ASSERT_TRUE(Print({13, 16}).ok());
  ASSERT_TRUE(Print({16}, "070587").ok());
  EXPECT_EQ(On(13), "070487");
  EXPECT_EQ(On(16), "070587") << "the last printing is the one told";
  EXPECT_EQ(On(11), "");
  // An entry before them deleted: they move up a record and stay printed.
  ASSERT_TRUE(store_->DeleteEntry(5).ok());
  ASSERT_TRUE(store_->Load(&records_).ok());
  EXPECT_EQ(On(12), "070487");
  EXPECT_EQ(On(15), "070587");
  EXPECT_EQ(On(13), "");
}

TEST_F(PrintedChecksTest, AnotherAmountIsUnprintedAVoidKeepsItsPrinting) {
  ASSERT_TRUE(Print({13, 16}).ok());
  CheckEntry changed = records_.entry(13);
  MbfBytes ninety;
  ASSERT_TRUE(ParseAmount("90", false, &ninety).ok());
  SetAmountBytes(&changed, ninety);
  ASSERT_TRUE(store_->ChangeEntry(13, changed).ok());
  CheckEntry voided = records_.entry(16);
  VoidEntry(&voided);
  ASSERT_TRUE(store_->ChangeEntry(16, voided).ok());
  ASSERT_TRUE(store_->Load(&records_).ok());
  EXPECT_EQ(On(13), "") << "its form shows 85.00";
  EXPECT_EQ(On(16), "070487");
}

TEST_F(PrintedChecksTest, TheFileIsWrittenAsDocumented) {
  ASSERT_TRUE(Print({4}).ok());
  const std::string record = fake_.files.Contents(kFile);
  ASSERT_EQ(record.size(), 64u);
  EXPECT_EQ(record[0], 'P');
  EXPECT_EQ(record.substr(1, 41), records_.entry(4).bytes().substr(0, 41));
  EXPECT_EQ(record.substr(42, 6), "070487");
  EXPECT_EQ(record.substr(48, 2), std::string("\x04\x00", 2));
  EXPECT_EQ(record.substr(50), std::string(14, ' '));
  // A record of another type (a later version's) is passed over.
  fake_.files.SetContents(kFile, std::string(64, 'Q') + record);
  EXPECT_EQ(On(4), "070487");
}

// A run's records are one change of the book: a write that fails leaves the
// file as it was, and the journal goes.
TEST_F(PrintedChecksTest, AFailedWriteLeavesTheFileAsItWas) {
  ASSERT_TRUE(Print({4}).ok());
  const FileSnapshot before = Snapshot(fake_.files);
  FaultyFiles faulty(fake_.files);
  faulty.FailWriteOfRecord("A:CHOME.PCK", 2);
  BookFiles files(faulty, "TEST");
  Status s = RecordPrinted(
      files, store_.book,
      {{PrintedKey(records_, {5, 5}), "070487", 5}, {PrintedKey(records_, {6, 6}), "070487", 6}});
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(Snapshot(fake_.files), before);
}

}  // namespace
}  // namespace checkbook
