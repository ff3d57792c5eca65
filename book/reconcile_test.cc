// The figures of a reconciliation and how entries of the side file are found
// again, on a small register made here.
#include "book/reconcile.h"

#include <gtest/gtest.h>

#include "book/entry_rules.h"

namespace checkbook {
namespace {

Amount Decimal(const std::string& text) {
  Amount a;
  EXPECT_TRUE(Amount::FromDecimal(text, &a).ok()) << text;
  return a;
}

// The amount is given without a sign; whether it adds or subtracts follows from the kind, so a "W
// " of "20.00" takes 20.00 away.
CheckEntry Entry(const std::string& kind, const std::string& number, const std::string& date,
                 const std::string& payee, const std::string& amount, const std::string& mark) {
  CheckEntry e;
  e.set_kind(kind);
  e.set_check_number(number);
  e.set_date(date);
  e.set_payee(payee);
  SetAmountBytes(&e, Decimal(amount).ToMbf());
  e.set_reconcile_mark(mark);
  return e;
}

// Records 2 to 9.
AccountRecords Small() {
  // entries[0] is record 2, so record n is entries[n - 2]. The tests index both ways: entries[1]
  // is record 3, the first grocer's check. Record 2 alone is reconciled at the start, and record 9
  // has a date that is none.
  AccountRecords b;
  b.entries = {
      Entry("D ", "", "010188", "BALANCE FORWARD", "500.00", "* "),  // 2
      Entry("C ", "  201", "011088", "GROCER", "0.10", "  "),        // 3
      Entry("C ", "  202", "011288", "GROCER", "0.20", "  "),        // 4
      Entry("D ", "", "011588", "SALARY", "1000.00", "  "),          // 5
      Entry("G ", "  203", "012088", "PLANNED", "70.00", "  "),      // 6
      Entry("P ", "  202", "012288", "PHONE CO", "30.00", "  "),     // 7
      Entry("C ", "  204", "020288", "LANDLORD", "400.00", "  "),    // 8
      Entry("W ", "", "BADATE", "CASH", "20.00", "  "),              // 9
  };
  return b;
}

// The window turns between 79 and 80: "123179" is in 2079 and "010180" in 1980. What is not six
// digits orders as 0, before any real date.
TEST(ReconcileFiguresTest, DatesOrderAcrossTheCentury) {
  struct Case {
    const char* mmddyy;
    int order;
  } cases[] = {
      {"063087", 19870630}, {"010100", 20000101}, {"123179", 20791231},
      {"010180", 19800101}, {"BADATE", 0},        {"13018", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DateOrder(c.mmddyy), c.order) << c.mmddyy;
  // As MMDDYY text the last day of 1999 would sort after the first of 2000; as numbers 19991231
  // comes before 20000101.
  EXPECT_LT(DateOrder("123199"), DateOrder("010100"));
  // A field orders as the file holds it, though February has no 30th.
  EXPECT_EQ(DateOrder("023087"), 19870230);
}

TEST(ReconcileFiguresTest, TheFiguresOfTheTicks) {
  const AccountRecords b = Small();
  Reconciliation r;
  r.statement_date = "013188";
  r.statement_balance = Decimal("1499.70");
  r.ticked = {3, 4, 5, 6};
  const Figures f = Reckon(b, r);
  EXPECT_EQ(f.before, Decimal("500.00"));
  EXPECT_EQ(f.deposits, 1);
  EXPECT_EQ(f.deposit_sum, Decimal("1000.00"));
  EXPECT_EQ(f.payments, 2);
  EXPECT_EQ(PlainAmount(f.payment_sum), "0.30");
  EXPECT_EQ(f.ghosts, 1) << "ticked, but in no sum";
  EXPECT_EQ(PlainAmount(f.cleared), "1499.70");
  // 500 - 0.10 - 0.20 + 1000 is not exactly the 1499.70 typed, but is to the cent.
  EXPECT_TRUE(f.balanced);
  // The cleared balance is the reconcile balance as REBUILD sums it: in
  // record order over every entry reconciled or ticked.
  Amount sum;
  // Leaves out the ghost in record 6 and adds in record order. The comparison after it is exact,
  // and with binary amounts another order could end in a slightly different sum.
  for (int record : {2, 3, 4, 5}) ASSERT_TRUE(sum.Add(SignedAmount(b.entry(record))).ok());
  EXPECT_EQ(f.cleared, sum);

  r.statement_balance = Decimal("1499.69");
  EXPECT_FALSE(Reckon(b, r).balanced);
  // Statement minus cleared: 1499.69 - 1499.70, so the sign is negative when the register holds
  // more.
  EXPECT_EQ(PlainAmount(Reckon(b, r).difference), "-0.01");
  // A tick on an entry reconciled since counts once, as reconciled.
  r.ticked = {2};
  // Record 2 is in the starting balance already; adding its tick as well would make 1000.00.
  EXPECT_EQ(Reckon(b, r).cleared, Decimal("500.00"));
  EXPECT_EQ(Reckon(b, r).deposits, 0);
}

// Record 2 is reconciled and so not outstanding. Record 8, dated 020288, is the one entry after
// the statement: first hidden, then listed for its tick, then listed by show_later. It moves
// between listed and hidden but does not enter `due`, which stays 6, the dateless record 9
// included.
TEST(ReconcileFiguresTest, TheEntriesListed) {
  const AccountRecords b = Small();
  Reconciliation r;
  r.statement_date = "013188";
  Listing l = List(b, r);
  EXPECT_EQ(l.records, (std::vector<int>{3, 4, 5, 6, 7, 9})) << "no date is listed";
  EXPECT_EQ(l.due, 6);
  EXPECT_EQ(l.hidden, 1);
  r.ticked = {8};
  l = List(b, r);
  EXPECT_EQ(l.records, (std::vector<int>{3, 4, 5, 6, 7, 8, 9})) << "a ticked one stays";
  EXPECT_EQ(l.due, 6);
  EXPECT_EQ(l.hidden, 0);
  r.ticked.clear();
  r.show_later = true;
  l = List(b, r);
  EXPECT_EQ(l.records.size(), 7u);
  EXPECT_EQ(l.due, 6);
  EXPECT_EQ(l.hidden, 0);
}

// 202 is both a check in record 4 and a "P " entry in record 7, and both are returned with the
// check in front.
TEST(ReconcileFiguresTest, ANumberFindsChecksFirst) {
  const AccountRecords b = Small();
  EXPECT_EQ(WithNumber(b, 202), (std::vector<int>{4, 7}));
  EXPECT_EQ(WithNumber(b, 203), (std::vector<int>{6}));
  EXPECT_TRUE(WithNumber(b, 205).empty());
  // Entries without a number have a field that reads as 0, so looking for 0 must find nothing
  // instead of all of those.
  EXPECT_TRUE(WithNumber(b, 0).empty());
  EXPECT_EQ(NumberOf("  202"), 202);
  // A digit followed by a letter makes the whole field no number, not 2.
  EXPECT_EQ(NumberOf(" 2A  "), 0);
}

// Passed to Trace as `qualifies`: an entry found where it should be but reconciled since then
// comes back as kSettled.
bool Open(const CheckEntry& e) { return !e.IsReconciled(); }

// The ticks carry the entries' bytes from before the change, and Trace has to place them in the
// register after it. A changed or missing entry comes back with record 0.
TEST(ReconcileFiguresTest, EntriesAreFoundAgainWhereTheyAreNow) {
  const AccountRecords was = Small();
  const std::vector<TickedEntry> ticked = {{3, was.entry(3)}, {4, was.entry(4)}, {8, was.entry(8)}};
  // Deleting record 2 moves the three from 3, 4 and 8 to 2, 3 and 7. Deleting record 4 leaves 3 in
  // place, loses 4 and moves 8 to 7. A new amount makes an entry another transaction and so
  // kChanged, while the memo is no part of what identifies it.
  struct Case {
    const char* what;
    std::function<void(AccountRecords*)> change;
    std::vector<Whereabouts> where;
    std::vector<int> records;
  } cases[] = {
      {"nothing changed",
       [](AccountRecords*) {},
       {Whereabouts::kFound, Whereabouts::kFound, Whereabouts::kFound},
       {3, 4, 8}},
      {"an entry before them deleted",
       [](AccountRecords* b) { b->entries.erase(b->entries.begin()); },
       {Whereabouts::kFound, Whereabouts::kFound, Whereabouts::kFound},
       {2, 3, 7}},
      {"one of them deleted",
       [](AccountRecords* b) { b->entries.erase(b->entries.begin() + 2); },
       {Whereabouts::kFound, Whereabouts::kGone, Whereabouts::kFound},
       {3, 0, 7}},
      {"one changed in its amount",
       [](AccountRecords* b) { SetAmountBytes(&b->entries[6], Decimal("401.00").ToMbf()); },
       {Whereabouts::kFound, Whereabouts::kFound, Whereabouts::kChanged},
       {3, 4, 0}},
      {"one reconciled since",
       [](AccountRecords* b) { b->entries[1].set_reconcile_mark("* "); },
       {Whereabouts::kSettled, Whereabouts::kFound, Whereabouts::kFound},
       {3, 4, 8}},
      {"its memo changed only",
       [](AccountRecords* b) { b->entries[1].set_description("MILK"); },
       {Whereabouts::kFound, Whereabouts::kFound, Whereabouts::kFound},
       {3, 4, 8}},
  };
  for (const Case& c : cases) {
    // A fresh register for each case, so the changes do not add up.
    AccountRecords now = Small();
    c.change(&now);
    const std::vector<Traced> t = Trace(now, ticked, Open);
    ASSERT_EQ(t.size(), 3u);
    for (size_t i = 0; i < t.size(); ++i) {
      EXPECT_EQ(t[i].where, c.where[i]) << c.what << ", entry " << i;
      EXPECT_EQ(t[i].record, c.records[i]) << c.what << ", entry " << i;
    }
  }
}

// After the deletion the two equal rents stand at 7 and 9, both one record away from the first
// tick's old place at 8. That tick must take 7 and the second 9; if a taken record could be taken
// again, two ticks might rest on one entry.
TEST(ReconcileFiguresTest, TwoAlikeEntriesAreNotFoundInOnePlace) {
  AccountRecords b = Small();
  b.entries.push_back(b.entry(8));  // record 10, the same rent again
  const std::vector<TickedEntry> ticked = {{8, b.entry(8)}, {10, b.entry(10)}};
  b.entries.erase(b.entries.begin() + 1);  // record 3 goes: 8 and 10 move up
  const std::vector<Traced> t = Trace(b, ticked, Open);
  EXPECT_EQ(t[0].record, 7);
  EXPECT_EQ(t[1].record, 9);
}

// Small() with two split entries after it: check 205 to the grocer in two
// parts (records 10-11) and a paycheck less its tax (12-13).
AccountRecords WithSplits() {
  // A "+" in the kind marks a further part of the entry above it. The check comes to 40.00 + 15.00
  // = 55.00 and the paycheck to 2000.00 - 400.00 = 1600.00.
  AccountRecords b = Small();
  b.entries.push_back(Entry("C ", "  205", "012588", "GROCER", "40.00", "  "));  // 10
  b.entries.push_back(Entry("C+", "  205", "012588", "GROCER", "15.00", "  "));  // 11
  b.entries.push_back(Entry("D ", "", "012888", "SALARY", "2000.00", "  "));     // 12
  b.entries.push_back(Entry("W+", "", "012888", "SALARY", "400.00", "  "));      // 13
  return b;
}

// Records 11 and 13 are parts, so the list shows 10 and 12 for them. Ticking the four records
// gives one payment of 55.00 and one deposit of 1600.00: the tax lowers the deposit and is no
// payment of its own.
TEST(ReconcileFiguresTest, ASplitEntryIsOneEntry) {
  const AccountRecords b = WithSplits();
  Reconciliation r;
  r.statement_date = "013188";
  EXPECT_EQ(List(b, r).records, (std::vector<int>{3, 4, 5, 6, 7, 9, 10, 12}));
  r.ticked = {10, 11, 12, 13};
  const Figures f = Reckon(b, r);
  EXPECT_EQ(f.payments, 1);
  EXPECT_EQ(f.payment_sum, Decimal("55.00"));
  EXPECT_EQ(f.deposits, 1) << "the paycheck less its tax";
  EXPECT_EQ(PlainAmount(f.deposit_sum), "1600.00");
  Amount cleared = Decimal("500.00");
  // The cleared balance is still summed record by record, not from the totals of the split
  // entries, so that it agrees exactly with a sum in record order.
  for (int record : {10, 11, 12, 13}) ASSERT_TRUE(cleared.Add(SignedAmount(b.entry(record))).ok());
  EXPECT_EQ(f.cleared, cleared);
  // Its part is no second check of its number.
  EXPECT_EQ(WithNumber(b, 205), (std::vector<int>{10}));
  // Asked for at its second record, the entry is described whole, with its total.
  EXPECT_EQ(DescribeEntry(b, EntryAt(b, 11)), "CHECK 205 GROCER $55.00, SPLIT IN 2");
  EXPECT_EQ(DescribeEntry(b, EntryAt(b, 12)), "DEPOSIT SALARY $1600.00, SPLIT IN 2");
  EXPECT_EQ(DescribeEntry(b, EntryAt(b, 9)), "WITHDRAWAL CASH $20.00");
  // Four ticked records, but two entries.
  EXPECT_EQ(EntriesAmong(TickedEntries(b, r.ticked)), 2);
}

// The session is the same throughout and is resumed against three registers: unchanged, with a
// part altered, and with a part added.
TEST(ReconcileFiguresTest, ASplitEntryIsTickedWholeOrNotAtAll) {
  const AccountRecords was = WithSplits();
  const StatementSession session{"013188", Decimal("0"), false,
                                 TickedEntries(was, {4, 10, 11, 12, 13})};
  std::vector<std::string> dropped;
  EXPECT_EQ(Resume(was, session, &dropped).ticked, (std::set<int>{4, 10, 11, 12, 13}));
  EXPECT_TRUE(dropped.empty());
  // The tax part changed in its amount: the paycheck goes whole.
  AccountRecords now = was;
  // entries[11] is record 13, the tax. The paycheck is now 2000.00 - 410.00 = 1590.00, the total
  // its message shows.
  SetAmountBytes(&now.entries[11], Decimal("410.00").ToMbf());
  EXPECT_EQ(Resume(now, session, &dropped).ticked, (std::set<int>{4, 10, 11}));
  // One line for the part not found again and one for the entry unticked because of it.
  ASSERT_EQ(dropped.size(), 2u);
  EXPECT_EQ(dropped[1],
            "RECORD 12, DEPOSIT SALARY $1590.00, SPLIT IN 2, WAS CHANGED: ITS TICK IS DROPPED.");
  // A part added to the grocer's check: ticked in part, so not at all.
  now = was;
  // Goes in as record 12, right behind the check's second part, and pushes the paycheck down to 13
  // and 14. The check's two old parts are still found, but the new one has no tick, so the check
  // of 40.00 + 15.00 + 1.00 = 56.00 loses its ticks whole.
  now.entries.insert(now.entries.begin() + 10,
                     Entry("C+", "  205", "012588", "GROCER", "1.00", "  "));
  dropped.clear();
  const std::set<int> ticked = Resume(now, session, &dropped).ticked;
  EXPECT_EQ(ticked.count(10), 0u);
  EXPECT_EQ(ticked.count(4), 1u);
  ASSERT_FALSE(dropped.empty());
  EXPECT_EQ(dropped.back(),
            "RECORD 10, CHECK 205 GROCER $56.00, SPLIT IN 3, WAS CHANGED: ITS TICK IS DROPPED.");
}

// The sign of the difference picks the kind and the entry holds the bare amount: -3.204 becomes a
// withdrawal of 3.20, rounded to the cent, and 12.50 a deposit. 1000000.00 is a cent past the most
// an entry holds and is refused.
TEST(ReconcileFiguresTest, TheAdjustmentBySignAndItsLimit) {
  Reconciliation r;
  r.statement_date = "013188";
  Figures f;
  ASSERT_TRUE(Amount::FromDouble(-3.204, &f.difference).ok());
  CheckEntry e;
  ASSERT_TRUE(AdjustmentEntry(r, f, "4200", &e).ok());
  EXPECT_EQ(e.kind(), "W ");
  EXPECT_EQ(EntryAmount(e), Decimal("3.20"));
  EXPECT_EQ(e.payee(), "BALANCE ADJUSTMENT  ");
  EXPECT_EQ(e.date(), "013188");
  EXPECT_EQ(e.ledger_account(), "4200");
  // The mark is blank, so the adjustment is an outstanding entry like any other until it is ticked
  // and finished.
  EXPECT_EQ(e.reconcile_mark(), "  ");
  f.difference = Decimal("12.50");
  ASSERT_TRUE(AdjustmentEntry(r, f, "4200", &e).ok());
  EXPECT_EQ(e.kind(), "D ");
  f.difference = Decimal("1000000.00");
  Status s = AdjustmentEntry(r, f, "4200", &e);
  EXPECT_TRUE(s.IsInvalidArgument());
  EXPECT_EQ(s.message(), "THE DIFFERENCE $1000000.00 IS MORE THAN ONE ENTRY HOLDS (999999.99).");
}

}  // namespace
}  // namespace checkbook
