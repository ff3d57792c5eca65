/*
 * Stamps an in-memory test book before and after a change made through a separate store and
 * compares the two. Each stamp is read afresh from the files, so a difference comes from what the
 * other store wrote. A second test breaks HELP.DAT between two stamps and expects the earlier
 * stamp to survive.
 */
#include "book/change_stamp.h"

#include <gtest/gtest.h>

#include <functional>

#include "book/entry_rules.h"
#include "book/store_testing.h"

namespace checkbook {
namespace {

ChangeStamp StampOf(FakeFiles& files) {
  StoreFor store(files);
  ChangeStamp stamp;
  // Only the book and the date are taken from the store. A failed read is reported here, and the
  // default stamp with its counts of -1 goes back to the caller.
  Status s = TakeChangeStamp(files, store.book, store.settings.current_date, &stamp);
  EXPECT_TRUE(s.ok()) << s.message();
  return stamp;
}

TEST(ChangeStampTest, EveryChangeOfAnotherStoreThatMovesASizeAPointerOrABalance) {
  struct Case {
    const char* what;
    std::function<Status(Store&, const AccountRecords&)> change;
  } cases[] = {
      {"an entry added over the stale record",
       [](Store& s, const AccountRecords& b) {
         int first = 0;
         return s.AddEntries({b.entry(19)}, &first);
       }},
      {"an entry deleted", [](Store& s, const AccountRecords&) { return s.DeleteEntry(12); }},
      {"an amount changed",
       [](Store& s, const AccountRecords& b) {
         CheckEntry e = b.entry(13);
         MbfBytes amount;
         EXPECT_TRUE(EncodeDecimalAmount("86.00", &amount).ok());
         SetAmountBytes(&e, amount);
         return s.ChangeEntry(13, e);
       }},
      {"a ledger account added",
       [](Store& s, const AccountRecords& b) {
         LedgerRecord account = b.ledger[0];
         account.set_code("0500");
         int record = 0;
         return s.AddLedger(account, &record);
       }},
      {"a group added",
       [](Store& s, const AccountRecords& b) {
         GroupRecord group = b.groups[0];
         group.set_code("ZZ");
         int record = 0;
         return s.AddGroup(group, &record);
       }},
      {"a group deleted", [](Store& s, const AccountRecords&) { return s.DeleteGroup(2); }},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    WriteTestBook(fake.platform);
    const ChangeStamp before = StampOf(fake.files);
    const FileSnapshot files = Snapshot(fake.files);
    // Without this check a stamp that differed on every reading would satisfy the last expectation
    // for the wrong reason.
    EXPECT_TRUE(StampOf(fake.files) == before) << c.what << ": nothing changed yet";
    EXPECT_EQ(Snapshot(fake.files), files) << c.what << ": a stamp writes nothing";
    {
      StoreFor other(fake.files);
      AccountRecords book;
      ASSERT_TRUE(other->Load(&book).ok()) << c.what;
      Status s = c.change(other.store, book);
      ASSERT_TRUE(s.ok()) << c.what << ": " << s.message();
    }
    EXPECT_FALSE(StampOf(fake.files) == before) << c.what;
  }
}

TEST(ChangeStampTest, FilesThatCannotBeReadLeaveTheStampAsItWas) {
  FakePlatform fake;
  WriteTestBook(fake.platform);
  StoreFor store(fake.files);
  ChangeStamp stamp = StampOf(fake.files);
  const ChangeStamp before = stamp;
  // The store was opened while HELP.DAT was still whole. Record counts and headers are read before
  // the catalogue's pointers, so the failure comes after part of a new stamp has been gathered,
  // and none of that may reach the caller's stamp.
  fake.files.SetContents("/data/HELP.DAT", "");
  EXPECT_FALSE(TakeChangeStamp(fake.files, store.book, store.settings.current_date, &stamp).ok());
  EXPECT_TRUE(stamp == before);
}

}  // namespace
}  // namespace checkbook
