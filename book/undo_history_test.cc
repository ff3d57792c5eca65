#include "book/undo_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "book/store_testing.h"
#include "foundation/fake_platform.h"
#include "foundation/help_image_testing.h"
#include "foundation/invariants_testing.h"
#include "foundation/text.h"

namespace checkbook {
namespace {

constexpr char kHistory[] = "A:CHOME.UND";

class UndoTest : public testing::Test {
 protected:
  UndoTest() {
    fake_.clock.set_today(kBookToday);
    WriteTestBook(fake_.platform);
    before_ = Snapshot(fake_.files);
  }

  FakePlatform fake_;
  FileSnapshot before_;
};

TEST_F(UndoTest, EachKindOfChangeTakenBackLeavesTheBookAsItWas) {
  for (const StoreChange& k : StoreChanges()) {
    FakePlatform run;
    for (const auto& [path, bytes] : before_) run.files.SetContents(path, bytes);
    StoreFor store(run.files);
    ASSERT_TRUE(k.run(store.store).ok()) << k.what;
    ASSERT_NE(WithoutHistory(Snapshot(run.files)), before_) << k.what << " changed nothing";
    std::string what;
    bool rebuilt = true;
    Status s = store->UndoLast(&what, &rebuilt);
    ASSERT_TRUE(s.ok()) << k.what << ": " << s.message();
    EXPECT_FALSE(rebuilt) << k.what;
    EXPECT_EQ(Snapshot(run.files), before_) << k.what;
    EXPECT_FALSE(what.empty()) << k.what;
  }
}

TEST_F(UndoTest, ChangesGoBackNewestFirstAndNoFurther) {
  StoreFor store(fake_.files);
  std::vector<FileSnapshot> states = {Snapshot(fake_.files)};
  for (const StoreChange& k : StoreChanges()) {
    ASSERT_TRUE(k.run(store.store).ok()) << k.what;
    states.push_back(WithoutHistory(Snapshot(fake_.files)));
  }
  std::vector<UndoStep> steps;
  ASSERT_TRUE(ReadUndoHistory(fake_.files, kHistory, &steps).ok());
  EXPECT_EQ(steps.size(), StoreChanges().size());
  for (size_t n = StoreChanges().size(); n > 0; --n) {
    std::string what;
    bool rebuilt = false;
    ASSERT_TRUE(store->UndoLast(&what, &rebuilt).ok()) << n;
    EXPECT_EQ(WithoutHistory(Snapshot(fake_.files)), states[n - 1]) << "back to step " << n - 1;
  }
  EXPECT_EQ(Snapshot(fake_.files), before_);
  std::string what;
  bool rebuilt = false;
  const FileSnapshot now = Snapshot(fake_.files);
  EXPECT_EQ(store->UndoLast(&what, &rebuilt).message(), "THERE IS NO CHANGE TO TAKE BACK.");
  EXPECT_EQ(Snapshot(fake_.files), now);
}

// A file written since by what is no step (a REBUILD, a damage REBUILD
// mends): without a rebuild to follow, refused and nothing changed; with the
// store's, the bytes go back and the book is rebuilt whole.
TEST_F(UndoTest, AFileWrittenSinceIsRebuiltAfterTheUndo) {
  StoreFor store(fake_.files);
  int r = 0;
  ASSERT_TRUE(store->AddEntries({NewCheck111()}, &r).ok());
  std::string index = fake_.files.Contents("CHOME.NDX");
  index[index.size() - 3] = 'X';  // the new entry's key, which a rebuild writes anew
  fake_.files.SetContents("CHOME.NDX", index);
  const FileSnapshot now = Snapshot(fake_.files);
  std::string what;
  bool rebuilt = false;
  Status s = UndoLastChange(store.book_files, kHistory, nullptr, &what, &rebuilt);
  EXPECT_NE(s.message().find("CANNOT BE TAKEN BACK: A:CHOME.NDX WAS WRITTEN SINCE."),
            std::string::npos)
      << s.message();
  EXPECT_EQ(Snapshot(fake_.files), now);
  Status undone = store->UndoLast(&what, &rebuilt);
  ASSERT_TRUE(undone.ok()) << undone.message();
  EXPECT_TRUE(rebuilt);
  EXPECT_EQ(Snapshot(fake_.files), before_);
}

// A REBUILD on a later day re-dates the register's header: the change before
// it still goes back, the book rebuilt after it, its entries and ledger as
// they were before the change.
TEST_F(UndoTest, AChangeGoesBackAfterARebuildOnALaterDay) {
  StoreFor store(fake_.files);
  int r = 0;
  ASSERT_TRUE(store->AddEntries({NewCheck111()}, &r).ok());
  HelpImage help = HelpImage::Of(fake_.files);
  help.Edit<DriveRecord>(kDriveRecord, [&](auto* d) { d->set_current_date("070587"); });
  help.WriteTo(fake_.files);
  CompleteRebuild(fake_.platform);
  StoreFor later(fake_.files);
  std::string what;
  bool rebuilt = false;
  ASSERT_TRUE(later->UndoLast(&what, &rebuilt).ok());
  EXPECT_TRUE(rebuilt);
  const FileSnapshot now = Snapshot(fake_.files);
  for (const char* file : {"/data/LHOME.TXT", "/data/CHOME.NDX", "/data/LHOME.NDX"}) {
    EXPECT_EQ(now.at(file), before_.at(file)) << file;
  }
  EXPECT_EQ(now.at("/data/CHOME.TXT").substr(kCheckRecordLength),
            before_.at("/data/CHOME.TXT").substr(kCheckRecordLength));
}

// REBUILD's runs are no steps: one between a change and its undo (the same
// day, on a sound book, so writing every byte as it was) keeps the change
// within reach, and the next start of a program (which dates HELP.DAT)
// does too.
TEST_F(UndoTest, AChangeGoesBackAfterARebuildAndAnotherStart) {
  StoreFor store(fake_.files);
  int r = 0;
  ASSERT_TRUE(store->AddEntries({NewCheck111()}, &r).ok());
  CompleteRebuild(fake_.platform);
  HelpImage help = HelpImage::Of(fake_.files);
  help.Edit<DriveRecord>(kDriveRecord, [&](auto* d) { d->set_current_date("070587"); });
  help.WriteTo(fake_.files);
  std::string what;
  bool rebuilt = true;
  Status s = store->UndoLast(&what, &rebuilt);
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_FALSE(rebuilt);
  help = HelpImage::Of(fake_.files);
  help.Edit<DriveRecord>(kDriveRecord, [&](auto* d) { d->set_current_date(kBookToday); });
  help.WriteTo(fake_.files);
  EXPECT_EQ(Snapshot(fake_.files), before_);
}

TEST_F(UndoTest, TheHistoryKeepsTheNewestStepsWithinItsBounds) {
  StoreFor store(fake_.files);
  GroupRecord g;
  g.set_code("AU");
  for (int i = 0; i < kMostUndoSteps + 5; ++i) {
    g.set_title("TITLE " + std::to_string(i));
    ASSERT_TRUE(store->ChangeGroup(2, g).ok()) << i;
  }
  std::vector<UndoStep> steps;
  ASSERT_TRUE(ReadUndoHistory(fake_.files, kHistory, &steps).ok());
  ASSERT_EQ(steps.size(), static_cast<size_t>(kMostUndoSteps));
  std::string what;
  bool rebuilt = false;
  ASSERT_TRUE(store->UndoLast(&what, &rebuilt).ok());
  AccountRecords records;
  ASSERT_TRUE(store->Load(&records).ok());
  EXPECT_EQ(records.groups[0].title(), Field("TITLE " + std::to_string(kMostUndoSteps + 3), 30));
}

TEST(UndoCodecTest, AHistoryCutShortEndsAtItsLastWholeStep) {
  UndoStep a{"ENTRY 20 ADDED", {{"A:CHOME.TXT", true, 10, true, 7, {{0, "abc"}, {9, "z"}}}}, {}};
  UndoStep b{"LEDGER GROUP 2 CHANGED", {{"A:LHOME.GRP", false, 0, true, 9, {}}}, {}};
  const std::string one = EncodeUndoStep(a), both = one + EncodeUndoStep(b);
  for (size_t cut = 0; cut <= both.size(); ++cut) {
    std::vector<UndoStep> steps;
    ASSERT_TRUE(DecodeUndoHistory(both.substr(0, cut), &steps).ok());
    EXPECT_EQ(steps.size(), cut == both.size() ? 2u : cut >= one.size() ? 1u : 0u) << cut;
  }
  std::vector<UndoStep> steps;
  ASSERT_TRUE(DecodeUndoHistory(both, &steps).ok());
  EXPECT_EQ(steps[0].files[0].ranges[1], (std::pair<int64_t, std::string>{9, "z"}));
  EXPECT_EQ(steps[1].what, "LEDGER GROUP 2 CHANGED");
}

// A change over two accounts is a step of both histories, each naming the
// other; a step of one account keeps the layout it always had.
TEST(UndoCodecTest, AStepOfTwoHistoriesNamesTheOther) {
  const UndoStep two{"TRANSFER OF $1.00 FROM HOME TO SAVINGS",
                     {{"A:CHOME.TXT", true, 10, true, 7, {{0, "abc"}}}},
                     {"A:CSAVINGS.UND"}};
  UndoStep one = two;
  one.also_in.clear();
  std::vector<UndoStep> steps;
  ASSERT_TRUE(DecodeUndoHistory(EncodeUndoStep(two) + EncodeUndoStep(one), &steps).ok());
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].also_in, std::vector<std::string>{"A:CSAVINGS.UND"});
  EXPECT_TRUE(steps[1].also_in.empty());
  EXPECT_EQ(EncodeUndoStep(two).size(),
            EncodeUndoStep(one).size() + 4 + 4 + std::string("A:CSAVINGS.UND").size());
}

}  // namespace
}  // namespace checkbook
