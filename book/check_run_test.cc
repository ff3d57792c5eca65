// A run of checks: which entries are checks, the order they print in, how a
// message names them, and the lines and records of a run.
#include "book/check_run.h"

#include <gtest/gtest.h>

#include "book/entry_rules.h"
#include "book/store_testing.h"

namespace checkbook {
namespace {

// A check of one record, with only the fields that naming and sorting read. The record matters
// where the number is 0 or two numbers tie.
RegisterCheck Numbered(int number, int record = 3) {
  RegisterCheck c;
  c.number = number;
  c.span = {record, record};
  return c;
}

// The cases of three checks part a true sequence from a gap (106 to 108) and from a repeat (105
// twice). Both of those fall back to the count, though their first and last numbers read like a
// range.
TEST(CheckRunTest, NamesTheChecksOfAMessage) {
  struct Case {
    std::vector<RegisterCheck> checks;
    const char* named;
  } cases[] = {
      {{Numbered(105)}, "CHECK 105"},
      {{Numbered(0, 12)}, "THE CHECK OF RECORD 12"},
      {{Numbered(105), Numbered(107)}, "CHECKS 105 AND 107"},
      {{Numbered(105), Numbered(0, 12)}, "CHECKS 105 AND RECORD 12"},
      {{Numbered(105), Numbered(106), Numbered(107)}, "CHECKS 105 TO 107"},
      {{Numbered(105), Numbered(106), Numbered(108)}, "3 CHECKS, 105 TO 108"},
      {{Numbered(105), Numbered(105), Numbered(106)}, "3 CHECKS, 105 TO 106"},
      {{}, "NO CHECK"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameChecks(c.checks), c.named);
}

// The two checks numbered 105 are given as records 9 and 6 and come out 6, 9. The two without a
// number come out 3, 4 behind 107, so the record settles ties in both groups.
TEST(CheckRunTest, ChecksPrintInNumberOrderThoseWithoutOneLast) {
  std::vector<RegisterCheck> checks = {Numbered(0, 4), Numbered(107, 5), Numbered(105, 9),
                                       Numbered(105, 6), Numbered(0, 3)};
  SortForPrinting(&checks);
  std::vector<int> records;
  for (const RegisterCheck& c : checks) records.push_back(c.span.first);
  EXPECT_EQ(records, (std::vector<int>{6, 9, 5, 3, 4}));
}

class RegisterChecksTest : public testing::Test {
 protected:
  // Runs after the members below are initialized, so the book is written and the store made by the
  // time it loads.
  RegisterChecksTest() { EXPECT_TRUE(store_->Load(&records_).ok()); }
  FakePlatform fake_;
  // Members are initialized in the order they are declared, so this must stay between fake_ and
  // store_. The comma operator turns the call into a value a member can hold.
  const bool written_ = (WriteTestBook(fake_.platform), true);  // before the store reads it
  StoreFor store_{fake_.files};
  AccountRecords records_;
};

// Kind C entries only, a split one once by its first record, a voided one
// told; the balance forward is none whatever its kind.
TEST_F(RegisterChecksTest, TheChecksOfTheRegister) {
  std::vector<CheckEntry> split;
  CheckEntry head = records_.entry(19);  // check 110, COMPUTER STORE
  ASSERT_TRUE(MakeSplit(head,
                        {{'C', "6000", EntryAmount(head).ToMbf(), "COMPUTER"},
                         {'C', "2000", EntryAmount(records_.entry(5)).ToMbf(), "CABLES"}},
                        &split)
                  .ok());
  // Two records take the place of one, so check 110 must be listed with the span 19-20 and not
  // twice.
  ASSERT_TRUE(store_->ReplaceEntries(19, 19, split, nullptr, "SPLIT").ok());
  // Record 2 is the balance forward. With kind C it passes the kind test, so only the test on the
  // record number can keep it out.
  CheckEntry forward = records_.entry(2);
  forward.set_kind("C ");
  ASSERT_TRUE(store_->ChangeEntry(2, forward).ok());
  CheckEntry voided = records_.entry(13);
  VoidEntry(&voided);
  ASSERT_TRUE(store_->ChangeEntry(13, voided).ok());
  // The list is made from records_, so they are loaded again to hold the split, the changed kind
  // and the void.
  ASSERT_TRUE(store_->Load(&records_).ok());

  std::vector<std::string> seen;
  for (const RegisterCheck& c : RegisterChecks(records_, PrintedChecks())) {
    seen.push_back(std::to_string(c.number) + "@" + std::to_string(c.span.first) + "-" +
                   std::to_string(c.span.last) + (c.voided ? " VOID" : ""));
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"101@4-4", "102@5-5", "103@6-6", "104@9-9", "105@11-11",
                                      "106@13-13 VOID", "107@16-16", "108@17-17", "110@19-20"}));
}

TEST_F(RegisterChecksTest, ARunLaysOutEachCheckAndWhatItRecords) {
  // Two items on a check of two lines: the number goes on the first line and the amount on the
  // second, so two checks make four lines.
  CheckFormatRecord format(std::string(kHelpRecordLength, '\0'));
  format.set_check_length(2);
  format.set_item(1, {1, 1, 1});
  format.set_item(2, {2, 1, 4});
  std::vector<RegisterCheck> checks = RegisterChecks(records_, PrintedChecks());
  // Keeps checks 101 and 102, in records 4 and 5.
  checks.resize(2);
  CheckRun run;
  ASSERT_TRUE(LayOutRun(format, true, records_, checks, "070587", &run).ok());
  // A line is 79 characters wide, `text` filled up on the right. `text` must be no longer than
  // that, or the count of fill characters wraps around.
  auto line = [](const std::string& text, char fill) {
    return text + std::string(79 - text.size(), fill);
  };
  EXPECT_EQ(run.lines, (std::vector<std::string>{line("101", ' '), line("650.00", '*'),
                                                 line("102", ' '), line("62.40", '*')}));
  ASSERT_EQ(run.printed.size(), 2u);
  EXPECT_EQ(run.printed[1].key, PrintedKey(records_, {5, 5}));
  EXPECT_EQ(run.printed[1].date, "070587");
  EXPECT_EQ(run.printed[1].record, 5);

  // A length below the range and one above it. The three layout functions share the same test of
  // the format, so each is tried once with a bad length.
  format.set_check_length(0);
  EXPECT_EQ(LayOutRun(format, false, records_, checks, "070587", &run).message(),
            "THE CHECK FORMAT'S CHECK LENGTH IS 0 LINES, WHICH PRINTS NOTHING: KELBRIN (MAIN MENU "
            "5) SETS THE FORMAT WITH ITS CHOICE 8.");
  format.set_check_length(300);
  EXPECT_FALSE(LayOutTestCheck(format, false, &run).ok());
  EXPECT_FALSE(LayOutAlignment(format, &run).ok());
}

}  // namespace
}  // namespace checkbook
