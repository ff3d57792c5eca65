/*
 * Drives the transfer command, and then change, void, delete and undo of the two records it makes,
 * through EntryCommand on a fake platform. The cases start from a newly written book of two
 * accounts. Snapshots of its files, taken before and after a transfer, serve as the reference for
 * "nothing was changed" and for "taken back whole". Records are compared without their chain
 * links; the links are covered by rebuilding both accounts and expecting no difference.
 */
#include "exchange/transfer_command.h"

#include <gtest/gtest.h>

#include <functional>

#include "book/entry_rules.h"
#include "book/transfer.h"
#include "book/transfer_testing.h"
#include "exchange/entry_command.h"
#include "foundation/commands.h"
#include "foundation/text.h"

namespace checkbook::exchange {
namespace {

constexpr char kCheck[] = "/data/CHOME.TXT";
constexpr char kHomeLinks[] = "/data/CHOME.TRF";
constexpr char kSavingsLinks[] = "/data/CSAVINGS.TRF";

// Labels a failing case with its command line. The words go through Printable because one of them
// holds a line end.
std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += "'" + Printable(a, '?') + "' ";
  return s;
}

// The record's bytes with the two at kChainOffset cut out. The expected records are made outside
// the book and cannot know the link the store gives them, so ExpectRebuilt has to answer for it.
std::string Unlinked(const CheckEntry& e) {
  return e.bytes().substr(0, CheckEntry::kChainOffset) +
         e.bytes().substr(CheckEntry::kChainOffset + 2);
}

const std::vector<std::string> kHundredToSavings = {
    "transfer", "--from", "HOME", "--to", "SAVINGS", "--amount", "100", "--date", "070487"};

// HOME (records 2 to 19) and SAVINGS (records 2 and 3) of book/transfer_testing.h.
class TransferCommandTest : public testing::Test {
 protected:
  TransferCommandTest() { Book(); }
  void Book(const TestBook& savings = SavingsBook()) {
    // A new platform drops the files of the case before, so the tables of cases below can call
    // this in a loop. The snapshot comes last, when both accounts are written.
    fake_ = std::make_unique<FakePlatform>();
    fake_->clock.set_today(kBookToday);
    WriteTwoAccounts(*fake_, savings);
    before_ = Snapshot(fake_->files);
  }
  int Run(const std::vector<std::string>& args) {
    // Cleared for each run because commands may append to these strings, as UndoCommand does with
    // its recovery note.
    out_.clear();
    err_.clear();
    return EntryCommand(fake_->platform, args, &out_, &err_);
  }
  // The book with the transfer of $100.00 from HOME (record 20) to SAVINGS
  // (record 4) made.
  void Transferred() {
    Book();
    ASSERT_EQ(Run(kHundredToSavings), 0) << err_;
    transferred_ = Snapshot(fake_->files);
  }
  std::string File(const char* path) const { return fake_->files.Contents(path); }
  // Home and Savings decode the record from the file's present contents, so a call after Run sees
  // what that command wrote.
  CheckEntry Home(int record) const { return EntryOf(File(kCheck), record); }
  CheckEntry Savings(int record) const { return EntryOf(File(kSavingsCheck), record); }
  // Both accounts as REBUILD's complete rebuild of each leaves them.
  void ExpectRebuilt(const std::string& what) const {
    const FileSnapshot now = Snapshot(fake_->files);
    // The comparison takes in the whole snapshot, so derived data that a command left stale shows
    // up here even where the test does not look at it.
    EXPECT_EQ(RebuiltCopyOf(now, "HOME"), now) << what;
    EXPECT_EQ(RebuiltCopyOf(now, kSavings), now) << what;
  }

  std::unique_ptr<FakePlatform> fake_;
  FileSnapshot before_, transferred_;
  std::string out_, err_;
};

TEST_F(TransferCommandTest, PrintsBothRecordsAndNotesTheLedgerAccountMade) {
  // The words differ on purpose from what is stored: lower-case names, an amount with a dollar
  // sign and comma, and a number with a leading zero. 0111 is expected as "  111", right-aligned
  // in five places. Without --date, the expected 070487 comes from the clock set in Book.
  ASSERT_EQ(Run({"transfer", "--to", "savings", "--from", "home", "--amount", "$1,250.00",
                 "--number", "0111", "--description", "NEW CAR FUND"}),
            0)
      << err_;
  EXPECT_EQ(out_,
            "HOME RECORD 20: CHECK 111 TO SAVINGS $1250.00.\n"
            "SAVINGS RECORD 4: DEPOSIT FROM HOME $1250.00.\n");
  // HOME gets no note, since its side is posted to 7000 without an account being made. SAVINGS had
  // none, so 9900 is made and its deposit is posted there.
  EXPECT_EQ(err_,
            "checkbook transfer: NOTE SAVINGS HAD NO TRANSFER LEDGER ACCOUNT: 9900 TRANSFERS, "
            "CLASS IN, IS MADE FOR IT.\n");
  const TestEntry check = {"C ", "  111", "070487", "TO SAVINGS", 1250.00, "7000", "NEW CAR FUND"};
  const TestEntry deposit = {"D ", "", "070487", "FROM HOME", 1250.00, "9900", "NEW CAR FUND"};
  EXPECT_EQ(Unlinked(Home(20)), Unlinked(check.Record()));
  EXPECT_EQ(Unlinked(Savings(4)), Unlinked(deposit.Record()));
  ExpectRebuilt("the transfer");
}

TEST_F(TransferCommandTest, ACommandLineThatIsNoneAndEveryRefusal) {
  // Taken from the command table, so the expected lines follow the usage text. Cases with status 2
  // end in it; those with status 1 end in NOTHING WAS CHANGED.
  const std::string usage = std::string("; usage: ") + FindCommand("transfer")->usage;
  TestBook new_savings = SavingsBook();
  // This flag is what makes SAVINGS count as not initialized in the one case that uses this book.
  new_savings.slot_flag = '0';
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string line;  // after "checkbook transfer: "
    // The default lets the other cases leave this out and run on the ordinary SAVINGS book.
    TestBook savings = SavingsBook();
  } cases[] = {
      {{"transfer", "--to", "SAVINGS", "--amount", "1"}, 2, "--from is missing" + usage},
      {{"transfer", "--from", "HOME", "--to", "SAVINGS"}, 2, "--amount is missing" + usage},
      {{"transfer", "--from", "HOME", "--to", "SAVINGS", "--amount"},
       2,
       "--amount needs a value" + usage},
      {{"transfer", "--from", "HOME", "--from", "CASH", "--to", "SAVINGS", "--amount", "1"},
       2,
       "--from is given twice" + usage},
      {{"transfer", "--from", "HOME", "--to", "SAVINGS", "--amount", "1", "--payee", "X"},
       2,
       "unknown option --payee" + usage},
      {{"transfer", "HOME", "--to", "SAVINGS", "--amount", "1"},
       2,
       "unexpected argument 'HOME'" + usage},
      // A transfer names both its accounts: an account of the run would be a third.
      {{"transfer", "--account", "SAVINGS", "--from", "HOME", "--to", "SAVINGS", "--amount", "1"},
       2,
       "--account: a transfer names both its accounts, with --from and --to" + usage},
      {{"transfer", "--from", "HOME", "--to", "HOME", "--amount", "1"},
       1,
       "A TRANSFER FROM HOME TO ITSELF IS NONE: NAME TWO ACCOUNTS OF THE BOOK. NOTHING WAS "
       "CHANGED."},
      {{"transfer", "--from", "HOME", "--to", "CASH", "--amount", "1"},
       1,
       "THE BOOK HAS NO ACCOUNT CASH; ITS ACCOUNTS ARE HOME AND SAVINGS. NOTHING WAS CHANGED."},
      {{"transfer", "--from", "HOME", "--to", "SAVINGS", "--amount", "1"},
       1,
       "THE ACCOUNT SAVINGS IS NOT INITIALIZED: ALLOCATE (checkbook allocate --account SAVINGS) "
       "INITIALIZES IT. NOTHING WAS CHANGED.",
       new_savings},
      {{"transfer", "--from", "HOME", "--to", "SAVINGS", "--amount", "0"},
       1,
       "AN AMOUNT MUST BE MORE THAN 0. NOTHING WAS CHANGED."},
      {{"transfer", "--from", "HOME", "--to", "SAVINGS", "--amount", "-5"},
       1,
       "TYPE THE AMOUNT WITHOUT A SIGN: THE KIND GIVES IT ITS SIGN. NOTHING WAS CHANGED."},
      {{"transfer", "--from", "HOME", "--to", "SAVINGS", "--amount", "12.345"},
       1,
       "AN AMOUNT HAS AT MOST TWO DECIMALS. NOTHING WAS CHANGED."},
      {{"transfer", "--from", "HOME", "--to", "SAVINGS", "--amount", "1", "--date", "02/30/87"},
       1,
       "FEBRUARY 1987 HAS 28 DAYS. NOTHING WAS CHANGED."},
      {{"transfer", "--from", "HOME", "--to", "SAVINGS", "--amount", "1", "--number", "110"},
       1,
       "CHECK 110 IS ALREADY RECORD 19 OF HOME. NOTHING WAS CHANGED."},
      {{"transfer", "--from", "HOME", "--to", "SAVINGS", "--amount", "1", "--number", "X"},
       1,
       "A NUMBER IS 1 TO 99999, IN DIGITS. NOTHING WAS CHANGED."},
      {{"transfer", "--from", "HOME", "--to", "SAVINGS", "--amount", "1", "--description",
        "TWO\nLINES"},
       1,
       "--description: A LINE END OR CONTROL CHARACTER HAS NO PLACE IN A FIELD. NOTHING WAS "
       "CHANGED."},
  };
  for (const Case& c : cases) {
    // Written anew for each case, so that a case which wrongly saved something cannot disturb the
    // ones after it.
    Book(c.savings);
    EXPECT_EQ(Run(c.args), c.status) << Joined(c.args);
    // Compared as a whole, so a refusal has to be exactly one line, with no note before or after
    // it.
    EXPECT_EQ(err_, "checkbook transfer: " + c.line + "\n") << Joined(c.args);
    EXPECT_EQ(out_, "") << Joined(c.args);
    EXPECT_EQ(Snapshot(fake_->files), before_) << Joined(c.args);
  }
}

// Change, void and delete of a transfer's side from the shell: without a
// word on the other side they are refused, naming it; --both does the same
// to both, --this-side this one alone and drops the link.
TEST_F(TransferCommandTest, ASidesChangeAsksWhatBecomesOfTheOther) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
    // Applied to copies of the two records as the transfer left them, to give what the command
    // should leave. A cleared vector stands for a deleted record.
    std::function<void(std::vector<CheckEntry>* home, std::vector<CheckEntry>* savings)> edit;
    bool linked;  // the two still linked, under their new keys
  } cases[] = {
      {{"change", "20", "--amount", "75", "--date", "070587", "--payee", "TO MY SAVINGS", "--both"},
       "RECORD 20 IS NOW WITHDRAWAL TO MY SAVINGS $75.00.\n"
       "SAVINGS RECORD 4 IS NOW DEPOSIT FROM HOME $75.00.\n",
       [](std::vector<CheckEntry>* home, std::vector<CheckEntry>* savings) {
         // With --both the new amount and date go to the two sides alike.
         for (CheckEntry* e : {&home->front(), &savings->front()}) {
           MbfBytes b;
           ASSERT_TRUE(ParseAmount("75", false, &b).ok());
           SetAmountBytes(e, b);
           e->set_date("070587");
         }
         // The payee goes to the side named on the command line alone: the output above still has
         // SAVINGS saying FROM HOME.
         home->front().set_payee("TO MY SAVINGS");
       },
       true},
      {{"change", "20", "--amount", "75", "--this-side"},
       "RECORD 20 IS NOW WITHDRAWAL TO SAVINGS $75.00.\n"
       "SAVINGS RECORD 4, DEPOSIT FROM HOME $100.00, STAYS AS IT IS: THE TWO ARE NO LONGER LINKED "
       "AS A TRANSFER.\n",
       [](std::vector<CheckEntry>* home, std::vector<CheckEntry>*) {
         MbfBytes b;
         ASSERT_TRUE(ParseAmount("75", false, &b).ok());
         SetAmountBytes(&home->front(), b);
       },
       false},
      {{"void", "--both", "20"},
       "RECORD 20, WITHDRAWAL TO SAVINGS $100.00, IS VOID.\n"
       "SAVINGS RECORD 4, DEPOSIT FROM HOME $100.00, IS VOID.\n",
       [](std::vector<CheckEntry>* home, std::vector<CheckEntry>* savings) {
         // A void record keeps its place in the file, so the two sides stay linked here, unlike
         // after a delete.
         VoidEntry(&home->front());
         VoidEntry(&savings->front());
       },
       true},
      {{"void", "20", "--this-side"},
       "RECORD 20, WITHDRAWAL TO SAVINGS $100.00, IS VOID.\n"
       "SAVINGS RECORD 4, DEPOSIT FROM HOME $100.00, STAYS AS IT IS: THE TWO ARE NO LONGER LINKED "
       "AS A TRANSFER.\n",
       [](std::vector<CheckEntry>* home, std::vector<CheckEntry>*) { VoidEntry(&home->front()); },
       false},
      {{"delete", "20", "--both"},
       "RECORD 20, WITHDRAWAL TO SAVINGS $100.00, WAS DELETED; THE ENTRIES AFTER IT MOVED UP.\n"
       "SAVINGS RECORD 4, DEPOSIT FROM HOME $100.00, WAS DELETED; THE ENTRIES AFTER IT MOVED "
       "UP.\n",
       [](std::vector<CheckEntry>* home, std::vector<CheckEntry>* savings) {
         // With both records gone there is nothing left to link, so this case expects the link
         // files to be gone as well, just as the --this-side cases do.
         home->clear();
         savings->clear();
       },
       false},
      {{"delete", "20", "--this-side"},
       "RECORD 20, WITHDRAWAL TO SAVINGS $100.00, WAS DELETED; THE ENTRIES AFTER IT MOVED UP.\n"
       "SAVINGS RECORD 4, DEPOSIT FROM HOME $100.00, STAYS AS IT IS: THE TWO ARE NO LONGER LINKED "
       "AS A TRANSFER.\n",
       [](std::vector<CheckEntry>* home, std::vector<CheckEntry>*) { home->clear(); },
       false},
  };
  for (const Case& c : cases) {
    Transferred();
    // Read before the command runs, so the fields that a case does not mention are expected to
    // stay as the transfer wrote them.
    std::vector<CheckEntry> home = {Home(20)}, savings = {Savings(4)};
    c.edit(&home, &savings);
    ASSERT_EQ(Run(c.args), 0) << Joined(c.args) << err_;
    EXPECT_EQ(out_, c.out) << Joined(c.args);
    EXPECT_EQ(err_, "") << Joined(c.args);
    // After the transfer HOME ends at record 20 and SAVINGS at 4. A deleted side lowers its own
    // account's pointer by one, to 19 or 3, while change and void leave it alone.
    EXPECT_EQ(EofOf(fake_->files, kCheckEofRecord).eof_pointer(), home.empty() ? 19 : 20);
    EXPECT_EQ(EofOf(fake_->files, kSavingsCheckEof).eof_pointer(), savings.empty() ? 3 : 4);
    if (!home.empty()) {
      EXPECT_EQ(Unlinked(Home(20)), Unlinked(home[0])) << Joined(c.args);
    }
    if (!savings.empty()) {
      EXPECT_EQ(Unlinked(Savings(4)), Unlinked(savings[0])) << Joined(c.args);
    }
    ExpectRebuilt(Joined(c.args));
    if (c.linked) {
      // The two link files mirror each other: own key, name of the other account, key of the other
      // side. The keys come from the edited records, so a change of amount or date must also have
      // renewed the links in both files.
      EXPECT_EQ(File(kHomeLinks),
                EncodeTransferLink({EntryKey(home), "SAVINGS", EntryKey(savings)}))
          << Joined(c.args);
      EXPECT_EQ(File(kSavingsLinks),
                EncodeTransferLink({EntryKey(savings), "HOME", EntryKey(home)}))
          << Joined(c.args);
    } else {
      // When its last link goes, the link file itself is removed and not left behind empty.
      EXPECT_FALSE(fake_->files.Has(kHomeLinks)) << Joined(c.args);
      EXPECT_FALSE(fake_->files.Has(kSavingsLinks)) << Joined(c.args);
    }
    // One step of both histories takes it back whole, from either account.
    ASSERT_EQ(Run({"undo"}), 0) << Joined(c.args) << err_;
    // The snapshot includes the link files, so undo must bring back a dropped link along with the
    // records.
    EXPECT_EQ(Snapshot(fake_->files), transferred_) << Joined(c.args);
  }
}

// Two kinds of refusal are covered. A well-formed command that leaves the other side undecided, or
// asks for --both where there is no other side, gives status 1. Options that contradict each other
// give status 2 and the usage.
TEST_F(TransferCommandTest, WithoutAWordOnTheOtherSideNothingChanges) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string line;
  } cases[] = {
      {{"change", "20", "--amount", "75"},
       1,
       "RECORD 20 IS ONE SIDE OF A TRANSFER; THE OTHER IS SAVINGS RECORD 4, DEPOSIT FROM HOME "
       "$100.00: --both CHANGES BOTH, --this-side THIS ONE ALONE. NOTHING WAS CHANGED."},
      {{"void", "20"},
       1,
       "RECORD 20 IS ONE SIDE OF A TRANSFER; THE OTHER IS SAVINGS RECORD 4, DEPOSIT FROM HOME "
       "$100.00: --both VOIDS BOTH, --this-side THIS ONE ALONE. NOTHING WAS CHANGED."},
      {{"delete", "20"},
       1,
       "RECORD 20 IS ONE SIDE OF A TRANSFER; THE OTHER IS SAVINGS RECORD 4, DEPOSIT FROM HOME "
       "$100.00: --both DELETES BOTH, --this-side THIS ONE ALONE. NOTHING WAS CHANGED."},
      {{"void", "19", "--both"},
       1,
       "RECORD 19 IS NO SIDE OF A TRANSFER: --both HAS NO OTHER SIDE. NOTHING WAS CHANGED."},
      {{"delete", "20", "--both", "--this-side"},
       2,
       "--both or --this-side, not both; usage: " + std::string(FindCommand("delete")->usage)},
      {{"change", "20", "--this-side", "--both", "--amount", "5"},
       2,
       "--both or --this-side, not both; usage: " + std::string(FindCommand("change")->usage)},
      {{"change", "20", "--both", "--split", "7000=50", "--split", "2000=25"},
       2,
       "--split and --both: the other side of a transfer takes one amount; usage: " +
           std::string(FindCommand("change")->usage)},
  };
  for (const Case& c : cases) {
    Transferred();
    EXPECT_EQ(Run(c.args), c.status) << Joined(c.args);
    EXPECT_EQ(err_, "checkbook " + c.args[0] + ": " + c.line + "\n") << Joined(c.args);
    // The reference is the book after the transfer, since Transferred has just made one for this
    // case.
    EXPECT_EQ(Snapshot(fake_->files), transferred_) << Joined(c.args);
  }
  // An entry that is no side changes as ever, --this-side or not.
  Transferred();
  // Record 19 belongs to no transfer, so --this-side makes no difference, although --both was
  // refused for the same record above. The link of record 20 must come through untouched.
  EXPECT_EQ(Run({"void", "19", "--this-side"}), 0) << err_;
  EXPECT_EQ(File(kHomeLinks), transferred_.at(kHomeLinks));
}

// The other side changed on its own (in REGISTER, say) is no longer linked:
// this side then changes as any entry does.
TEST_F(TransferCommandTest, ASideWhoseOtherChangedOnItsOwnIsAnEntryAsAnyOther) {
  Transferred();
  // Changed through the store of SAVINGS alone, so nothing on HOME's side hears of it and its link
  // file still describes the old deposit.
  CheckEntry changed = Savings(4);
  changed.set_description("MY OWN WORDS");
  BookFiles files(fake_->files, "TEST");
  std::unique_ptr<OtherAccount> savings;
  ASSERT_TRUE(OtherAccount::Open(files, kSavings, &savings).ok());
  ASSERT_TRUE(savings->store().ChangeEntry(4, changed).ok());
  // The same words were refused in the test before this one, while the link still held. Now they
  // succeed, and the output has no line about SAVINGS.
  EXPECT_EQ(Run({"void", "20"}), 0) << err_;
  EXPECT_EQ(out_, "RECORD 20, WITHDRAWAL TO SAVINGS $100.00, IS VOID.\n");
}

}  // namespace
}  // namespace checkbook::exchange
