// Split entries in the check file as it is: the records a split makes, the
// entries a register's records form, and every change of a split entry
// through the one write path, compared with REBUILD's complete rebuild.
#include "book/split_entry.h"

#include <gtest/gtest.h>

#include "book/entry_rules.h"
#include "book/store.h"
#include "book/store_testing.h"
#include "foundation/text.h"

namespace checkbook {
namespace {

// The decimal text as stored amount bytes; a text that does not parse fails the test and is named
// in the failure.
MbfBytes Mbf(const char* decimal) {
  MbfBytes b;
  EXPECT_TRUE(ParseAmount(decimal, false, &b).ok()) << decimal;
  return b;
}

// An entry with a fixed date, a blank mark and customer account 2001. Amount, ledger code and
// description stay unset, since MakeSplit fills them from the lines.
CheckEntry Head(const char* kind, const char* number, const char* payee) {
  CheckEntry e;
  e.set_kind(kind);
  e.set_check_number(number);
  e.set_date("070487");
  e.set_payee(payee);
  e.set_reconcile_mark("  ");
  e.set_account("  2001");
  return e;
}

// Check 111 to the supermarket: groceries, household goods and a gift.
std::vector<CheckEntry> Supermarket() {
  std::vector<CheckEntry> records;
  // The three amounts add up to the 85.00 that the tests below look for.
  EXPECT_TRUE(MakeSplit(Head("C ", "  111", "SAFEWAY"),
                        {{'C', "2000", Mbf("62.40"), "GROCERIES"},
                         {'C', "3000", Mbf("17.60"), "HOUSEHOLD"},
                         {'C', "8000", Mbf("5.00"), "FLOWERS"}},
                        &records)
                  .ok());
  return records;
}

// A paycheck: the gross salary less the tax withheld.
std::vector<CheckEntry> Paycheck() {
  std::vector<CheckEntry> records;
  EXPECT_TRUE(MakeSplit(Head("D ", "     ", "ACME WIDGET CO"),
                        {{'D', "1000", Mbf("2000.00"), "GROSS PAY"},
                         {'W', "5000", Mbf("400.00"), "TAX WITHHELD"}},
                        &records)
                  .ok());
  return records;
}

TEST(SplitEntryTest, TheRecordsOfASplit) {
  const std::vector<CheckEntry> records = Supermarket();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].kind(), "C ");
  EXPECT_EQ(records[1].kind(), "C+");
  EXPECT_EQ(records[2].kind(), "C+");
  // These fields come from the head and must be alike in all three records.
  for (const CheckEntry& e : records) {
    EXPECT_EQ(e.check_number(), "  111");
    EXPECT_EQ(e.date(), "070487");
    EXPECT_EQ(e.payee(), Field("SAFEWAY", 20));
    EXPECT_EQ(e.reconcile_mark(), "  ");
    EXPECT_EQ(e.account(), "  2001");
  }
  EXPECT_EQ(records[1].ledger_account(), "3000");
  EXPECT_EQ(PlainAmount(EntryAmount(records[1])), "17.60");
  EXPECT_EQ(records[2].description(), Field("FLOWERS", 30));
  EXPECT_FALSE(IsSplitPart(records[0]));
  EXPECT_TRUE(IsSplitPart(records[1]));
  // Three checks, all debits: -(62.40 + 17.60 + 5.00).
  EXPECT_EQ(PlainAmount(SplitTotal(SplitLines(records))), "-85.00");
  // The paycheck's tax is a withdrawal part: every amount stays positive.
  const std::vector<CheckEntry> pay = Paycheck();
  EXPECT_EQ(pay[1].kind(), "W+");
  EXPECT_EQ(PlainAmount(SplitTotal(SplitLines(pay))), "1600.00");
}

TEST(SplitEntryTest, WhatCannotBeSplit) {
  const SplitLine a{'C', "2000", Mbf("1.00"), ""}, b{'C', "3000", Mbf("2.00"), ""};
  // One refusal in each case, with its exact screen line. The bad kind stands second to show that
  // lines are numbered from 1, and 31 lines are one past the limit.
  struct Case {
    const char* kind;
    std::vector<SplitLine> lines;
    const char* error;
  } cases[] = {
      {"C ", {a}, "A SPLIT HAS TWO LINES OR MORE."},
      {"G ", {a, b}, "A GHOST ENTRY CANNOT BE SPLIT."},
      {"C ", {a, {'G', "3000", Mbf("2.00"), ""}}, "A GHOST ENTRY CANNOT BE SPLIT."},
      {"C ", {a, {'X', "3000", Mbf("2.00"), ""}}, "SPLIT LINE 2: THE KIND IS ONE OF C D P W S."},
      {"C ", std::vector<SplitLine>(31, a), "A SPLIT HAS AT MOST 30 LINES."},
  };
  for (const Case& c : cases) {
    std::vector<CheckEntry> records;
    Status s = MakeSplit(Head(c.kind, "  111", "X"), c.lines, &records);
    EXPECT_EQ(s.message(), c.error);
    // This holds too where a good first line had already made a record before the second was
    // refused.
    EXPECT_TRUE(records.empty());
  }
}

TEST(SplitEntryTest, TheEntriesOfARegister) {
  AccountRecords records;
  // The header is not among the entries, so the first one added is record 2.
  const auto add = [&](const char* kind) {
    CheckEntry e = Head(kind, "     ", "X");
    records.entries.push_back(e);
  };
  // 2 the balance forward, 3 a part without an entry, 4 an entry, 5-6 its
  // parts, 7 an entry alone.
  for (const char* kind : {"D ", "W+", "C ", "C+", "W+", "D "}) add(kind);
  std::vector<std::pair<int, int>> spans;
  for (const EntrySpan& s : Entries(records)) spans.emplace_back(s.first, s.last);
  EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{2, 2}, {3, 3}, {4, 6}, {7, 7}}));
  // From a part in the middle the search must go back to the head at 4 and on to the last part at
  // 6.
  EXPECT_EQ(EntryAt(records, 5).first, 4);
  EXPECT_EQ(EntryAt(records, 5).last, 6);
  EXPECT_EQ(EntryAt(records, 3).last, 3);
  EXPECT_EQ(EntryAt(records, 7).first, 7);
}

// Each test starts from a freshly written test book on a fake platform with a fixed date, and can
// hold the files against a complete rebuild.
class SplitStoreTest : public testing::Test {
 protected:
  SplitStoreTest() {
    fake_.clock.set_today(kBookToday);
    WriteTestBook(fake_.platform);
  }
  // Reads through a store of its own, so the result comes from the files and not from the state of
  // the store under test.
  AccountRecords Load() {
    StoreFor store(fake_.files);
    AccountRecords records;
    EXPECT_TRUE(store->Load(&records).ok());
    return records;
  }
  // Rebuilds a copy of the files and expects no difference: an update that writes only what
  // changed must leave the same files as a complete rebuild.
  void ExpectRebuilt() {
    FileSnapshot now = Snapshot(fake_.files);
    EXPECT_EQ(RebuiltCopy(now), now);
  }
  FakePlatform fake_;
};

// Each part posts to its own ledger account and counts in the balance: the
// totals and balances are REBUILD's over the records as they are.
TEST_F(SplitStoreTest, ASplitEntryIsItsRecords) {
  const AccountRecords before = Load();
  StoreFor store(fake_.files);
  int first = 0;
  ASSERT_TRUE(store->AddEntries(Supermarket(), &first).ok());
  // The test book ends at record 19, so the three records become 20 to 22.
  EXPECT_EQ(first, 20);
  ExpectRebuilt();
  const AccountRecords after = Load();
  // The span is found from its last-but-one record as well as from its head.
  EXPECT_EQ(EntryAt(after, 21).first, 20);
  EXPECT_EQ(EntryAt(after, 20).last, 22);
  EXPECT_EQ(PlainAmount(EntrySignedAmount(after, EntryAt(after, 20))), "-85.00");
  // The balance before less the balance after, so a fall of 85.00 shows as a positive amount.
  Amount moved = Count(before).balance;
  ASSERT_TRUE(moved.Subtract(Count(after).balance).ok());
  EXPECT_EQ(PlainAmount(moved), "85.00");
  // Each ledger total grows by the plain amount of its line, although the balance falls.
  for (const auto& [code, added] : std::vector<std::pair<const char*, const char*>>{
           {"2000", "62.40"}, {"3000", "17.60"}, {"8000", "5.00"}}) {
    Amount grown = Posted(after, code).total;
    ASSERT_TRUE(grown.Subtract(Posted(before, code).total).ok());
    EXPECT_EQ(PlainAmount(grown), added) << code;
  }
}

TEST_F(SplitStoreTest, ASplitEntryIsChangedAndDeletedWhole) {
  StoreFor store(fake_.files);
  int first = 0;
  ASSERT_TRUE(store->AddEntries(Supermarket(), &first).ok());
  // This entry lands at record 23, behind the split, and must move when the number of records
  // before it changes.
  ASSERT_TRUE(store->AddEntries({Head("W ", "     ", "AFTER IT")}, &first).ok());
  const AccountRecords read = Load();
  // The records as they were read, for the store to compare with the file before it writes.
  const std::vector<CheckEntry> was = EntryRecords(read, EntryAt(read, 20));

  // Two lines instead of three: the entry after it moves up.
  std::vector<CheckEntry> two;
  ASSERT_TRUE(MakeSplit(Head("C ", "  111", "SAFEWAY"),
                        {{'C', "2000", Mbf("70.00"), ""}, {'C', "3000", Mbf("15.00"), ""}}, &two)
                  .ok());
  // Three records become two, so the end goes from 23 to 22.
  ASSERT_TRUE(store->ReplaceEntries(20, 22, two, &was, "ENTRY 20 CHANGED").ok());
  AccountRecords now = Load();
  EXPECT_EQ(now.last_record(), 22);
  EXPECT_EQ(now.entry(22).payee(), Field("AFTER IT", 20));
  ExpectRebuilt();

  // What was read before is no longer there: refused, nothing written.
  const FileSnapshot kept = Snapshot(fake_.files);
  Status s = store->ReplaceEntries(20, 22, {}, &was, "ENTRY 20 DELETED");
  // Searching backwards from position 0 tests how the message begins; the rest of it is left open.
  EXPECT_EQ(s.message().rfind("NOTHING WAS DELETED: ANOTHER SESSION CHANGED", 0), 0u)
      << s.message();
  EXPECT_EQ(Snapshot(fake_.files), kept);

  const std::vector<CheckEntry> now_was = EntryRecords(now, EntryAt(now, 20));
  // Replacing by no records deletes: 20 and 21 go, and the entry at 22 becomes 20.
  ASSERT_TRUE(store->ReplaceEntries(20, 21, {}, &now_was, "ENTRY 20 DELETED").ok());
  now = Load();
  EXPECT_EQ(now.last_record(), 20);
  EXPECT_EQ(now.entry(20).payee(), Field("AFTER IT", 20));
  ExpectRebuilt();
  EXPECT_FALSE(fake_.files.Has("/data/CHOME.NEW"));
}

// The head is changed after the split was made, so the part holds the old values until ShareFields
// runs.
TEST_F(SplitStoreTest, ShareFieldsCarriesTheFirstRecordsToTheParts) {
  std::vector<CheckEntry> records = Paycheck();
  records[0].set_date("070587");
  records[0].set_reconcile_mark("* ");
  records[0].set_payee("ACME");
  ShareFields(&records);
  EXPECT_EQ(records[1].date(), "070587");
  EXPECT_EQ(records[1].reconcile_mark(), "* ");
  EXPECT_EQ(records[1].payee(), Field("ACME", 20));
  EXPECT_EQ(records[1].ledger_account(), "5000") << "its own fields stay";
}

}  // namespace
}  // namespace checkbook
