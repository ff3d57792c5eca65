/*
 * Exercises money transfers between two accounts of one book on a fake platform held in memory.
 * Each fixture test writes the accounts HOME and SAVINGS, runs MakeTransfer or an undo, and then
 * compares records, balances, link files, undo histories or a snapshot of the files. Helpers open
 * their own BookFiles for each call, so state passes between steps through the fake's files alone.
 * Tests that expect nothing to remain compare against the snapshot taken when the book was
 * written. A last test, without the fixture, checks how the ledger account for transfers is found
 * or numbered.
 */
#include "book/transfer.h"

#include <gtest/gtest.h>

#include "book/entry_rules.h"
#include "book/transfer_testing.h"
#include "book/undo_history.h"
#include "foundation/text.h"

namespace checkbook {
namespace {

// These are the fake's own paths, used to read raw contents. The code under test names the same
// files by drive, so CSAVINGS.TXT under /data appears as A:CSAVINGS.TXT in messages.
constexpr char kCheck[] = "/data/CHOME.TXT";
constexpr char kHomeLinks[] = "/data/CHOME.TRF";
constexpr char kSavingsLinks[] = "/data/CSAVINGS.TRF";

// The record without its chain link, which the rebuild sets.
std::string Unlinked(const CheckEntry& e) {
  // Two bytes are cut out at kChainOffset, so an expected record built by hand can be compared
  // without knowing its link.
  return e.bytes().substr(0, CheckEntry::kChainOffset) +
         e.bytes().substr(CheckEntry::kChainOffset + 2);
}

std::string Balance(const std::string& check_file) {
  // Record 1 of a check file is its header, which carries the running balance; entries start at
  // record 2.
  return PlainAmount(CheckHeader(check_file.substr(0, kCheckRecordLength)).balance());
}

TransferRequest Request(const char* from, const char* to, const char* amount,
                        const char* number = "") {
  TransferRequest r;
  r.from = from;
  r.to = to;
  // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal form.
  // A mistyped amount fails the test but still yields a request.
  EXPECT_TRUE(ParseAmount(amount, false, &r.amount).ok()) << amount;
  r.date = "070487";
  EXPECT_TRUE(ParseNumber(number, false, &r.number).ok()) << number;
  return r;
}

// HOME, current, with its ledger account 7000 TRANSFERS (class IN), and
// SAVINGS beside it without a transfer ledger account.
class TransferTest : public testing::Test {
 protected:
  TransferTest() { Book(SavingsBook()); }
  // Replaces the whole platform, so nothing opened on the earlier one may be used afterwards. The
  // snapshot comes last because it must hold both accounts as written, before any change; calling
  // this again in a loop renews it for that round.
  void Book(const TestBook& savings) {
    fake_ = std::make_unique<FakePlatform>();
    fake_->clock.set_today(kBookToday);
    WriteTwoAccounts(*fake_, savings);
    before_ = Snapshot(fake_->files);
  }
  StartupSettings Settings() const { return StoreFor::Settings(fake_->files); }
  Status Transfer(const TransferRequest& r, TransferSide* from = nullptr,
                  TransferSide* to = nullptr) {
    // These stand in when a test does not care about the sides, since MakeTransfer is given two
    // places to fill in either case.
    TransferSide a, b;
    BookFiles files(fake_->files, "TEST");
    return MakeTransfer(files, r, from ? from : &a, to ? to : &b);
  }
  // The last change of `account`'s history taken back through its store.
  Status Undo(const char* account, std::string* what = nullptr) {
    BookFiles files(fake_->files, "TEST");
    std::unique_ptr<OtherAccount> opened;
    CHECKBOOK_RETURN_IF_ERROR(OtherAccount::Open(files, account, &opened));
    std::string taken;
    bool rebuilt = false;
    Status s = opened->store().UndoLast(&taken, &rebuilt);
    if (what) *what = taken;
    // UndoLastChange reports a rebuild only when a file was written since and the step belongs to
    // a single history. Here the kept bytes alone must restore the files.
    EXPECT_FALSE(rebuilt);
    return s;
  }
  // An entry added to SAVINGS through its store.
  void AddToSavings() {
    // The ASSERTs end only this helper, not the test that called it.
    BookFiles files(fake_->files, "TEST");
    std::unique_ptr<OtherAccount> savings;
    ASSERT_TRUE(OtherAccount::Open(files, kSavings, &savings).ok());
    int record = 0;
    CheckEntry e = NewCheck111();
    e.set_ledger_account("1100");
    ASSERT_TRUE(savings->store().AddEntries({e}, &record).ok());
  }
  std::string File(const char* path) const { return fake_->files.Contents(path); }
  std::vector<UndoStep> History(const char* path) const {
    std::vector<UndoStep> steps;
    // Ok does not prove the history is whole: DecodeUndoHistory stops at a broken frame and still
    // returns Ok. Callers therefore check the number of steps as well.
    EXPECT_TRUE(ReadUndoHistory(fake_->files, path, &steps).ok());
    return steps;
  }

  std::unique_ptr<FakePlatform> fake_;
  FileSnapshot before_;
};

TEST_F(TransferTest, AWithdrawalHereAndADepositThereAsOneChange) {
  TransferSide from, to;
  Status s = Transfer(Request("home", "Savings", "100"), &from, &to);
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(from.account, "HOME");
  EXPECT_EQ(from.record, 20);  // over the stale record past the pointer
  EXPECT_EQ(from.made_code, "");
  EXPECT_EQ(to.account, "SAVINGS");
  // SAVINGS has its header in record 1 and two entries in records 2 and 3, so the deposit becomes
  // record 4.
  EXPECT_EQ(to.record, 4);
  EXPECT_EQ(to.made_code, "9900");

  const CheckEntry home = EntryOf(File(kCheck), 20), savings = EntryOf(File(kSavingsCheck), 4);
  // With no check number the outgoing side is a withdrawal, code W. Each side is posted to its own
  // account's transfer ledger account: 7000 in HOME, the newly made 9900 in SAVINGS.
  const TestEntry want_home = {"W ", "", "070487", "TO SAVINGS", 100.00, "7000", "TRANSFER"};
  const TestEntry want_savings = {"D ", "", "070487", "FROM HOME", 100.00, "9900", "TRANSFER"};
  EXPECT_EQ(Unlinked(home), Unlinked(want_home.Record()));
  EXPECT_EQ(Unlinked(savings), Unlinked(want_savings.Record()));
  EXPECT_EQ(EofOf(fake_->files, kCheckEofRecord).eof_pointer(), 20);
  EXPECT_EQ(EofOf(fake_->files, kSavingsCheckEof).eof_pointer(), 4);
  // SAVINGS got its transfer ledger account, which the income statement
  // passes over.
  const LedgerRecord made(std::string(RecordAt(File(kSavingsLedger), kLedgerRecordLength, 2)));
  EXPECT_EQ(made.code(), "9900");
  EXPECT_EQ(made.name(), Field("TRANSFERS", 20));
  EXPECT_EQ(made.class_code(), "IN");
  EXPECT_EQ(PlainAmount(made.total()), "100.00");
  // The ledger held only 1100, so the new account is record 2 and exactly one record was added.
  EXPECT_EQ(File(kSavingsLedger).size(), 2u * kLedgerRecordLength);

  EXPECT_EQ(Balance(File(kCheck)), "2655.00");
  // 500.00 brought forward plus 2.50 interest plus the 100.00 transferred.
  EXPECT_EQ(Balance(File(kSavingsCheck)), "602.50");
  // Both accounts as REBUILD's complete rebuild of each leaves them.
  const FileSnapshot now = Snapshot(fake_->files);
  // Snapshots are compared byte for byte, so this also covers the chain links that Unlinked left
  // out above.
  EXPECT_EQ(RebuiltCopyOf(now, "HOME"), now);
  EXPECT_EQ(RebuiltCopyOf(now, kSavings), now);

  // A link holds the key of the account's own entry, the other account's name and the key of the
  // entry there. The two files mirror each other.
  EXPECT_EQ(File(kHomeLinks),
            EncodeTransferLink({EntryKey({home}), "SAVINGS", EntryKey({savings})}));
  EXPECT_EQ(File(kSavingsLinks),
            EncodeTransferLink({EntryKey({savings}), "HOME", EntryKey({home})}));
  // One step, in both histories, each naming the other.
  for (auto [history, other] :
       {std::pair{"A:CHOME.UND", "A:CSAVINGS.UND"}, {"A:CSAVINGS.UND", "A:CHOME.UND"}}) {
    const std::vector<UndoStep> steps = History(history);
    ASSERT_EQ(steps.size(), 1u) << history;
    EXPECT_EQ(steps[0].what, "TRANSFER OF $100.00 FROM HOME TO SAVINGS") << history;
    // UndoLastChange follows also_in to remove the twin step from the other history. The copies
    // differ in this field alone, which is why SameChange clears it before comparing them.
    EXPECT_EQ(steps[0].also_in, std::vector<std::string>{other}) << history;
  }
}

TEST_F(TransferTest, ACheckWithANumberAndTheOtherWayRound) {
  TransferSide from, to;
  ASSERT_TRUE(Transfer(Request("SAVINGS", "HOME", "40.25", "2001"), &from, &to).ok());
  EXPECT_EQ(from.account, "SAVINGS");
  // A number makes the outgoing side a check, code C, with the number right-aligned in five
  // characters.
  const TestEntry check = {"C ", " 2001", "070487", "TO HOME", 40.25, "9900", "TRANSFER"};
  const TestEntry deposit = {"D ", "", "070487", "FROM SAVINGS", 40.25, "7000", "TRANSFER"};
  EXPECT_EQ(Unlinked(EntryOf(File(kSavingsCheck), 4)), Unlinked(check.Record()));
  EXPECT_EQ(Unlinked(EntryOf(File(kCheck), 20)), Unlinked(deposit.Record()));
  EXPECT_EQ(Balance(File(kCheck)), "2795.25");
  // 502.50 less 40.25; HOME rises by the same 40.25, from 2755.00 to 2795.25.
  EXPECT_EQ(Balance(File(kSavingsCheck)), "462.25");

  // A second one takes the ledger account the first made.
  TransferRequest again = Request("HOME", "SAVINGS", "5");
  again.description = "BACK AGAIN";
  ASSERT_TRUE(Transfer(again, &from, &to).ok());
  EXPECT_EQ(to.made_code, "");
  EXPECT_EQ(EntryOf(File(kSavingsCheck), 5).ledger_account(), "9900");
  EXPECT_EQ(EntryOf(File(kSavingsCheck), 5).description(), Field("BACK AGAIN", 30));
  EXPECT_EQ(File(kSavingsLedger).size(), 2u * kLedgerRecordLength);
  std::vector<TransferLink> links;
  ASSERT_TRUE(
      ReadTransferLinks(fake_->files, AccountBook("SAVINGS", {"A", "A", "A"}), &links).ok());
  // SAVINGS paid in the first transfer and received in the second; its file keeps a link for both.
  EXPECT_EQ(links.size(), 2u);
}

TEST_F(TransferTest, ARegisterWithoutEntriesGetsItsBalanceForwardFirst) {
  TestBook empty = SavingsBook();
  empty.entries.clear();
  Book(empty);
  TransferSide from, to;
  ASSERT_TRUE(Transfer(Request("HOME", "SAVINGS", "100"), &from, &to).ok());
  // Record 2 is taken by a zero balance forward bearing the transfer's date, which pushes the
  // deposit to record 3.
  EXPECT_EQ(to.record, 3);
  EXPECT_EQ(Unlinked(EntryOf(File(kSavingsCheck), 2)), Unlinked(ZeroBalanceForward("070487")));
  EXPECT_EQ(Balance(File(kSavingsCheck)), "100.00");
}

TEST_F(TransferTest, RefusalsChangeNothing) {
  TestBook new_savings = SavingsBook();
  // This flag makes SAVINGS an account the book lists but that is not initialized.
  new_savings.slot_flag = '0';
  struct Case {
    TestBook savings;
    TransferRequest request;
    std::string message;
  } cases[] = {
      {SavingsBook(), Request("HOME", "home", "1"),
       "A TRANSFER FROM HOME TO ITSELF IS NONE: NAME TWO ACCOUNTS OF THE BOOK."},
      {SavingsBook(), Request("HOME", "CASH", "1"),
       "THE BOOK HAS NO ACCOUNT CASH; ITS ACCOUNTS ARE HOME AND SAVINGS."},
      {SavingsBook(), Request("", "SAVINGS", "1"),
       "A TRANSFER NAMES THE ACCOUNT IT COMES FROM AND THE ONE IT GOES TO."},
      {SavingsBook(), Request("HOME", "SAVINGSX", "1"),
       "THE BOOK HAS NO ACCOUNT SAVINGSX; ITS ACCOUNTS ARE HOME AND SAVINGS."},
      {new_savings, Request("HOME", "SAVINGS", "1"),
       "THE ACCOUNT SAVINGS IS NOT INITIALIZED: ALLOCATE (checkbook allocate --account SAVINGS) "
       "INITIALIZES IT."},
      {SavingsBook(), Request("HOME", "SAVINGS", "1", "110"),
       "CHECK 110 IS ALREADY RECORD 19 OF HOME."},
  };
  for (const Case& c : cases) {
    // A fresh book for each case also renews before_, so the comparison below is with that case's
    // own files. It would show a ledger account, link or history step left behind by a refused
    // transfer.
    Book(c.savings);
    Status s = Transfer(c.request);
    EXPECT_TRUE(s.IsInvalidArgument()) << c.message;
    EXPECT_EQ(s.message(), c.message);
    EXPECT_EQ(Snapshot(fake_->files), before_) << c.message;
  }
}

TEST_F(TransferTest, UndoInEitherAccountTakesBothSidesBack) {
  for (const char* account : {"HOME", "SAVINGS"}) {
    Book(SavingsBook());
    ASSERT_TRUE(Transfer(Request("HOME", "SAVINGS", "100")).ok());
    std::string what;
    // Each history held only this step. WriteHistory deletes a history left without steps, so the
    // snapshot can match the one from before the transfer.
    Status s = Undo(account, &what);
    ASSERT_TRUE(s.ok()) << account << ": " << s.message();
    EXPECT_EQ(what, "TRANSFER OF $100.00 FROM HOME TO SAVINGS") << account;
    // Every file as it was, the links and the step gone from both histories.
    EXPECT_EQ(Snapshot(fake_->files), before_) << account;
  }
}

// SAVINGS changed after the transfer: taking the transfer back from HOME
// would take that change back too. Once it is taken back in SAVINGS, the
// transfer goes.
TEST_F(TransferTest, UndoWaitsForTheOtherAccountsLaterChange) {
  ASSERT_TRUE(Transfer(Request("HOME", "SAVINGS", "100")).ok());
  AddToSavings();
  const FileSnapshot added = Snapshot(fake_->files);
  // The step covers the files of both accounts, and its checksum for the SAVINGS register no
  // longer fits. A step that names another history is never mended by a rebuild, so it is refused.
  // All files are checked before the first is put back, hence nothing changes.
  Status s = Undo("HOME");
  EXPECT_TRUE(s.IsInvalidArgument()) << s.message();
  EXPECT_EQ(s.message(),
            "THE LAST CHANGE (TRANSFER OF $100.00 FROM HOME TO SAVINGS) CANNOT BE TAKEN BACK: "
            "A:CSAVINGS.TXT WAS WRITTEN SINCE.");
  EXPECT_EQ(Snapshot(fake_->files), added);
  std::string what;
  ASSERT_TRUE(Undo("SAVINGS", &what).ok());
  EXPECT_EQ(what, "ENTRIES ADDED");
  // Undoing the added entry brought the SAVINGS register back to the bytes the transfer left, so
  // the checksum fits again.
  ASSERT_TRUE(Undo("HOME", &what).ok());
  EXPECT_EQ(Snapshot(fake_->files), before_);
}

// A change of SAVINGS before the transfer is not taken back over it: the
// transfer is the newest step of SAVINGS's history too.
TEST_F(TransferTest, AnOlderChangeOfTheOtherAccountComesAfterTheTransfer) {
  AddToSavings();
  const FileSnapshot added = Snapshot(fake_->files);
  ASSERT_TRUE(Transfer(Request("HOME", "SAVINGS", "100")).ok());
  std::string what;
  ASSERT_TRUE(Undo("SAVINGS", &what).ok());
  EXPECT_EQ(what, "TRANSFER OF $100.00 FROM HOME TO SAVINGS");
  EXPECT_EQ(Snapshot(fake_->files), added);
  // Undoing from SAVINGS also removed HOME's copy, its only step, while the older step of SAVINGS
  // stays to be undone next.
  EXPECT_EQ(Undo("HOME").message(), "THERE IS NO CHANGE TO TAKE BACK.");
  ASSERT_TRUE(Undo("SAVINGS", &what).ok());
  EXPECT_EQ(what, "ENTRIES ADDED");
}

// A side is found by its bytes: an entry deleted before it moves it, and it
// is still the same side; a side changed on its own is no longer one.
TEST_F(TransferTest, TheOtherSideIsFoundByItsBytesNotItsRecord) {
  ASSERT_TRUE(Transfer(Request("HOME", "SAVINGS", "100")).ok());
  // Opens HOME anew on each call, so it sees changes written between calls. A null result means
  // the record has no other side.
  auto other_of = [&](int record) {
    BookFiles files(fake_->files, "TEST");
    std::unique_ptr<OtherAccount> home;
    EXPECT_TRUE(OtherAccount::Open(files, "HOME", &home).ok());
    std::unique_ptr<OtherSide> side;
    EXPECT_TRUE(
        FindOtherSide(files, Settings(), home->records(), EntryAt(home->records(), record), &side)
            .ok());
    return side;
  };
  std::unique_ptr<OtherSide> side = other_of(20);
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->account->book().account(), "SAVINGS");
  EXPECT_EQ(side->span.first, 4);
  // Record 19 is an ordinary entry, check 110, with no link.
  EXPECT_EQ(other_of(19), nullptr);

  StoreFor home(fake_->files);
  // Deleting record 3 moves the later entries down by one, so the transfer goes from record 20 to
  // 19. Its partner in SAVINGS stays at record 4.
  ASSERT_TRUE(home->DeleteEntry(3).ok());
  side = other_of(19);
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->span.first, 4);

  BookFiles files(fake_->files, "TEST");
  std::unique_ptr<OtherAccount> savings;
  ASSERT_TRUE(OtherAccount::Open(files, kSavings, &savings).ok());
  CheckEntry changed = savings->records().entry(4);
  // HOME's entry is untouched here; changing the bytes of the partner is enough to break the pair.
  changed.set_description("MY OWN");
  ASSERT_TRUE(savings->store().ChangeEntry(4, changed).ok());
  EXPECT_EQ(other_of(19), nullptr);
}

TEST(TransferLedgerTest, AnAccountNamedForTransfersOfClassInOrLnElse9900) {
  struct Case {
    std::vector<TestAccount> ledger;
    // Counted from 1, with 0 for none. The cases show that letter case and the singular do not
    // matter, but the whole name and the class must fit.
    int found;          // the record FindTransferLedger gives
    // Worked out whether or not an account was found. With 9900 and 9901 taken, whatever their
    // names, the next free code is 9902.
    const char* fresh;  // the code NewTransferCode gives
  } cases[] = {
      {{{"1000", "SALARY", "DP"}}, 0, "9900"},
      {{{"1000", "SALARY", "DP"}, {"7000", "TRANSFERS", "IN"}}, 2, "9900"},
      {{{"8000", "Transfer", "LN"}}, 1, "9900"},
      {{{"8000", "TRANSFERS", "EX"}, {"8100", "TRANSFER TO BOB", "IN"}}, 0, "9900"},
      {{{"9900", "SAVINGS BONDS", "EX"}, {"9901", "STAMPS", "EX"}}, 0, "9902"},
  };
  for (const Case& c : cases) {
    AccountRecords records;
    for (const TestAccount& a : c.ledger) records.ledger.push_back(a.Record());
    EXPECT_EQ(FindTransferLedger(records), c.found) << c.ledger.back().name;
    EXPECT_EQ(NewTransferCode(records), c.fresh) << c.ledger.back().name;
  }
  AccountRecords full;
  // Fills all 100 codes from 9900 to 9999; with none free the result is empty rather than a code
  // outside that range.
  for (int code = 9900; code <= 9999; ++code) {
    full.ledger.push_back(TestAccount{std::to_string(code), "X", "EX"}.Record());
  }
  EXPECT_EQ(NewTransferCode(full), "");
}

}  // namespace
}  // namespace checkbook
