// Each kind of change REGISTER makes, compared byte for byte with the same
// change made raw to a copy of the book and followed by REBUILD's complete
// rebuild (choice 5), as REBUILD itself runs it.
#include "book/store.h"

#include <gtest/gtest.h>

#include <functional>

#include "book/entry_rules.h"
#include "book/store_testing.h"
#include "foundation/fake_faults.h"

namespace checkbook {
namespace {

// The fake platform keeps drive A: under /data, so /data/CHOME.TXT is the file that faults and
// messages below call A:CHOME.TXT.
constexpr char kCheck[] = "/data/CHOME.TXT";
constexpr char kLedger[] = "/data/LHOME.TXT";
constexpr char kGroups[] = "/data/LHOME.GRP";
constexpr char kHelp[] = "/data/HELP.DAT";

// Record numbers count from 1, so record 1 begins at byte 0 and record n at (n - 1) * length. The
// file must reach that far: substr throws when the start lies past the end.
std::string RecordOf(const std::string& file, int length, int n) {
  return file.substr(static_cast<size_t>(n - 1) * length, static_cast<size_t>(length));
}

void PutRecord(std::string* file, int length, int n, const std::string& bytes) {
  size_t at = static_cast<size_t>(n - 1) * length;
  // A record past the end first grows the file, with zeros in any gap, because replace() cannot
  // start beyond the last byte. Record 21 put into a register of 20 records thus adds exactly one
  // record.
  if (file->size() < at + length) file->resize(at + length, '\0');
  // `bytes` must be a whole record: a shorter or longer string would shift every record after it.
  file->replace(at, static_cast<size_t>(length), bytes);
}

// Later records move up by one: with record 5 erased, the old record 6 is found as 5. The
// end-of-file pointer is not touched, so callers set it themselves with SetEof.
void EraseRecord(std::string* file, int length, int n) {
  file->erase(static_cast<size_t>(n - 1) * length, static_cast<size_t>(length));
}

// The EOF record of HELP.DAT record `record` with a new pointer, stamped with
// the book's current date as the catalogue's release stamps it.
void SetEof(FileSnapshot* files, int record, int pointer) {
  // The edit is made on an image of HELP.DAT, so it counts for nothing until the bytes are put
  // back in the snapshot at the end.
  HelpImage help((*files)[kHelp]);
  help.Edit<EofRecord>(record, [&](EofRecord* eof) {
    eof->set_eof_pointer(pointer);
    eof->set_mod_date(kBookToday);
  });
  (*files)[kHelp] = help.bytes();
}

int Eof(const FileSnapshot& files, int record) {
  return HelpImage(files.at(kHelp)).Get<EofRecord>(record).eof_pointer();
}

// A check to post to account 2000, which already has entries, so that adding it must extend an
// existing chain. Its chain link is left unset: the store and the rebuild each have to work it
// out.
CheckEntry NewCheck() {
  CheckEntry e;
  e.set_kind("C ");
  e.set_check_number("  111");
  e.set_date("070487");
  e.set_payee("CORNER MARKET");
  MbfBytes b;
  // EXPECT and not ASSERT, since a failed ASSERT returns without a value, which does not compile
  // in a function that returns an entry.
  EXPECT_TRUE(ParseAmount("45.67", false, &b).ok());
  SetAmountBytes(&e, b);
  e.set_ledger_account("2000");
  e.set_description("GROCERIES");
  e.set_reconcile_mark("  ");
  return e;
}

// Each test starts from a freshly written book in `fake_`, with `before_` holding its files as
// they were. Tests of a change compare the files with Expected(); tests of a refusal compare them
// with `before_` itself.
class StoreTest : public testing::Test {
 protected:
  StoreTest() {
    fake_.clock.set_today(kBookToday);
    WriteTestBook(fake_.platform);
    EXPECT_TRUE(ReadStartupSettings(fake_.files, ProgramId::kRegister, &settings_).ok());
    // Taken once the book is fully written and before any store exists, so it holds no history
    // file.
    before_ = Snapshot(fake_.files);
  }

  // The book before the change, changed raw by `change`, then rebuilt.
  FileSnapshot Expected(const std::function<void(FileSnapshot*)>& change) {
    FileSnapshot files = before_;
    change(&files);
    // The rebuild runs on a platform of its own, so Expected() neither reads nor disturbs the
    // files the store under test has written, and can be called before or after looking at them.
    FakePlatform other;
    for (const auto& [path, bytes] : files) other.files.SetContents(path, bytes);
    CompleteRebuild(other.platform);
    return Snapshot(other.files);
  }

  FakePlatform fake_;
  StartupSettings settings_;
  FileSnapshot before_;
};

TEST_F(StoreTest, AnEntryGoesAfterThePointerOverTheStaleRecord) {
  ASSERT_EQ(before_[kCheck].size(), 20u * kCheckRecordLength);  // 19 records and a stale one
  StoreFor store(fake_.files);
  int record = 0;
  ASSERT_TRUE(store->AddEntries({NewCheck()}, &record).ok());
  EXPECT_EQ(record, 20);
  // The store also writes the undo history, which a raw change followed by a rebuild never makes;
  // it is taken out before the two are compared.
  FileSnapshot after = WithoutHistory(Snapshot(fake_.files));
  EXPECT_EQ(after, Expected([](FileSnapshot* f) {
              // Put in without a chain link: the rebuild in Expected() supplies it, and the
              // store's own link must come out the same.
              PutRecord(&(*f)[kCheck], kCheckRecordLength, 20, NewCheck().bytes());
              SetEof(f, kCheckEofRecord, 20);
            }));
  EXPECT_EQ(Eof(after, kCheckEofRecord), 20);
  EXPECT_EQ(HelpImage(after[kHelp]).Get<EofRecord>(kCheckEofRecord).mod_date(), kBookToday);
  // The chain: record 20 now heads 2000's, linked to the CORNER MARKET before it.
  CheckEntry saved(RecordOf(after[kCheck], kCheckRecordLength, 20));
  EXPECT_EQ(saved.chain_link(), 17);
  EXPECT_EQ(LedgerRecord(RecordOf(after[kLedger], kLedgerRecordLength, 3)).ledger_pointer(), 20);
  EXPECT_FALSE(fake_.files.Has("/data/CIX.TXT"));
}

// The first entry covers the stale record 20 and the second lengthens the file to 21 records. The
// caller gets 20, the number of the first, while the pointer goes straight to 21.
TEST_F(StoreTest, TwoEntriesAtOnceMoveThePointerOnce) {
  StoreFor store(fake_.files);
  CheckEntry second = NewCheck();
  second.set_check_number("  112");
  int record = 0;
  ASSERT_TRUE(store->AddEntries({NewCheck(), second}, &record).ok());
  EXPECT_EQ(record, 20);
  EXPECT_EQ(WithoutHistory(Snapshot(fake_.files)), Expected([&](FileSnapshot* f) {
              PutRecord(&(*f)[kCheck], kCheckRecordLength, 20, NewCheck().bytes());
              PutRecord(&(*f)[kCheck], kCheckRecordLength, 21, second.bytes());
              SetEof(f, kCheckEofRecord, 21);
            }));
}

TEST_F(StoreTest, AChangedEntryIsRewrittenInPlace) {
  StoreFor store(fake_.files);
  // Record 11 is the 71.85 check to CORNER MARKET. Account 2000 is posted by records 5, 9, 10, 11
  // and 17, so once 11 leaves, 17 must link back to 10. Account 8000 had no entries and gets its
  // first.
  CheckEntry e(RecordOf(before_[kCheck], kCheckRecordLength, 11));
  e.set_ledger_account("8000");  // from GROCERIES to GIFTS: both chains change
  MbfBytes b;
  ASSERT_TRUE(ParseAmount("71.86", false, &b).ok());
  SetAmountBytes(&e, b);
  ASSERT_TRUE(store->ChangeEntry(11, e).ok());
  EXPECT_EQ(WithoutHistory(Snapshot(fake_.files)), Expected([&](FileSnapshot* f) {
              PutRecord(&(*f)[kCheck], kCheckRecordLength, 11, e.bytes());
              // The pointer stays at 19; SetEof is called for the date, since a change in place
              // stamps the catalogue too.
              SetEof(f, kCheckEofRecord, 19);
            }));
}

TEST_F(StoreTest, ADeletionRewritesTheRegisterWithoutTheEntry) {
  StoreFor store(fake_.files);
  ASSERT_TRUE(store->DeleteEntry(5).ok());
  FileSnapshot after = WithoutHistory(Snapshot(fake_.files));
  EXPECT_EQ(after, Expected([](FileSnapshot* f) {
              std::string& check = (*f)[kCheck];
              // The cut has to come before the erasure. Erasing record 5 from all 20 records would
              // leave 19 with the stale one last, and a resize to 19 would then keep it.
              check.resize(19u * kCheckRecordLength);  // what lies past the pointer goes too
              EraseRecord(&check, kCheckRecordLength, 5);
              SetEof(f, kCheckEofRecord, 18);
            }));
  // The register is rewritten aside under this name and renamed into place, so nothing may remain
  // of it afterwards.
  EXPECT_FALSE(fake_.files.Has("/data/CHOME.NEW"));
}

TEST_F(StoreTest, TheHeaderAndTheBalanceForwardStay) {
  StoreFor store(fake_.files);
  // Record 20 exists in the file as the stale record but lies past the pointer of 19, so it is
  // refused as 0 is, below the range.
  for (int record : {1, 2, 20, 0}) {
    Status s = store->DeleteEntry(record);
    EXPECT_TRUE(s.IsInvalidArgument()) << record;
  }
  EXPECT_EQ(store->DeleteEntry(2).message(), "RECORDS 1 AND 2 CANNOT BE DELETED.");
  EXPECT_EQ(WithoutHistory(Snapshot(fake_.files)), before_);
  // A refused record number leaves the store usable; `stopped` is for a catalogue that refused for
  // good.
  EXPECT_FALSE(store->stopped());
}

TEST_F(StoreTest, LedgerAccountsAddedChangedDeleted) {
  StoreFor store(fake_.files);
  LedgerRecord gas;
  gas.set_code("4100");
  gas.set_name("GASOLINE");
  gas.set_class_code("AU");
  int record = 0;
  ASSERT_TRUE(store->AddLedger(gas, &record).ok());
  // The test book has ten accounts, so the new one becomes record 11.
  EXPECT_EQ(record, 11);
  FileSnapshot added = Expected([&](FileSnapshot* f) {
    PutRecord(&(*f)[kLedger], kLedgerRecordLength, 11, gas.bytes());
    SetEof(f, kLedgerEofRecord, 11);
  });
  EXPECT_EQ(WithoutHistory(Snapshot(fake_.files)), added);

  // The three changes run on one store, one after another, so the starting point of Expected()
  // moves forward with them.
  before_ = added;
  // Record 3 is account 2000: ledger records stand in the order they were added, not in code
  // order. It is read from the rebuilt file so that its chain pointer and totals are current.
  LedgerRecord renamed(RecordOf(added[kLedger], kLedgerRecordLength, 3));
  renamed.set_name("FOOD AT HOME");
  renamed.set_class_code("HS");
  ASSERT_TRUE(store->ChangeLedger(3, renamed).ok());
  FileSnapshot changed = Expected([&](FileSnapshot* f) {
    PutRecord(&(*f)[kLedger], kLedgerRecordLength, 3, renamed.bytes());
    SetEof(f, kLedgerEofRecord, 11);
  });
  EXPECT_EQ(WithoutHistory(Snapshot(fake_.files)), changed);

  before_ = changed;
  ASSERT_TRUE(store->DeleteLedger(10).ok());  // GIFTS: no entry posts to it
  EXPECT_EQ(WithoutHistory(Snapshot(fake_.files)), Expected([&](FileSnapshot* f) {
              // GASOLINE moves from record 11 to 10. No resize is needed here as for the register,
              // because the ledger file has nothing past its pointer.
              EraseRecord(&(*f)[kLedger], kLedgerRecordLength, 10);
              SetEof(f, kLedgerEofRecord, 10);
            }));
}

TEST_F(StoreTest, LedgerRefusals) {
  StoreFor store(fake_.files);
  LedgerRecord twin;
  twin.set_code("2000");
  twin.set_name("SECOND GROCERIES");
  int record = 0;
  EXPECT_EQ(store->AddLedger(twin, &record).message(),
            "THE CODE 2000 IS TAKEN: TWO ACCOUNTS OF ONE CODE WOULD SHARE ONE CHAIN.");
  // Ledger record 3 is account 2000, and the five are register records 5, 9, 10, 11 and 17.
  EXPECT_EQ(store->DeleteLedger(3).message(),
            "LEDGER ACCOUNT 2000 HAS 5 ENTRIES: ONLY AN ACCOUNT WITHOUT ENTRIES CAN GO.");
  // Ledger record 5 is account 4000; its single entry is register record 18, the planned brakes of
  // kind "G ".
  EXPECT_EQ(store->DeleteLedger(5).message(),
            "LEDGER ACCOUNT 4000 HAS 1 ENTRY: ONLY AN ACCOUNT WITHOUT ENTRIES CAN GO.")
      << "a ghost posts to its account too";
  EXPECT_EQ(WithoutHistory(Snapshot(fake_.files)), before_);
}

TEST_F(StoreTest, GroupsKeepTheirOwnPointer) {
  StoreFor store(fake_.files);
  GroupRecord bank;
  bank.set_code("BK");
  bank.set_title("BANK");
  int record = 0;
  ASSERT_TRUE(store->AddGroup(bank, &record).ok());
  // Record 1 is the header and FD and HS are records 2 and 3, so the first new group is 4, and the
  // header's pointer with it.
  EXPECT_EQ(record, 4);
  std::string groups = fake_.files.Contents(kGroups);
  EXPECT_EQ(GroupHeader(RecordOf(groups, kGroupRecordLength, 1)).pointer(), 4);
  EXPECT_EQ(GroupHeader(RecordOf(groups, kGroupRecordLength, 1)).label(),
            GroupHeader::Fresh().label());
  EXPECT_EQ(RecordOf(groups, kGroupRecordLength, 4), bank.bytes());
  EXPECT_EQ(store->AddGroup(bank, &record).message(), "THE GROUP CODE BK IS TAKEN.");

  GroupRecord food(RecordOf(groups, kGroupRecordLength, 2));
  food.set_title("FOOD AND DRINK");
  // The group keeps its own code FD, which must not count as taken by itself. The next change
  // would give record 2 the code that record 4 holds, and that is refused.
  ASSERT_TRUE(store->ChangeGroup(2, food).ok());
  EXPECT_EQ(store->ChangeGroup(2, bank).message(), "THE GROUP CODE BK IS TAKEN.");
  ASSERT_TRUE(store->DeleteGroup(3).ok());
  groups = fake_.files.Contents(kGroups);
  // The header, FD and BK: with record 3 gone, BANK has moved from 4 to 3.
  ASSERT_EQ(groups.size(), 3u * kGroupRecordLength);
  EXPECT_EQ(GroupHeader(RecordOf(groups, kGroupRecordLength, 1)).pointer(), 3);
  EXPECT_EQ(RecordOf(groups, kGroupRecordLength, 2), food.bytes());
  EXPECT_EQ(RecordOf(groups, kGroupRecordLength, 3), bank.bytes());
  EXPECT_FALSE(fake_.files.Has("/data/LHOME.GNW"));
  // The check and ledger files are not touched by groups.
  FileSnapshot after = WithoutHistory(Snapshot(fake_.files));
  EXPECT_EQ(after[kCheck], before_[kCheck]);
  EXPECT_EQ(after[kLedger], before_[kLedger]);
}

TEST_F(StoreTest, AFullRegisterSaysSoAndSuggestsSplit) {
  // The stale record is dropped, then copies of record 4 fill the file up to record 32,767, the
  // highest number a 2-byte integer holds.
  std::string check = before_[kCheck].substr(0, 19u * kCheckRecordLength);
  while (check.size() < static_cast<size_t>(kMaxRecords) * kCheckRecordLength) {
    check += RecordOf(before_[kCheck], kCheckRecordLength, 4);
  }
  fake_.files.SetContents(kCheck, check);
  FileSnapshot files = WithoutHistory(Snapshot(fake_.files));
  // The pointer must say the file is full as well. HELP.DAT alone is written back, as it is the
  // one file SetEof alters in the snapshot.
  SetEof(&files, kCheckEofRecord, kMaxRecords);
  fake_.files.SetContents(kHelp, files[kHelp]);
  FileSnapshot full = WithoutHistory(Snapshot(fake_.files));
  StoreFor store(fake_.files);
  int record = 0;
  Status s = store->AddEntries({NewCheck()}, &record);
  EXPECT_EQ(s.message(), kRegisterFull);
  // The refusal leaves the caller's record number as it was.
  EXPECT_EQ(record, 0);
  EXPECT_EQ(WithoutHistory(Snapshot(fake_.files)), full);
}

TEST_F(StoreTest, AFullLedgerFileSaysSo) {
  std::string ledger = before_[kLedger];
  LedgerRecord filler(RecordOf(ledger, kLedgerRecordLength, 10));
  for (int code = 10000;
       ledger.size() < static_cast<size_t>(kMaxLedgerAccounts) * kLedgerRecordLength; ++code) {
    // The sum runs from 10000 to 19999 and substr(1) drops the leading 1, giving four digits with
    // their zeros: 10000 becomes "0000" and 10042 becomes "0042". Codes repeat after 10,000
    // accounts.
    filler.set_code(std::to_string(code % 10000 + 10000).substr(1));
    ledger += filler.bytes();
  }
  fake_.files.SetContents(kLedger, ledger);
  FileSnapshot files = WithoutHistory(Snapshot(fake_.files));
  SetEof(&files, kLedgerEofRecord, kMaxLedgerAccounts);
  fake_.files.SetContents(kHelp, files[kHelp]);
  FileSnapshot full = WithoutHistory(Snapshot(fake_.files));
  StoreFor store(fake_.files);
  LedgerRecord one;
  // A code with no digits matches none of the fillers, so the refusal can only be about the room
  // left and not about a code already taken.
  one.set_code("ZZZZ");
  int record = 0;
  EXPECT_EQ(store->AddLedger(one, &record).message(),
            "THE LEDGER FILE IS FULL (32,766 ACCOUNTS): DELETE UNUSED ONES.");
  EXPECT_EQ(WithoutHistory(Snapshot(fake_.files)), full);
}

TEST_F(StoreTest, APointerPastTheFileCountsAsItsEnd) {
  // As a kill between a deletion's rename and the pointer's move leaves it.
  FileSnapshot files = before_;
  files[kCheck].resize(18u * kCheckRecordLength);
  SetEof(&files, kCheckEofRecord, 19);
  // Written before StoreFor is made, because its constructor reads the startup settings from these
  // files.
  for (const auto& [path, bytes] : files) fake_.files.SetContents(path, bytes);
  StoreFor store(fake_.files);
  AccountRecords book;
  ASSERT_TRUE(store->Load(&book).ok());
  // The pointer says 19 but the file ends at 18, and the smaller of the two counts. Taking 19 at
  // its word would put the new entry at 20, with an empty record before it.
  EXPECT_EQ(book.last_record(), 18);
  int record = 0;
  ASSERT_TRUE(store->AddEntries({NewCheck()}, &record).ok());
  EXPECT_EQ(record, 19) << "no gap of zeros in the register";
  EXPECT_EQ(fake_.files.Contents(kCheck).size(), 19u * kCheckRecordLength);
}

TEST_F(StoreTest, AFailedWriteSavesNothing) {
  struct Case {
    const char* what;
    std::function<void(FaultyFiles&)> fault;
    std::function<Status(Store&)> change;
    // Only the start of the message is compared: it says whether a save or a deletion was given
    // up, and what follows depends on the step that failed.
    const char* message_start;
  } cases[] = {
      {"the entry's write", [](FaultyFiles& f) { f.FailWriteOfRecord("A:CHOME.TXT", 1); },
       [](Store& s) {
         int r = 0;
         return s.AddEntries({NewCheck()}, &r);
       },
       "NOTHING WAS SAVED: "},
      {"the change's write", [](FaultyFiles& f) { f.FailWriteOfRecord("A:CHOME.TXT", 1); },
       [](Store& s) { return s.ChangeEntry(3, NewCheck()); }, "NOTHING WAS SAVED: "},
      {"the rename of a deletion", [](FaultyFiles& f) { f.FailReplace(); },
       [](Store& s) { return s.DeleteEntry(5); }, "NOTHING WAS DELETED: "},
      {"the rewritten register's write",
       [](FaultyFiles& f) { f.FailWriteOfRecord("A:CHOME.NEW", 3); },
       [](Store& s) { return s.DeleteEntry(5); }, "NOTHING WAS DELETED: "},
      {"the new account's write", [](FaultyFiles& f) { f.FailWriteOfRecord("A:LHOME.TXT", 1); },
       [](Store& s) {
         LedgerRecord l;
         l.set_code("9000");
         int r = 0;
         return s.AddLedger(l, &r);
       },
       "NOTHING WAS SAVED: "},
      {"the group's write", [](FaultyFiles& f) { f.FailWriteOfRecord("A:LHOME.GRP", 1); },
       [](Store& s) {
         GroupRecord g;
         g.set_code("ZZ");
         int r = 0;
         return s.AddGroup(g, &r);
       },
       "NOTHING WAS SAVED: "},
  };
  for (const auto& c : cases) {
    // A new platform for each case, so that what one failure leaves behind cannot affect the next.
    FakePlatform fake;
    fake.clock.set_today(kBookToday);
    for (const auto& [path, bytes] : before_) fake.files.SetContents(path, bytes);
    FaultyFiles faulty(fake.files);
    c.fault(faulty);
    Platform p = fake.WithFiles(faulty);
    StoreFor store(p.files);
    Status s = c.change(store.store);
    EXPECT_EQ(s.message().rfind(c.message_start, 0), 0u) << c.what << ": " << s.message();
    // Read from the files beneath the faulty layer, and with the history left in: a change that
    // failed must not leave anything to undo either.
    FileSnapshot after = Snapshot(fake.files);
    // What lies past the pointer is no entry; everything the files hold is
    // as it was.
    after[kCheck].resize(19u * kCheckRecordLength);
    FileSnapshot expected = before_;
    expected[kCheck].resize(19u * kCheckRecordLength);
    EXPECT_EQ(after, expected) << c.what;
  }
}

TEST_F(StoreTest, AnEntryIsNotCountedUntilThePointerMoves) {
  // HELP.DAT cannot be written: the entry lies past the pointer, no part of
  // the register.
  FaultyFiles faulty(fake_.files);
  faulty.FailWriteOfRecord("HELP.DAT", 1);
  Platform p = fake_.WithFiles(faulty);
  StoreFor store(p.files);
  int record = 0;
  Status s = store->AddEntries({NewCheck()}, &record);
  EXPECT_EQ(s.message().rfind("NOTHING WAS SAVED: THE END-OF-FILE POINTER COULD NOT BE SET", 0), 0u)
      << s.message();
  AccountRecords book;
  // A second store over the same files without the fault, reading them as the next session would.
  StoreFor reader(fake_.files);
  ASSERT_TRUE(reader->Load(&book).ok());
  EXPECT_EQ(book.last_record(), 19);
  EXPECT_EQ(Eof(WithoutHistory(Snapshot(fake_.files)), kCheckEofRecord), 19);
}

TEST_F(StoreTest, MissingFilesAreNamed) {
  struct Case {
    const char* remove;
    const char* message;
  } cases[] = {
      {kCheck, "THE CHECK FILE A:CHOME.TXT IS MISSING."},
      {kGroups, "THE LEDGER GROUP FILE A:LHOME.GRP IS MISSING."},
      {kLedger, "THE LEDGER FILE A:LHOME.TXT IS MISSING."},
      {"/data/LHOME.NDX", "THE LEDGER INDEX A:LHOME.NDX IS MISSING."},
      {"/data/DHOME.NDX", "THE DEPOSIT INDEX A:DHOME.NDX IS MISSING."},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    for (const auto& [path, bytes] : before_) {
      // All files but one are copied. Leaving out the ledger file is an error here because the
      // pointer in HELP.DAT still says it has ten records.
      if (path != c.remove) fake.files.SetContents(path, bytes);
    }
    StoreFor store(fake.files);
    AccountRecords book;
    Status s = store->Load(&book);
    EXPECT_TRUE(s.IsNotFound()) << c.remove;
    EXPECT_EQ(s.message(), c.message);
  }
}

TEST_F(StoreTest, ANewAccountHasNoLedgerFileYet) {
  FakePlatform fake;
  fake.clock.set_today(kBookToday);
  FileSnapshot files = before_;
  files.erase(kLedger);
  // The zero pointer is what makes the missing file acceptable: with records promised there, Load
  // would report it as missing.
  SetEof(&files, kLedgerEofRecord, 0);
  for (const auto& [path, bytes] : files) fake.files.SetContents(path, bytes);
  StoreFor store(fake.files);
  AccountRecords book;
  ASSERT_TRUE(store->Load(&book).ok());
  EXPECT_TRUE(book.ledger.empty());
  LedgerRecord l;
  l.set_code("1000");
  l.set_name("SALARY");
  l.set_class_code("DP");
  int record = 0;
  ASSERT_TRUE(store->AddLedger(l, &record).ok());
  EXPECT_EQ(record, 1);
  // Only the beginning is compared, since the rebuild sets the account's chain and totals from the
  // register, where records 3, 8, 12 and 15 post to 1000.
  EXPECT_EQ(fake.files.Contents(kLedger).substr(0, 24), l.bytes().substr(0, 24));
}

TEST_F(StoreTest, ACatalogueWithoutTheAccountIsFatal) {
  FileSnapshot files = before_;
  HelpImage help(files[kHelp]);
  // The record stays in its place and only its name differs, so the lookup of CHOME finds nothing.
  help.Edit<EofRecord>(kCheckEofRecord, [](EofRecord* eof) { eof->set_name("CELSE"); });
  files[kHelp] = help.bytes();
  for (const auto& [path, bytes] : files) fake_.files.SetContents(path, bytes);
  StoreFor store(fake_.files);
  AccountRecords book;
  EXPECT_FALSE(store->Load(&book).ok());
  EXPECT_TRUE(store->stopped());
  EXPECT_EQ(store->stop_lines(),
            (std::vector<std::string>{"CHOME was not found!",
                                      "There is something seriously wrong. Abort!"}));
}

// What the caller read is compared under the book's lock: an entry another
// session changed or moved meanwhile is not written over.
TEST_F(StoreTest, AnEntryChangedMeanwhileIsNotWrittenOver) {
  StoreFor store(fake_.files);
  AccountRecords read;
  ASSERT_TRUE(store->Load(&read).ok());
  const CheckEntry was = read.entry(11);
  ASSERT_TRUE(store->DeleteEntry(10).ok());  // record 11 moves up to 10
  // Taken after the deletion and with the history in it, so the comparison below also shows that
  // the refused changes added nothing to undo.
  const FileSnapshot now = Snapshot(fake_.files);
  // Record 11 now holds the SMITH & SONS deposit, which was 12, and without `was` that entry would
  // be overwritten.
  Status s = store->ChangeEntry(11, NewCheck(), &was);
  EXPECT_EQ(s.message(), "NOTHING WAS SAVED: ANOTHER SESSION CHANGED RECORD 11 MEANWHILE.");
  s = store->DeleteEntry(11, &was);
  EXPECT_EQ(s.message(), "NOTHING WAS DELETED: ANOTHER SESSION CHANGED RECORD 11 MEANWHILE.");
  EXPECT_EQ(Snapshot(fake_.files), now);
  // The entry matches `was` although its chain link has changed: it pointed to record 10, now
  // deleted, and points to 9 since. The comparison leaves the link aside for this reason.
  EXPECT_TRUE(store->ChangeEntry(10, NewCheck(), &was).ok()) << "the entry where it is now";
}

}  // namespace
}  // namespace checkbook
