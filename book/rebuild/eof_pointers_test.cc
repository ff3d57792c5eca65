/*
 * Runs the reset of the two end-of-file pointers against a fake book and compares what the
 * catalogue then holds with the record counts of the check and ledger files. Each test sets up
 * files and catalogue records, starts a session, runs the reset, then reads the pointers and the
 * screen back from the book. The old pointers the tests set differ from the counts, so a pointer
 * left alone can be told from one stored. Tests with a table build a new book for each case, so no
 * pointer or screen text carries over.
 */
#include "book/rebuild/eof_pointers.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "book/rebuild/rebuild_testing.h"
#include "foundation/fake_faults.h"
#include "foundation/help_image_testing.h"

namespace checkbook::rebuild {
namespace {

class ResetEofPointersTest : public testing::Test {
 protected:
  // The session lives only for this call, so the tests look at the book after it has ended. A bad
  // status alone does not tell a failure that goes on from one that ends the program, so the flow
  // is kept in ended_ for the test to read.
  Status Reset(Platform& p) {
    SessionFor session(p);
    Outcome o = ResetEofPointers(*session);
    ended_ = o.flow() == Flow::kStop;
    Status s = o.status();
    return s;
  }
  Status Reset() { return Reset(book_.fake.platform); }
  // The EOF record `n` as it was, with the new pointer and today's date.
  std::string Expected(const std::string& before, int pointer) {
    // Starts from the old bytes and sets just two fields, so a reset that touched another byte of
    // the record fails the comparison.
    EofRecord r(before);
    r.set_eof_pointer(pointer);
    r.set_mod_date(kToday);
    return r.bytes();
  }

  RebuildBook book_;
  bool ended_ = false;
};

TEST_F(ResetEofPointersTest, StoresTheRecordCountsAndTheDate) {
  book_.fake.files.SetContents("CHOME.TXT", std::string(120 * kCheckRecordLength, 'c'));
  book_.fake.files.SetContents("LHOME.TXT", std::string(7 * kLedgerRecordLength, 'l'));
  // One old pointer is below its count and the other above it: 5 must become 120 and 900 must
  // become 7, so the reset has to go down as well as up.
  book_.SetEof(kCheckEofRecord, 5);
  book_.SetEof(kLedgerEofRecord, 900);
  // Taken after the old pointers are set and before the reset. The two expected records are put
  // into this same image, so the comparison covers the whole of HELP.DAT.
  HelpImage help = HelpImage::Of(book_.fake.files);
  const std::string check_before = help.Record(kCheckEofRecord);
  const std::string ledger_before = help.Record(kLedgerEofRecord);
  ASSERT_TRUE(Reset().ok());
  help.Put(kCheckEofRecord, Expected(check_before, 120));
  help.Put(kLedgerEofRecord, Expected(ledger_before, 7));
  EXPECT_EQ(book_.Contents("HELP.DAT"), help.bytes()) << "only the pointers and dates";
  EXPECT_EQ(EofRecord(book_.HelpRecord(kCheckEofRecord)).free_pointer(), 7);
  EXPECT_TRUE(MatchesGolden(book_.AllScreens(), "choice6_screens.txt"));
}

TEST_F(ResetEofPointersTest, Counts) {
  // A check record is 85 bytes long: 3 * 85 + 40 = 295 bytes hold three whole records, the 40
  // bytes over are dropped, and 3 is stored. The last row sits exactly on the limit and must still
  // be accepted.
  struct Case {
    const char* name;
    bool file;
    size_t bytes;  // of the check file
    int stored;
  } cases[] = {
      {"no file: not made", false, 0, 0},
      {"an empty file", true, 0, 0},
      {"a partial record does not count", true, 3 * 85 + 40, 3},
      {"as many records as a pointer can name", true, 32767u * 85, 32767},
  };
  for (const Case& c : cases) {
    RebuildBook book;
    if (c.file) book.fake.files.SetContents("CHOME.TXT", std::string(c.bytes, 'c'));
    SessionFor session(book.fake.platform);
    ASSERT_TRUE(ResetEofPointers(*session).ok()) << c.name;
    EXPECT_EQ(book.Eof(kCheckEofRecord), c.stored) << c.name;
    // No case makes a ledger file, so its count is 0 and the call must succeed without creating
    // it.
    EXPECT_EQ(book.Eof(kLedgerEofRecord), 0) << c.name;
    EXPECT_EQ(book.fake.files.Has("CHOME.TXT"), c.file) << c.name;
    EXPECT_FALSE(book.fake.files.Has("LHOME.TXT")) << c.name;
    EXPECT_EQ(EofRecord(book.HelpRecord(kCheckEofRecord)).mod_date(), kToday) << c.name;
  }
}

// What a failed HELP.DAT write is said to have left is what it left: a
// write that failed may have reached the disk in part or whole (a torn
// write stores the new pointer and still fails), so only a pointer whose
// write never began is said to be unchanged.
TEST_F(ResetEofPointersTest, FailedCatalogueWritesAreSaid) {
  struct Case {
    const char* what;
    std::function<void(FaultyFiles&)> fault;
    // The pointers expected afterwards. The check pointer starts at 3 and its file holds 2
    // records, so 3 means the old value stayed and 2 that the new one was written. The ledger file
    // holds 1 record, so a ledger pointer of 0 means its new value was not stored.
    int check, ledger;
    const char* said;
  } cases[] = {
      {"HELP.DAT cannot be opened for writing",
       [](FaultyFiles& f) { f.FailOpenForWriting("HELP.DAT"); }, 3, 0,
       "opening HELP.DAT: permission denied\nNo end-of-file pointer was changed.\n"},
      {"the first write fails", [](FaultyFiles& f) { f.FailWriteOfRecord("HELP.DAT", 1); }, 3, 0,
       "writing HELP.DAT: the disk is full\n"
       "The end-of-file pointer of A:CHOME.TXT may have been written.\n"
       "The end-of-file pointer of A:LHOME.TXT was not changed.\n"
       "Choose 6 again once the fault is mended.\n"},
      {"the first write is torn", [](FaultyFiles& f) { f.TearWriteOfRecord("HELP.DAT", 1); }, 2, 0,
       "writing HELP.DAT: the disk is full\n"
       "The end-of-file pointer of A:CHOME.TXT may have been written.\n"},
      {"the first flush fails", [](FaultyFiles& f) { f.FailFlush("HELP.DAT"); }, 2, 0,
       "writing HELP.DAT to disk: I/O error\n"
       "The end-of-file pointer of A:CHOME.TXT may have been written.\n"},
      {"the second write fails", [](FaultyFiles& f) { f.FailWriteOfRecord("HELP.DAT", 2); }, 2, 0,
       "writing HELP.DAT: the disk is full\n"
       "The end-of-file pointer of A:CHOME.TXT is reset.\n"
       "The end-of-file pointer of A:LHOME.TXT may have been written.\n"
       "Choose 6 again once the fault is mended.\n"},
  };
  for (const Case& c : cases) {
    RebuildBook book;
    book.fake.files.SetContents("CHOME.TXT", std::string(2 * kCheckRecordLength, 'c'));
    book.fake.files.SetContents("LHOME.TXT", std::string(kLedgerRecordLength, 'l'));
    book.SetEof(kCheckEofRecord, 3);
    FaultyFiles files(book.fake.files);
    // The session works through the faulty files while the checks below ask the book itself, so
    // they compare the messages with what was really written.
    Platform p = book.fake.WithFiles(files);
    SessionFor session(p);
    c.fault(files);  // after the start-up has read HELP.DAT
    Outcome o = ResetEofPointers(*session);
    EXPECT_FALSE(o.ok()) << c.what;
    // A failed write leaves the program running, which is what lets the user choose 6 again.
    EXPECT_FALSE(o.flow() == Flow::kStop) << c.what;
    EXPECT_EQ(book.Eof(kCheckEofRecord), c.check) << c.what;
    EXPECT_EQ(book.Eof(kLedgerEofRecord), c.ledger) << c.what;
    EXPECT_NE(book.Screen().find(c.said), std::string::npos) << c.what << "\n" << book.Screen();
    EXPECT_EQ(book.Screen().find("END OF FILES RESET"), std::string::npos) << c.what;
  }
}

// A file of more records than a pointer can name is said, and its pointer is
// left as it was: storing 32767 would hide the records past it.
TEST_F(ResetEofPointersTest, MoreRecordsThanAPointerCanNameAreRefused) {
  struct Case {
    const char* file;
    // The old pointers are 5 and 9. The check file is dealt with first, so when it is too long
    // neither pointer moves, although the ledger file has a countable 3 records. When the ledger
    // file is too long, the check pointer has already become 2 and stays so.
    int check, ledger;
    const char* said;
  } cases[] = {
      {"CHOME.TXT", 5, 9,
       "A:CHOME.TXT holds 32770 records; an end-of-file pointer names at most 32767.\n"
       "No end-of-file pointer was changed.\n"},
      {"LHOME.TXT", 2, 9,
       "A:LHOME.TXT holds 32770 records; an end-of-file pointer names at most 32767.\n"
       "The end-of-file pointer of A:CHOME.TXT is reset.\n"
       "The end-of-file pointer of A:LHOME.TXT was not changed.\n"},
  };
  for (const Case& c : cases) {
    RebuildBook book;
    book.fake.files.SetContents("CHOME.TXT", std::string(2 * kCheckRecordLength, 'c'));
    book.fake.files.SetContents("LHOME.TXT", std::string(3 * kLedgerRecordLength, 'l'));
    const int length =
        std::string(c.file) == "CHOME.TXT" ? kCheckRecordLength : kLedgerRecordLength;
    // Replaces one of the two short files just set; 32770 records is three past the limit.
    book.fake.files.SetContents(c.file, std::string(32770u * static_cast<size_t>(length), 'x'));
    book.SetEof(kCheckEofRecord, 5);
    book.SetEof(kLedgerEofRecord, 9);
    SessionFor session(book.fake.platform);
    Outcome o = ResetEofPointers(*session);
    EXPECT_TRUE(o.status().IsInvalidArgument()) << c.file;
    EXPECT_FALSE(o.flow() == Flow::kStop) << c.file;
    EXPECT_EQ(book.Eof(kCheckEofRecord), c.check) << c.file;
    EXPECT_EQ(book.Eof(kLedgerEofRecord), c.ledger) << c.file;
    EXPECT_NE(book.Screen().find(c.said), std::string::npos) << c.file << "\n" << book.Screen();
  }
}

// Account HOMEX added before HOME: its EOF records come first in the range,
// and their names begin with HOME's catalogue names.
TEST_F(ResetEofPointersTest, HomeKeepsToItsOwnRecordsWhenHomexComesFirst) {
  // HOME's two records move to the places after the ledger record, leaving their old places to
  // HOMEX.
  constexpr int kHomeCheck = kLedgerEofRecord + 1, kHomeLedger = kLedgerEofRecord + 2;
  for (auto [from, to, name] : {std::tuple{kCheckEofRecord, kHomeCheck, "CHOMEX"},
                                {kLedgerEofRecord, kHomeLedger, "LHOMEX"}}) {
    // HOME's record has to be copied before its old place is overwritten below.
    book_.SetHelpRecord(to, book_.HelpRecord(from));
    EofRecord homex(book_.HelpRecord(from));
    homex.set_name(name);
    // CHOMEX begins with CHOME, so a match on the beginning of the name would stop at this record
    // and replace 44 or 33 with HOME's count of 12 or 5.
    homex.set_eof_pointer(from == kCheckEofRecord ? 44 : 33);
    book_.SetHelpRecord(from, homex.bytes());
  }
  book_.fake.files.SetContents("CHOME.TXT", std::string(12 * kCheckRecordLength, 'c'));
  book_.fake.files.SetContents("LHOME.TXT", std::string(5 * kLedgerRecordLength, 'l'));
  HelpImage help = HelpImage::Of(book_.fake.files);
  const std::string home_check = help.Record(kHomeCheck), home_ledger = help.Record(kHomeLedger);
  ASSERT_TRUE(Reset().ok());
  help.Put(kHomeCheck, Expected(home_check, 12));
  help.Put(kHomeLedger, Expected(home_ledger, 5));
  EXPECT_EQ(book_.Contents("HELP.DAT"), help.bytes()) << "HOMEX's records as they were";
}

TEST_F(ResetEofPointersTest, MissingLedgerRecordEndsTheProgramAfterTheCheckFile) {
  book_.fake.files.SetContents("CHOME.TXT", std::string(4 * kCheckRecordLength, 'c'));
  EofRecord eof(book_.HelpRecord(kLedgerEofRecord));
  // With this name the catalogue no longer has an entry for LHOME, while the check file's entry is
  // still there.
  eof.set_name("XHOME");
  book_.SetHelpRecord(kLedgerEofRecord, eof.bytes());
  EXPECT_FALSE(Reset().ok());
  EXPECT_TRUE(ended_);
  // The check pointer was stored before the ledger record was looked for, and it is not taken
  // back: 4 records give 4.
  EXPECT_EQ(book_.Eof(kCheckEofRecord), 4);
  EXPECT_NE(
      book_.Screen().find("LHOME was not found!\nThere is something seriously wrong. Abort!\n"),
      std::string::npos)
      << book_.Screen();
}

}  // namespace
}  // namespace checkbook::rebuild
