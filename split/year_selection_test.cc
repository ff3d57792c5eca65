/*
 * Checks the split's planning on registers built in memory, with no register or old checks file on
 * disk. Tables of single entries pin down which ones move and with what sign they count. An
 * eight-record fixture then follows a plan through SendOldChecks and TakeNewRegister, comparing
 * whole records byte for byte. The remaining tests cover a register without entries to examine,
 * sums exact to the last bit, and the refusals. Where both outputs are checked, the old checks are
 * read first, because taking the new register empties the plan.
 */
#include "split/year_selection.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/amount_testing.h"
#include "foundation/bytes_testing.h"

namespace checkbook::split {
namespace {

// Builds one record's bytes. The date is six characters, of which the last two are the year; a
// mark of two blanks leaves the entry outstanding.
std::string Entry(const std::string& kind, const std::string& date, double amount,
                  const std::string& mark, const std::string& number = "") {
  CheckEntry e;
  e.set_kind(kind);
  e.set_check_number(number);
  e.set_date(date);
  e.set_amount(Exactly(amount));
  e.set_reconcile_mark(mark);
  return e.bytes();
}

// The old checks file's records as SendOldChecks hands them out, `piece`
// records at most at a time, every piece whole records.
std::string OldChecksOf(const SplitPlan& plan, size_t piece = 2) {
  std::string all;
  // The size check holds for a piece of at least 1 only: SendOldChecks raises 0 to one record,
  // which would exceed a limit of zero bytes.
  EXPECT_TRUE(SendOldChecks(plan, piece, [&](std::string_view records) {
                EXPECT_FALSE(records.empty());
                EXPECT_LE(records.size(), piece * kCheckRecordLength);
                EXPECT_EQ(records.size() % kCheckRecordLength, 0u);
                all.append(records);
                return Status::Ok();
              }).ok());
  return all;
}

// PlanSplit takes nothing from record 1, so the date and balance here do not affect a plan; they
// only have to come through unchanged.
std::string Header() {
  CheckHeader h;
  h.set_balance_date("123087");
  h.set_balance(Exactly(250));
  return h.bytes();
}

TEST(YearSelectionTest, WhichEntriesMoveAndWhatTheyCarry) {
  struct Case {
    const char* what;
    const char* kind;
    const char* date;
    const char* mark;
    bool moves;
    // Zero for an entry that stays, and also for a ghost that moves without being counted.
    double carried;  // what 10.00 adds to the balance forward when it moves
  } cases[] = {
      {"outstanding check", "C ", "031587", "  ", false, 0},
      {"reconciled check", "C ", "031587", "X ", true, -10},
      {"one blank then a mark is reconciled", "C ", "031587", " X", true, -10},
      {"reconciled deposit", "D ", "031587", "X ", true, 10},
      {"reconciled W", "W ", "031587", "X ", true, -10},
      {"reconciled S", "S ", "031587", "X ", true, -10},
      {"reconciled phone entry", "P ", "031587", "X ", true, -10},
      {"reconciled unknown kind counts positive", "Z ", "031587", "X ", true, 10},
      {"outstanding ghost", "G ", "031587", "  ", true, 0},
      {"reconciled ghost", "G ", "031587", "X ", true, 0},
      {"G and another byte, outstanding", "GX", "031587", "  ", false, 0},
      {"G and another byte, reconciled", "GX", "031587", "X ", true, 0},
      {"reconciled check of another year", "C ", "031586", "X ", false, 0},
      {"ghost of another year", "G ", "123186", "  ", false, 0},
      {"the year is the last two characters only", "C ", "870586", "X ", false, 0},
      {"outstanding deposit", "D ", "031587", "  ", false, 0},
  };
  for (const auto& c : cases) {
    CheckEntry e(Entry(c.kind, c.date, 10, c.mark));
    EXPECT_EQ(Moves(e.view(), "87"), c.moves) << c.what;
    // The entry under test is record 3. Record 2 is itself reconciled and dated 87, yet moved may
    // be 1 at most, which shows that the balance-forward entry is not examined.
    SplitPlan plan;
    ASSERT_TRUE(PlanSplit(JoinRecords({Header(), Entry("B ", "010187", 100, "X "), e.bytes()}),
                          SplitKind::kFirst, "87", nullptr, &plan)
                    .ok())
        << c.what;
    EXPECT_EQ(plan.moved, c.moves ? 1 : 0) << c.what;
    // For the reconciled check this is 100 - 10 = 90, for the reconciled deposit 100 + 10 = 110,
    // and for a ghost still 100.
    EXPECT_EQ(plan.balance_forward, Exactly(100 + c.carried)) << c.what;
  }
}

TEST(YearSelectionTest, AnyTwoCharactersAreComparedAsTheyAre) {
  struct Case {
    const char* date;
    const char* year;
    bool moves;
  } cases[] = {
      {"0101AB", "AB", true},
      {"0101ab", "AB", false},
      {"01017 ", "7 ", true},
      {"010187", " 7", false},
  };
  for (const auto& c : cases) {
    // The entries are all reconciled, so the year comparison alone decides. It neither folds case
    // nor trims blanks: "01017 " ends in "7 " and matches that year exactly.
    EXPECT_EQ(Moves(CheckEntry(Entry("C ", c.date, 1, "X ")).view(), c.year), c.moves)
        << c.date << " / " << c.year;
  }
}

class PlanTest : public testing::Test {
 protected:
  // The numbers beside the entries are record numbers, one more than the index: record 3 is
  // records_[2]. For year 87 records 3, 6 and 7 move.
  PlanTest()
      : records_({Header(), Entry("B ", "010187", 500, "X "),
                  Entry("C ", "020187", 20, "X ", "101"),   // 3 moves
                  Entry("C ", "020287", 30, "  ", "102"),   // 4 stays, outstanding
                  Entry("D ", "030186", 40, "X ", "103"),   // 5 stays, 1986
                  Entry("G ", "030587", 50, "  ", "104"),   // 6 moves, ghost
                  Entry("D ", "040187", 60, "X ", "105"),   // 7 moves
                  Entry("C ", "050188", 70, "X ", "106")})  // 8 stays, 1988
  {}
  std::vector<std::string> records_;
};

TEST_F(PlanTest, FirstSplitGivesACompleteOldCheckFile) {
  std::vector<int> seen;
  SplitPlan plan;
  ASSERT_TRUE(
      PlanSplit(
          JoinRecords(records_), SplitKind::kFirst, "87", [&](int r) { seen.push_back(r); }, &plan)
          .ok());
  EXPECT_EQ(seen, (std::vector<int>{3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(OldChecksOf(plan),
            JoinRecords({records_[0], records_[1], records_[2], records_[5], records_[6]}));
  std::string forward = records_[1];
  CheckEntry f(forward);
  // Record 3 is a check and takes 20 off, record 7 is a deposit and adds 60, giving 540. The
  // ghost's 50 is left out although the ghost moves.
  f.set_amount(Exactly(500 - 20 + 60));
  EXPECT_EQ(TakeNewRegister(&plan),
            JoinRecords({records_[0], f.bytes(), records_[3], records_[4], records_[7]}));
  // Taking the register moves only the records out of the plan, so the count can still be read
  // afterwards. It includes the ghost.
  EXPECT_EQ(plan.moved, 3);
}

// The pieces are only a way of handing the records out: any size gives the
// same file, and a write that fails ends the sending with its failure.
TEST_F(PlanTest, OldChecksComeInPiecesOfAnySize) {
  SplitPlan plan;
  ASSERT_TRUE(PlanSplit(JoinRecords(records_), SplitKind::kFirst, "87", nullptr, &plan).ok());
  const std::string whole =
      JoinRecords({records_[0], records_[1], records_[2], records_[5], records_[6]});
  // The file has five records. Pieces of 2 arrive as 2, 2 and 1; a piece of 5 fills exactly and
  // must not be followed by an empty write; 6 and 100 never fill, so everything comes in the final
  // write.
  for (size_t piece : {1u, 2u, 4u, 5u, 6u, 100u}) {
    EXPECT_EQ(OldChecksOf(plan, piece), whole) << piece;
  }
  int writes = 0;
  // The second piece, records 3 and 6, is refused. Record 7 would make a third write, so a count
  // of 2 shows that sending stopped there.
  Status s = SendOldChecks(plan, 2, [&](std::string_view) {
    return ++writes == 2 ? Status::IOError("the disk is full") : Status::Ok();
  });
  EXPECT_TRUE(s.IsIOError()) << s.ToString();
  EXPECT_EQ(writes, 2);
}

TEST_F(PlanTest, SecondarySplitGivesTheMovedEntriesAlone) {
  SplitPlan plan;
  ASSERT_TRUE(PlanSplit(JoinRecords(records_), SplitKind::kSecondary, "87", nullptr, &plan).ok());
  EXPECT_EQ(OldChecksOf(plan), JoinRecords({records_[2], records_[5], records_[6]}));
  const std::string kept = TakeNewRegister(&plan);
  // Three of the eight records move. The kind of split changes only the old checks file; the
  // register and its balance of 540 are the same as after a first split.
  EXPECT_EQ(kept.size(), 5u * kCheckRecordLength);
  EXPECT_EQ(CheckEntry(kept.substr(kCheckRecordLength, kCheckRecordLength)).amount(), Exactly(540));
}

TEST_F(PlanTest, RecordTwoKeepsItsBytesWhenNothingIsAddedToIt) {
  // A mantissa bit below what a double holds must survive.
  records_[1][33] = '\x01';
  struct Case {
    const char* year;
    int moved;
  } cases[] = {{"85", 0}, {"86", 1}, {"88", 1}};
  // An outstanding ghost moves by its exact kind field. The other one, with kind "GX", moves
  // because it is reconciled; neither is counted, so the balance forward keeps its value for all
  // three years.
  records_[4] = Entry("G ", "030186", 40, "  ");  // the 1986 entry a ghost
  records_[7] = Entry("GX", "050188", 70, "X ");  // the 1988 entry a G of another byte
  for (const auto& c : cases) {
    SplitPlan plan;
    ASSERT_TRUE(PlanSplit(JoinRecords(records_), SplitKind::kFirst, c.year, nullptr, &plan).ok())
        << c.year;
    EXPECT_EQ(plan.moved, c.moved) << c.year;
    // With the value unchanged, TakeNewRegister returns before it writes an amount into record 2,
    // so the altered byte comes back as it was.
    EXPECT_EQ(TakeNewRegister(&plan).substr(kCheckRecordLength, kCheckRecordLength), records_[1])
        << c.year;
  }
}

TEST(YearSelectionTest, OnlyTheBalanceForwardEntry) {
  const std::string records = JoinRecords({Header(), Entry("B ", "010187", 5, "  ")});
  int calls = 0;
  SplitPlan plan;
  ASSERT_TRUE(PlanSplit(
                  records, SplitKind::kFirst, "87", [&](int) { ++calls; }, &plan)
                  .ok());
  // Examination starts at record 3, which this register does not have.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(OldChecksOf(plan), records);
  EXPECT_EQ(TakeNewRegister(&plan), records);
  // The same plan can be filled again after its records were taken, since PlanSplit resets it
  // first.
  ASSERT_TRUE(PlanSplit(records, SplitKind::kSecondary, "87", nullptr, &plan).ok());
  EXPECT_TRUE(OldChecksOf(plan).empty());
}

// The balance forward is record 2's Amount plus the moved entries' signed
// Amounts in record order, to the last of the 56 bits: the format's own sums
// (record 2 the first term, reconciled deposits the others), and the same
// rule over both signs (a negative term a reconciled check).
TEST(YearSelectionTest, BalanceForwardIsTheFormatsOwnSum) {
  // Stores the magnitude only. The sign is carried by the kind, as PlanSplit subtracts a debit's
  // amount and adds the others.
  auto entry = [](const Amount& a, const char* kind, const char* date, const char* mark) {
    CheckEntry e(Entry(kind, date, 0, mark));
    e.set_amount(a.IsNegative() ? -a : a);
    return e.bytes();
  };
  for (const char* file : {"mbf_sums.txt", "signed_sums.txt"}) {
    for (const SumCase& c : ReadSums(file)) {
      const std::vector<Amount> terms = Terms(c);
      // Record 2's amount is used as it stands, with no sign from its kind, so a negative first
      // term cannot be expressed this way. A single term would leave nothing to add.
      if (terms.size() < 2 || terms[0].IsNegative()) continue;
      std::vector<std::string> records = {Header(), entry(terms[0], "B ", "010187", "  ")};
      for (size_t i = 1; i < terms.size(); ++i) {
        records.push_back(entry(terms[i], terms[i].IsNegative() ? "C " : "D ", "020187", "X "));
        records.push_back(entry(Typed("9.99"), "D ", "020186", "X "));  // another year: stays
        records.push_back(entry(Typed("5.55"), "G ", "020187", "X "));  // a ghost: not counted
      }
      SplitPlan plan;
      ASSERT_TRUE(PlanSplit(JoinRecords(records), SplitKind::kFirst, "87", nullptr, &plan).ok())
          << c.line;
      // Compared as hex, so a difference in the last bit fails the test. The check after it reads
      // the sum back from record 2 of the new register.
      EXPECT_EQ(HexOf(plan.balance_forward), c.sum) << file << " line " << c.line;
      EXPECT_EQ(
          HexOf(CheckEntry(TakeNewRegister(&plan).substr(kCheckRecordLength, kCheckRecordLength))
                    .amount()),
          c.sum)
          << file << " line " << c.line;
    }
  }
}

TEST(YearSelectionTest, BalanceForwardBeyondAnAmountIsRefused) {
  // Each amount can be stored alone, but 1e38 + 1e38 = 2e38 cannot, so the addition fails.
  const std::string records =
      JoinRecords({Header(), Entry("B ", "010187", 1e38, "  "), Entry("D ", "010187", 1e38, "X ")});
  SplitPlan plan;
  Status s = PlanSplit(records, SplitKind::kFirst, "87", nullptr, &plan);
  EXPECT_TRUE(s.IsInvalidArgument()) << s.ToString();
  // A header alone is one record, and a plan needs two.
  EXPECT_TRUE(PlanSplit(Header(), SplitKind::kFirst, "87", nullptr, &plan).IsInvalidArgument());
}

}  // namespace
}  // namespace checkbook::split
