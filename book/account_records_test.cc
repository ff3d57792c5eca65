/*
 * Checks what the queries on a loaded book return: tallies, next numbers, searches by number,
 * payee or free text, class meanings, and postings. The fixture writes one test book into a fake
 * platform and loads it into book_, so the record numbers and sums in the tests all come from that
 * book. Tests that need other entries change a copy and leave book_ as loaded. Record 1 is the
 * header, so entries start at record 2, and a result of 0 means that nothing was found.
 */
#include "book/account_records.h"

#include <gtest/gtest.h>

#include "book/entry_rules.h"
#include "book/store.h"
#include "book/store_testing.h"
#include "foundation/edit_pattern.h"

namespace checkbook {
namespace {

class BookTest : public testing::Test {
 protected:
  // The book has to be written before the settings and the store read it. The checks are EXPECT
  // because a constructor cannot use ASSERT, which returns from the function it stands in.
  BookTest() {
    fake_.clock.set_today(kBookToday);
    WriteTestBook(fake_.platform);
    EXPECT_TRUE(ReadStartupSettings(fake_.files, ProgramId::kRegister, &settings_).ok());
    StoreFor store(fake_.files);
    EXPECT_TRUE(store->Load(&book_).ok());
  }
  // The pattern is ten characters wide, so the expected strings carry leading blanks: 1000.00
  // comes out with three in front.
  static std::string Cents(const Amount& m) { return FormatEditPattern("#######.##", {m}); }

  FakePlatform fake_;
  StartupSettings settings_;
  AccountRecords book_;
};

TEST_F(BookTest, TheRunningBalanceLeavesGhostsOut) {
  ASSERT_EQ(book_.last_record(), 19);
  Tally t = Count(book_);
  // One balance per entry: after[i] belongs to record i + 2, so records 2 to 19 give 18 of them.
  ASSERT_EQ(t.after.size(), 18u);
  EXPECT_EQ(Cents(t.after[0]), "   1000.00");   // the balance forward
  EXPECT_EQ(Cents(t.after[2]), "   1800.00");   // less the rent check
  EXPECT_EQ(Cents(t.after[15]), "   4005.00");  // record 17
  EXPECT_EQ(Cents(t.after[16]), "   4005.00");  // record 18, the ghost: unchanged
  // Record 19 takes 1250.00 off the 4005.00 that stands after record 18.
  EXPECT_EQ(Cents(t.balance), "   2755.00");
  EXPECT_EQ(Cents(t.reconciled), "   2951.70");
  EXPECT_EQ(t.outstanding, 7);  // records 12 to 17 and 19
  // What REBUILD stored in the header.
  EXPECT_EQ(Cents(Amount::FromMbf(book_.header.bytes(), CheckHeader::kBalanceOffset)),
            Cents(t.balance));
}

TEST_F(BookTest, ASplitEntryIsOutstandingOnce) {
  AccountRecords split = book_;
  CheckEntry part = book_.entry(19);
  part.set_kind("C+");
  split.entries.push_back(part);  // record 20, a part of check 110
  split.entries.push_back(part);  // and 21
  EXPECT_EQ(Count(split).outstanding, 7);
  // The parts count in the balance though not as outstanding: two more of 1250.00 bring 2755.00
  // down to 255.00.
  EXPECT_EQ(Cents(Count(split).balance), "    255.00");
  // A part right after the balance forward has no entry to belong to.
  AccountRecords orphan;
  orphan.entries = {book_.entry(2), part, part};
  // The balance forward is not outstanding itself, so the 2 are the two parts, each counted on its
  // own.
  EXPECT_EQ(Count(orphan).outstanding, 2);
}

TEST_F(BookTest, NextNumbers) {
  EXPECT_EQ(NextNumber(book_, kCheckKind), "111");
  EXPECT_EQ(NextNumber(book_, kGhostKind), "111");  // beyond the checks and the ghost
  EXPECT_EQ(NextNumber(book_, kPhoneKind), "901");
  // Deposits get no proposed number, and neither does a check in a book without entries to count
  // on from.
  EXPECT_EQ(NextNumber(book_, kDepositKind), "");
  AccountRecords empty;
  EXPECT_EQ(NextNumber(empty, kCheckKind), "");
}

TEST_F(BookTest, ChecksThatShareANumber) {
  // Record 11 is check 105, record 6 phone payment 900, record 18 ghost 109.
  struct Case {
    const char* number;
    int except;
    std::vector<int> records;
  } cases[] = {
      {"  105", 0, {11}}, {"105", 0, {11}}, {"00105", 0, {11}},
      {"  105", 11, {}},  {"  900", 0, {}},  // phone payments repeat their numbers
      {"  109", 0, {}},                      // a ghost plans a check ahead
      {"     ", 0, {}},   {"  111", 0, {}}, {"x", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntriesWithCheckNumber(book_, c.number, c.except), c.records)
        << "\"" << c.number << "\" except " << c.except;
  }
  AccountRecords twice = book_;
  twice.entries.push_back(book_.entry(11));
  // The copy of record 11 lands behind record 19 and so becomes record 20.
  EXPECT_EQ(EntriesWithCheckNumber(twice, "105", 0), (std::vector<int>{11, 20}));
  EXPECT_EQ(EntriesWithCheckNumber(twice, "105", 20), (std::vector<int>{11}));
  // Check 105 again, split in two: its part shares the number and is no
  // other check.
  CheckEntry part = book_.entry(11);
  part.set_kind("C+");
  twice.entries.push_back(part);
  EXPECT_EQ(EntriesWithCheckNumber(twice, "105", 0), (std::vector<int>{11, 20}));
  EXPECT_EQ(EntriesWithCheckNumber(twice, "105", 20), (std::vector<int>{11}));
}

TEST_F(BookTest, PayeesNewestFirstOncePerPayee) {
  // The prefix matches without regard to case, and the last argument caps how many payees come
  // back.
  std::vector<int> found = PayeesStartingWith(book_, "co", 8);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(Trim(book_.entry(found[0]).payee()), "COMPUTER STORE");
  EXPECT_EQ(found[1], 17);  // CORNER MARKET, its newest entry
  EXPECT_EQ(PayeesStartingWith(book_, "", 3).size(), 3u);
  EXPECT_TRUE(PayeesStartingWith(book_, "ZZ", 8).empty());
  EXPECT_EQ(LastWithPayee(book_, "CORNER MARKET"), 17);
  // Unlike the prefix search, this one wants the whole payee name.
  EXPECT_EQ(LastWithPayee(book_, "CORNER"), 0);
}

TEST_F(BookTest, FindGoesBackFromWhereItStartsAndRoundFromTheEnd) {
  // The starting record is itself searched: CORNER from 5 finds 5. From 4 nothing older matches,
  // so the search goes on from the end and stops at 17. The same date is found in three spellings,
  // and an empty answer finds nothing.
  struct Case {
    const char* answer;
    int from;
    int found;
  } cases[] = {
      {"105", 19, 11},    {"00105", 19, 11},    {"900", 19, 7},         {"999", 19, 0},
      {"070387", 19, 19}, {"07/03/87", 18, 18}, {"1987-07-03", 16, 19}, {"corner", 19, 17},
      {"CORNER", 16, 11}, {"CORNER", 5, 5},     {"CORNER", 4, 17},      {"ZEBRA", 19, 0},
      {"", 19, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindEntry(book_, c.answer, c.from), c.found) << c.answer << " from " << c.from;
  }
}

TEST_F(BookTest, WhatClassCodesMean) {
  struct Case {
    const char* code;
    const char* meaning;
  } cases[] = {
      {"DP", "INCOME"},
      {"TX", "ITEMIZED DEDUCTION"},
      {"IN", "NEITHER INCOME NOR EXPENSE"},
      {"LN", "NEITHER INCOME NOR EXPENSE"},
      {"C1", "CAPITAL ITEM, RATE 1"},
      {"C9", "CAPITAL, NO RATE (OTHER)"},
      {"FD", "EXPENSE: FOOD"},
      {"BK", "EXPENSE, NO GROUP (OTHER)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassMeaning(book_, c.code), c.meaning) << c.code;
  // The detail needs the settings as well as the book, since the rates of a capital class come
  // from there.
  EXPECT_EQ(ClassDetail(book_, settings_, "C1"),
            "CAPITAL ITEM OF RATE 1: FIRST-YEAR DEPRECIATION 20%, INVESTMENT CREDIT 10%");
  EXPECT_EQ(ClassDetail(book_, settings_, "HS"), "AN EXPENSE OF THE GROUP HS: HOUSING");
}

TEST_F(BookTest, PostedCountsAndSumsWithoutSign) {
  Posting p = Posted(book_, "1000");
  EXPECT_EQ(p.entries, 4);
  EXPECT_EQ(Cents(p.total), "   4750.00");
  Posting ghost = Posted(book_, "4000");
  EXPECT_EQ(ghost.entries, 1);
  EXPECT_EQ(Cents(ghost.total), "    300.00");
  EXPECT_EQ(Posted(book_, "8000").entries, 0);
  EXPECT_EQ(FindLedger(book_, "2000"), 3);
  // A ledger code has to match whole; the beginning of one finds no account.
  EXPECT_EQ(FindLedger(book_, "20"), 0);
  EXPECT_EQ(FindGroup(book_, "HS"), 3);
}

}  // namespace
}  // namespace checkbook
