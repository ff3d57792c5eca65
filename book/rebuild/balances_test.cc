/*
 * Tests the balance calculation at two levels: AddEntry alone on single entry records, and
 * CalculateBalances on a whole fake book. The book tests write a check file, run the choice
 * through a session, then compare the stored bytes, the screen text or the outcome. The expected
 * record 1 is built from a header with recognisable contents, so a change to a field other than
 * the balances and dates shows up as a difference.
 */
#include "book/rebuild/balances.h"

#include <gtest/gtest.h>

#include <functional>

#include "book/rebuild/rebuild_testing.h"
#include "foundation/amount_testing.h"
#include "foundation/fake_faults.h"

namespace checkbook::rebuild {
namespace {

// Ghosts go by the first kind character, so GX counts as one, and a ghost marked XX still adds
// nothing. Kinds outside C, W, S and P add, lowercase c among them, as the match is
// case-sensitive. A mark in either of its two positions reconciles, as " X" and "X " show.
TEST(AddEntryTest, SignsGhostsAndReconcileMarks) {
  struct Case {
    const char* kind;
    const char* mark;
    double account, reconcile;  // what 10.00 adds
    bool shown;
  } cases[] = {
      {"C ", "  ", -10, 0, true},   {"W ", "* ", -10, -10, true}, {"S ", "  ", -10, 0, true},
      {"P ", " X", -10, -10, true}, {"D ", "X ", 10, 10, true},   {"D ", "  ", 10, 0, true},
      {"X ", "  ", 10, 0, true},    {"c ", "  ", 10, 0, true},    {"G ", "XX", 0, 0, false},
      {"GX", "  ", 0, 0, false},
  };
  for (const auto& c : cases) {
    Balances b;
    const std::string record = EntryRecord({c.kind, "  100", "010187", 10, "FOOD", c.mark});
    EXPECT_EQ(AddEntry(CheckEntryView(record), &b), c.shown) << c.kind << "/" << c.mark;
    EXPECT_EQ(b.account, Exactly(c.account)) << c.kind << "/" << c.mark;
    EXPECT_EQ(b.reconcile, Exactly(c.reconcile)) << c.kind << "/" << c.mark;
  }
}

// Both balances are sums taken in record order to the last of the 56 bits:
// the format's own sums of one sign, and the same rule over both signs (a
// positive term a deposit, a negative one a check).
TEST(AddEntryTest, BalancesAreTheFormatsOwnSums) {
  for (const char* file : {"mbf_sums.txt", "signed_sums.txt"}) {
    for (const SumCase& c : ReadSums(file)) {
      Balances b;
      for (const Amount& a : Terms(c)) {
        // The entry's amount stays positive and the kind carries the sign: a term of -2.50 becomes
        // a C of 2.50, which AddEntry subtracts.
        const char* kind = a.IsNegative() ? "C " : "D ";
        const Amount entered = a.IsNegative() ? -a : a;
        // Marked R, each term goes into both sums, so one expected value serves for the two.
        AddEntry(CheckEntryView(EntryRecord({kind, "", "010187", entered, "FOOD", "R "})), &b);
        // A reconciled ghost after each term must leave both sums as they are, down to the last
        // bit.
        AddEntry(CheckEntryView(EntryRecord({"G ", "", "010187", Typed("1.00"), "FOOD", "R "})),
                 &b);
      }
      ASSERT_TRUE(b.fits) << file << " line " << c.line;
      // Compared as hex, so that a difference in the last mantissa bit is not hidden by rounding.
      EXPECT_EQ(HexOf(b.account), c.sum) << file << " line " << c.line;
      EXPECT_EQ(HexOf(b.reconcile), c.sum) << file << " line " << c.line;
    }
  }
}

class CalculateBalancesTest : public testing::Test {
 protected:
  // Makes a new session for each call, so that a date changed in HELP.DAT takes effect. `ended_`
  // keeps whether the outcome stops the program, which the status alone does not tell.
  Status Calculate(Platform& p) {
    SessionFor session(p);
    Outcome o = CalculateBalances(*session);
    ended_ = o.flow() == Flow::kStop;
    Status s = o.status();
    return s;
  }
  Status Calculate() { return Calculate(book_.fake.platform); }
  // RecognisableHeader() with the balances and `date` in both date fields.
  static std::string Header(double account, double reconcile, const std::string& date = kToday) {
    CheckHeader h(RecognisableHeader());
    h.set_balance(Exactly(account));
    h.set_reconcile_balance(Exactly(reconcile));
    h.set_balance_date(date);
    h.set_reconcile_date(date);
    return h.bytes();
  }

  RebuildBook book_;
  bool ended_ = false;
};

// The account is 100 - 40 = 60 and the reconcile balance 100, from the one reconciled entry that
// is not a ghost; the ghost's 999 is in neither. The entries must follow the header unchanged, and
// HELP.DAT must stay the same, as the run only reads the catalogue's pointer.
TEST_F(CalculateBalancesTest, HeaderRecordByteForByte) {
  const std::vector<Entry> entries = {
      {"D ", "     ", "010187", 100, "BAL ", "R "},
      {"C ", "  101", "010287", 40, "FOOD", "  "},
      {"G ", "  200", "010387", 999, "AUTO", "R "},
  };
  book_.SetCheckFile(entries);
  const std::string help = book_.Contents("HELP.DAT");
  ASSERT_TRUE(Calculate().ok());
  EXPECT_EQ(book_.Contents("CHOME.TXT"), Header(60, 100) + Entries(entries));
  EXPECT_EQ(book_.Contents("HELP.DAT"), help);
  EXPECT_TRUE(MatchesGolden(book_.AllScreens(), "choice3_screens.txt"));
}

TEST_F(CalculateBalancesTest, Cases) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    // Any value but -1 goes into the catalogue as it stands, even one that does not match the
    // file; 1 makes the header the last record.
    int pointer;  // -1: the last entry
    double account, reconcile;
    // The pattern puts a `%` before a number too wide for it; the stored balance is not shortened
    // by this.
    const char* shown;  // the two lines of balances
  } cases[] = {
      {"no entries",
       {},
       1,
       0,
       0,
       "         ACCOUNT BALANCE:     $0.00\n         RECONCILE BALANCE:     $0.00\n"},
      {"only record 2",
       {{"W ", "", "010187", 12.5, "CASH", "  "}},
       -1,
       -12.5,
       0,
       "         ACCOUNT BALANCE:   -$12.50\n         RECONCILE BALANCE:     $0.00\n"},
      {"too large for the pattern, stored whole",
       {{"D ", "", "010187", 123456, "BAL ", "R "}},
       -1,
       123456,
       123456,
       "         ACCOUNT BALANCE: %$123456.00\n         RECONCILE BALANCE: %$123456.00\n"},
      {"a pointer past the end stops at the last record",
       {{"D ", "", "010187", 5, "BAL ", "  "}},
       32767,
       5,
       0,
       "         ACCOUNT BALANCE:     $5.00\n         RECONCILE BALANCE:     $0.00\n"},
      {"a negative pointer reads no entry",
       {{"D ", "", "010187", 5, "BAL ", "  "}},
       -30000,
       0,
       0,
       "         ACCOUNT BALANCE:     $0.00\n         RECONCILE BALANCE:     $0.00\n"},
  };
  for (const Case& c : cases) {
    RebuildBook book;
    book.SetCheckFile(c.entries);
    if (c.pointer != -1) book.SetEof(kCheckEofRecord, c.pointer);
    SessionFor session(book.fake.platform);
    ASSERT_TRUE(CalculateBalances(*session).ok()) << c.name;
    EXPECT_EQ(book.Contents("CHOME.TXT"), Header(c.account, c.reconcile) + Entries(c.entries))
        << c.name;
    EXPECT_NE(book.Screen().find(c.shown), std::string::npos) << c.name << "\n" << book.Screen();
  }
}

// Typed amounts carry mantissa bits that no IEEE double holds; the stored
// balances keep them.
TEST_F(CalculateBalancesTest, StoredBalancesKeepEveryBit) {
  book_.SetCheckFile({{"D ", "", "010187", Typed("0.10"), "BAL ", "R "},
                      {"D ", "", "010287", Typed("0.20"), "BAL ", "  "},
                      {"C ", "", "010387", Typed("0.70"), "BAL ", "R "}});
  ASSERT_TRUE(Calculate().ok());
  // The expected sums repeat the run's order, as each addition rounds: 0.10 + 0.20 - 0.70 for the
  // account, 0.10 - 0.70 for the reconciled entries.
  Amount account = Typed("0.10"), reconcile = Typed("0.10");
  ASSERT_TRUE(account.Add(Typed("0.20")).ok());
  ASSERT_TRUE(account.Subtract(Typed("0.70")).ok());
  ASSERT_TRUE(reconcile.Subtract(Typed("0.70")).ok());
  CheckHeader h(book_.Contents("CHOME.TXT").substr(0, kCheckRecordLength));
  EXPECT_EQ(HexOf(h.balance()), HexOf(account));
  EXPECT_EQ(HexOf(h.reconcile_balance()), HexOf(reconcile));
  // MBF's 56 mantissa bits are three more than an IEEE double's 53, and the lowest byte comes
  // first. With any of these three bits set, a balance passed through a double could not match.
  EXPECT_NE(h.balance().ToMbf()[0] & 7, 0) << "the low bits are set";
  EXPECT_NE(book_.Screen().find("ACCOUNT BALANCE:    -$0.40\n"), std::string::npos)
      << book_.Screen();
}

// The second run starts its sums from zero, so 7.25 stays 7.25 and does not double; the
// unreconciled deposit leaves the other balance at 0.
TEST_F(CalculateBalancesTest, RunTwiceOnlyTheDateFollowsTheHelpFile) {
  book_.SetCheckFile({{"D ", "", "010187", 7.25, "BAL ", "  "}});
  ASSERT_TRUE(Calculate().ok());
  DriveRecord r6(book_.HelpRecord(kDriveRecord));
  r6.set_current_date("123187");
  book_.SetHelpRecord(kDriveRecord, r6.bytes());
  ASSERT_TRUE(Calculate().ok());
  EXPECT_EQ(book_.Contents("CHOME.TXT").substr(0, kCheckRecordLength), Header(7.25, 0, "123187"));
}

TEST_F(CalculateBalancesTest, NoHeaderRecordIsRefused) {
  struct Case {
    bool file;
    const char* said;
  } cases[] = {
      {false, "The check file A:CHOME.TXT is missing.\nNothing was changed.\n"},
      {true,
       "A:CHOME.TXT has no header record (record 1); ALLOCATE makes one.\n"
       "Nothing was changed.\n"},
  };
  for (const Case& c : cases) {
    RebuildBook book;
    if (c.file) book.fake.files.SetContents("CHOME.TXT", "");
    SessionFor session(book.fake.platform);
    Outcome o = CalculateBalances(*session);
    EXPECT_TRUE(o.status().IsNotFound());
    EXPECT_FALSE(o.flow() == Flow::kStop);
    EXPECT_EQ(book.fake.files.Has("CHOME.TXT"), c.file) << "not made";
    EXPECT_EQ(book.Contents("CHOME.TXT"), "");
    EXPECT_EQ(book.Screen(), c.said);
  }
}

// What a failed write of the header record is said to have left is what is
// known: a check file that could not be opened was not written; once it was
// open, a failed write or flush may have put the new balances in it (a flush
// that fails leaves them in the file).
TEST_F(CalculateBalancesTest, FailedWriteSaysWhatItLeft) {
  struct Case {
    const char* what;
    std::function<void(FaultyFiles&)> fault;
    bool stored;  // the new balances are in the file
    const char* said;
  } cases[] = {
      {"the check file cannot be opened for writing",
       [](FaultyFiles& f) { f.FailOpenForWriting("A:CHOME.TXT"); }, false,
       "opening A:CHOME.TXT: permission denied\n"
       "The balances shown were not stored in A:CHOME.TXT.\n"},
      {"the write fails", [](FaultyFiles& f) { f.FailWriteOfRecord("A:CHOME.TXT", 1); }, false,
       "writing A:CHOME.TXT: the disk is full\n"
       "The balances shown may have been written to A:CHOME.TXT.\n"
       "Choose 3 again once the fault is mended.\n"},
      {"the flush fails", [](FaultyFiles& f) { f.FailFlush("A:CHOME.TXT"); }, true,
       "writing A:CHOME.TXT to disk: I/O error\n"
       "The balances shown may have been written to A:CHOME.TXT.\n"},
  };
  for (const Case& c : cases) {
    RebuildBook book;
    book.SetCheckFile({{"D ", "", "010187", 5, "BAL ", "  "}});
    const std::string check = book.Contents("CHOME.TXT");
    FaultyFiles files(book.fake.files);
    Platform p = book.fake.WithFiles(files);
    SessionFor session(p);
    // The fault is set once the session exists, so that it strikes the calculation and not the
    // session's start.
    c.fault(files);
    Outcome o = CalculateBalances(*session);
    EXPECT_FALSE(o.ok()) << c.what;
    EXPECT_FALSE(o.flow() == Flow::kStop) << c.what;
    const std::string header = book.Contents("CHOME.TXT").substr(0, kCheckRecordLength);
    // The header holds 5 and 0 only after the failed flush, where the bytes had already been
    // written; in the other two cases record 1 is as it was.
    EXPECT_EQ(header, c.stored ? Header(5, 0) : check.substr(0, kCheckRecordLength)) << c.what;
    EXPECT_EQ(book.Contents("CHOME.TXT").substr(kCheckRecordLength),
              check.substr(kCheckRecordLength));
    EXPECT_NE(book.Screen().find(c.said), std::string::npos) << c.what << "\n" << book.Screen();
  }
}

// The unit's catalogue record now carries the ledger's name, so registering CHOME finds nothing.
// That stops the program, unlike the failures above, which go on.
TEST_F(CalculateBalancesTest, MissingCatalogueRecordEndsTheProgram) {
  book_.SetCheckFile({});
  EofRecord eof(book_.HelpRecord(kCheckEofRecord));
  eof.set_name("LHOME");
  book_.SetHelpRecord(kCheckEofRecord, eof.bytes());
  EXPECT_FALSE(Calculate().ok());
  EXPECT_TRUE(ended_);
  EXPECT_EQ(book_.Screen(), "CHOME was not found!\nThere is something seriously wrong. Abort!\n");
}

}  // namespace
}  // namespace checkbook::rebuild
