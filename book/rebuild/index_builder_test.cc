/*
 * Runs the check-file and ledger-file index rebuilds against a fake platform and compares what
 * they leave behind: index files, work files, screens and the files that must not change. The
 * fixture holds one book with a mixed register and empty indices; tests that need other contents
 * make a book of their own, open a session on its platform and hand that to the builder. Expected
 * indices are spelled out as record 1, a label and the number of the last record in use, followed
 * by the entries, so that number is one more than their count. Failures come from wrapping the
 * book's files in a class that refuses a chosen write or delete.
 */
#include "book/rebuild/index_builder.h"

#include <gtest/gtest.h>

#include "book/rebuild/rebuild_testing.h"
#include "foundation/bytes_testing.h"
#include "foundation/fake_faults.h"
#include "foundation/int16.h"

namespace checkbook::rebuild {
namespace {

// An index or work record: the key field and a record number.
std::string Rec(const std::string& key, int record) { return key + Int16Bytes(record); }

// A label is as wide as the key of its index, so that label and two-byte pointer fill record 1
// exactly: 5 + 2 = 7 bytes here, 4 + 2 = 6 for the ledger, 7 + 2 = 9 for the deposits. A label of
// another width would shift the entries behind it.
const char kCheckLabel[] = "LOF=>";
const char kLedgerLabel[] = "LOF=";
const char kDepositLabel[] = "LOF==>%";

// The register of the fixture: every kind, a repeated phone number, an
// unknown kind, two entries with one check number, dates across a year end.
const std::vector<Entry> kRegister = {
    {"D ", "     ", "010187", 500, "BAL "},  // 2: balance forward
    {"C ", "  101", "010287", 40, "FOOD"},   // 3
    {"P ", "  555", "010387", 10, "PHON"},   // 4
    {"C ", "   99", "010487", 25, "FOOD"},   // 5
    {"G ", "  200", "010587", 70, "AUTO"},   // 6
    {"P ", "  555", "010687", 12, "PHON"},   // 7: same number as 4, not indexed
    {"W ", "     ", "123186", 30, "CASH"},   // 8
    {"X ", "  300", "010787", 5, "MISC"},    // 9: no index takes it
    {"S ", "     ", "010287", 8, "FEES"},    // 10
    {"P ", "  556", "010787", 1, "PHON"},    // 11
    {"C ", "  101", "010887", 2, "FOOD"},    // 12
};

// The builds go through the helpers below, which open a session for one call and keep the flow of
// its outcome in ended_. A test that wants two builds in one session has to open the session
// itself.
class IndexBuilderTest : public testing::Test {
 protected:
  IndexBuilderTest() {
    book_.SetCheckFile(kRegister);
    // As initialization leaves them.
    for (auto [name, label] : {std::pair{"CHOME.NDX", kCheckLabel},
                               {"GHOME.NDX", kCheckLabel},
                               {"PHOME.NDX", kCheckLabel},
                               {"DHOME.NDX", kDepositLabel},
                               {"LHOME.NDX", kLedgerLabel}}) {
      // Pointer 1 names record 1 itself as the last one in use, which is how an index without
      // entries looks.
      book_.fake.files.SetContents(name, label + Int16Bytes(1));
    }
  }

  // Takes the platform as an argument so that a test can pass one whose files fail; the overload
  // without arguments uses the book's own.
  Status BuildChecks(Platform& p) {
    SessionFor session(p);
    Outcome o = BuildCheckIndices(*session);
    // The status alone cannot tell a failure that ends the program from one that returns to the
    // menu, so the flow is kept beside it.
    ended_ = o.flow() == Flow::kStop;
    Status s = o.status();
    return s;
  }
  Status BuildChecks() { return BuildChecks(book_.fake.platform); }
  Status BuildLedger(Platform& p) {
    SessionFor session(p);
    Outcome o = BuildLedgerIndex(*session);
    ended_ = o.flow() == Flow::kStop;
    Status s = o.status();
    return s;
  }
  Status BuildLedger() { return BuildLedger(book_.fake.platform); }
  std::string File(const std::string& name) { return book_.Contents(name); }
  bool Has(const std::string& name) { return book_.fake.files.Has(name); }

  RebuildBook book_;
  // Whether the last build through a helper asked the program to stop; overwritten by each such
  // build.
  bool ended_ = false;
};

// The check keys reach the sort as 101 (record 3), 99 (5), 101 (12). With three keys the one
// working gap is 1: 99 passes the first 101, then the second 101 passes the first because an equal
// key is no barrier, and stops at 99. That gives records 5, 12, 3.
TEST_F(IndexBuilderTest, EveryCheckFileIndexByteForByte) {
  const std::string check = book_.Contents("CHOME.TXT");
  const std::string help = book_.Contents("HELP.DAT");
  ASSERT_TRUE(BuildChecks().ok());
  // Both entries numbered 101 are exchanged on their way; the later one
  // comes out first.
  EXPECT_EQ(File("CHOME.NDX"),
            kCheckLabel + Int16Bytes(4) + Rec("   99", 5) + Rec("  101", 12) + Rec("  101", 3));
  EXPECT_EQ(File("GHOME.NDX"), kCheckLabel + Int16Bytes(2) + Rec("  200", 6));
  EXPECT_EQ(File("PHOME.NDX"), kCheckLabel + Int16Bytes(3) + Rec("  555", 4) + Rec("  556", 11));
  // Deposit keys are the date turned to year, month, day, with the kind letter behind it: 123186
  // with W becomes 861231W. Turned so, the entry of December 1986 sorts before those of January
  // 1987, though it stands later in the register.
  EXPECT_EQ(File("DHOME.NDX"), kDepositLabel + Int16Bytes(4) + Rec("861231W", 8) +
                                   Rec("870101D", 2) + Rec("870102S", 10));
  for (const char* work : {"CIX.TXT", "GIX.TXT", "PIX.TXT", "DIX.TXT"}) {
    EXPECT_FALSE(Has(work)) << work;
  }
  EXPECT_EQ(book_.Contents("CHOME.TXT"), check);
  EXPECT_EQ(book_.Contents("HELP.DAT"), help) << "an unchanged unit writes no catalogue";
  EXPECT_TRUE(MatchesGolden(book_.AllScreens(), "choice1_screens.txt"));
}

// Pins the order of opening and of deleting as well as the names. The four work files are opened
// together for the one scan, but each is deleted when its own index is done, so the removals
// follow the order of rebuilding: ghost, check, phone, deposit.
TEST_F(IndexBuilderTest, RegistersWhereTheIndicesAre) {
  // The list also holds what the fixture created, so its length before the build marks where the
  // build's own files begin.
  std::vector<std::string> before = book_.fake.files.created();
  ASSERT_TRUE(BuildChecks().ok());
  std::vector<std::string> created(
      book_.fake.files.created().begin() + static_cast<long>(before.size()),
      book_.fake.files.created().end());
  // The work files on the default drive, in the order they were always
  // opened; nothing else new.
  EXPECT_EQ(created, (std::vector<std::string>{"/data/DIX.TXT", "/data/CIX.TXT", "/data/PIX.TXT",
                                               "/data/GIX.TXT"}));
  std::vector<std::string> removed = book_.fake.files.removed();
  EXPECT_EQ(removed, (std::vector<std::string>{"/data/GIX.TXT", "/data/CIX.TXT", "/data/PIX.TXT",
                                               "/data/DIX.TXT"}));
}

// The scan's counter as the bytes show it: every entry once, and once more
// after each one that went into a work file; written with the HELP file's own
// clear-screen and backspace codes.
TEST_F(IndexBuilderTest, ScanShowsEveryEntryAndEachIndexedOneAgain) {
  // A separate book, because the codes in its HELP file must be replaced before the session is
  // opened.
  RebuildBook book;
  CodesRecord codes(book.HelpRecord(kCodesRecord));
  codes.set_clear_code("\f");
  codes.set_backspace('\x1d');
  book.SetHelpRecord(kCodesRecord, codes.bytes());
  book.SetCheckFile({{"C ", "  101", "010187", 1, "A"},    // 2
                     {"X ", "  300", "010187", 1, "A"},    // 3: no index takes it
                     {"P ", "  555", "010187", 1, "A"},    // 4
                     {"P ", "  555", "010187", 1, "A"},    // 5: the same phone number
                     {"W ", "     ", "010187", 1, "A"}});  // 6
  SessionFor session(book.fake.platform);
  ASSERT_TRUE(BuildCheckIndices(*session).ok());
  // The first number is the record being read; the second, fourth and fifth count the check, phone
  // and deposit entries so far. Record 2 shows twice, before and after it is counted, while record
  // 3 and the repeated phone number of record 5 show once. Hence eight displays for five entries.
  std::string expected = "\r\n\f";
  for (const char* counts :
       {"    2     0    0    0    0", "    2     1    0    0    0", "    3     1    0    0    0",
        "    4     1    0    0    0", "    4     1    0    1    0", "    5     1    0    1    0",
        "    6     1    0    1    0", "    6     1    0    1    1"}) {
    // One display is 26 characters wide, 5 + 6 + 5 + 5 + 5, so 26 backspaces return to its start
    // and the next overprints it.
    expected += std::string(26, '\x1d') + counts;
  }
  expected += "\r\n\fCHECK, GHOST, PHONE & DEPOSIT INDEX FILES CREATED\r\n";
  // Only the beginning is compared, since the sorting and copying that follow may write more to
  // the console.
  EXPECT_EQ(book.fake.console.output().substr(0, expected.size()), expected);
}

// A phone number is left out when it equals that of the phone entry before it, whatever other
// kinds stand between. It is not looked up among all earlier ones: 100, 101, 100 yields three
// entries, and the sort then puts the later 100 (record 4) before the earlier one (record 2).
TEST_F(IndexBuilderTest, KindsAndPhoneRuns) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::string check, ghost, phone, deposit;  // entries of each index
  } cases[] = {
      {"only deposits",
       {{"D ", "  100", "020387", 1, "A"}, {"D ", "  101", "010387", 1, "A"}},
       "",
       "",
       "",
       Rec("870103D", 3) + Rec("870203D", 2)},
      {"a phone run broken only by another kind",
       {{"P ", "  100", "010187", 1, "A"},
        {"C ", "  100", "010187", 1, "A"},
        {"P ", "  100", "010187", 1, "A"}},
       Rec("  100", 3),
       "",
       Rec("  100", 2),
       ""},
      {"phone numbers that come back after another",
       {{"P ", "  100", "010187", 1, "A"},
        {"P ", "  101", "010187", 1, "A"},
        {"P ", "  100", "010187", 1, "A"}},
       "",
       "",
       Rec("  100", 4) + Rec("  100", 2) + Rec("  101", 3),
       ""},
      {"a blank phone number is indexed the first time",
       {{"P ", "", "010187", 1, "A"}, {"P ", "", "010187", 1, "A"}},
       "",
       "",
       Rec("     ", 2),
       ""},
      {"lower-case and unknown letters go nowhere",
       {{"c ", "  100", "010187", 1, "A"}, {"Z ", "  100", "010187", 1, "A"}},
       "",
       "",
       "",
       ""},
      {"W and S entries of one day keep their letters",
       {{"S ", "", "123186", 1, "A"}, {"W ", "", "123186", 1, "A"}},
       "",
       "",
       "",
       Rec("861231W", 3) + Rec("861231S", 2)},
  };
  // In the last case byte order would put S before W, yet W is expected first. That is the order
  // the key sort gives two equal keys, so the letter must be carried into the index without taking
  // part in the comparison; the date alone decides.
  for (const Case& c : cases) {
    RebuildBook book;
    book.SetCheckFile(c.entries);
    SessionFor session(book.fake.platform);
    ASSERT_TRUE(BuildCheckIndices(*session).ok()) << c.name;
    auto expect = [&](const char* file, const std::string& label, const std::string& entries) {
      // Deposit entries are 9 bytes long, a 7-byte key and the record number; those of the other
      // three are 7. The first letter of the file name tells which applies, and an empty string
      // gives n = 0 and so pointer 1.
      int n = static_cast<int>(entries.size()) / (file[0] == 'D' ? 9 : 7);
      EXPECT_EQ(book.Contents(file), label + Int16Bytes(n + 1) + entries) << c.name << " " << file;
    };
    expect("CHOME.NDX", kCheckLabel, c.check);
    expect("GHOME.NDX", kCheckLabel, c.ghost);
    expect("PHOME.NDX", kCheckLabel, c.phone);
    expect("DHOME.NDX", kDepositLabel, c.deposit);
  }
}

// The index shrinks from ten entries to seven, so that records are left over behind the new end.
TEST_F(IndexBuilderTest, StaleEntriesPastThePointerStayAndRecordOneKeepsItsLabel) {
  std::string stale;
  for (int k = 0; k < 10; ++k) stale += Rec("ZZZZZ", 100 + k);
  // A label unlike the usual one, so that a build writing a fresh record 1 instead of changing its
  // pointer would be noticed.
  book_.fake.files.SetContents("CHOME.NDX", "MINE!" + Int16Bytes(11) + stale);
  // The numbers are distinct and already ascending, so the sort leaves them in file order and
  // entry k must point to record k + 2.
  std::vector<Entry> seven;
  for (int k = 0; k < 7; ++k)
    seven.push_back({"C ", "  " + std::to_string(100 + k), "010187", 1, "A"});
  book_.SetCheckFile(seven);
  ASSERT_TRUE(BuildChecks().ok());
  std::string ndx = File("CHOME.NDX");
  // Still record 1 and ten entries: the file is not cut down to the eight records now in use.
  ASSERT_EQ(ndx.size(), 11u * 7);
  EXPECT_EQ(ndx.substr(0, 7), "MINE!" + Int16Bytes(8));
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(ndx.substr(7 * (k + 1), 7), Rec("  " + std::to_string(100 + k), k + 2));
  }
  // Record 9 starts at byte 56 of the file but at byte 49 of the stale entries, which were built
  // without a record 1.
  EXPECT_EQ(ndx.substr(8 * 7), stale.substr(7 * 7)) << "records 9 to 11 untouched";
}

// With the files gone, the expected labels can come only from the build.
TEST_F(IndexBuilderTest, MissingIndexFilesAreMadeAsInitializationWould) {
  for (const char* f : {"CHOME.NDX", "GHOME.NDX", "PHOME.NDX", "DHOME.NDX"}) {
    ASSERT_TRUE(book_.fake.files.Delete(f).ok());
  }
  ASSERT_TRUE(BuildChecks().ok());
  EXPECT_EQ(File("GHOME.NDX"), kCheckLabel + Int16Bytes(2) + Rec("  200", 6));
  EXPECT_EQ(File("DHOME.NDX").substr(0, 9), kDepositLabel + Int16Bytes(4));
}

// The later builds start from indices already filled, with pointers beyond 1, and the last one
// also from a session that has been used. Neither may add to or reorder the result.
TEST_F(IndexBuilderTest, RunTwiceGivesTheSameIndices) {
  ASSERT_TRUE(BuildChecks().ok());
  std::vector<std::string> first;
  for (const char* f : {"CHOME.NDX", "GHOME.NDX", "PHOME.NDX", "DHOME.NDX"})
    first.push_back(File(f));
  // One session, as two choices in one run of the program.
  SessionFor session(book_.fake.platform);
  ASSERT_TRUE(BuildCheckIndices(*session).ok());
  ASSERT_TRUE(BuildCheckIndices(*session).ok());
  std::vector<std::string> again;
  for (const char* f : {"CHOME.NDX", "GHOME.NDX", "PHOME.NDX", "DHOME.NDX"})
    again.push_back(File(f));
  EXPECT_EQ(again, first);
}

TEST_F(IndexBuilderTest, LeftoverWorkFileIsOverwrittenAndOnlyItsNewRecordsRead) {
  // Blank keys sort before 200, so if the build took its record count from the length of the file
  // instead of from what it had just written, these would come first in the ghost index.
  std::string leftover;
  for (int k = 0; k < 5; ++k) leftover += Rec("     ", 30000 + k);
  book_.fake.files.SetContents("GIX.TXT", leftover);
  ASSERT_TRUE(BuildChecks().ok());
  EXPECT_EQ(File("GHOME.NDX"), kCheckLabel + Int16Bytes(2) + Rec("  200", 6));
  EXPECT_FALSE(Has("GIX.TXT"));
}

// The pointer bounds the scan from above and the real end of the file bounds it again. Pointer 3
// reads records 2 and 3, of which only record 3 is a check; 40 and 32767 read the eleven entries
// there are; anything below 2 reads none and still gives a valid, empty index.
TEST_F(IndexBuilderTest, EndOfFilePointersThatLie) {
  struct Case {
    int pointer;
    int entries_read;  // from record 2
  } cases[] = {{40, 11}, {-5, 0}, {0, 0}, {1, 0}, {3, 2}, {32767, 11}};
  for (const Case& c : cases) {
    RebuildBook book;
    book.SetCheckFile(kRegister);
    // Follows SetCheckFile, so that the case's pointer is the one the build finds.
    book.SetEof(kCheckEofRecord, c.pointer);
    SessionFor session(book.fake.platform);
    ASSERT_TRUE(BuildCheckIndices(*session).ok()) << c.pointer;
    std::string expected_check = c.entries_read >= 11
                                     ? Rec("   99", 5) + Rec("  101", 12) + Rec("  101", 3)
                                 : c.entries_read >= 2 ? Rec("  101", 3)
                                                       : "";
    EXPECT_EQ(
        book.Contents("CHOME.NDX"),
        kCheckLabel + Int16Bytes(static_cast<int>(expected_check.size()) / 7 + 1) + expected_check)
        << c.pointer;
  }
}

// Ledger records count from 1, unlike check entries, which start at record 2. The two blank codes
// are exchanged twice, once at gap 2 and once more at gap 1 when record 1 passes record 3 again,
// so here equal keys end in file order.
TEST_F(IndexBuilderTest, LedgerIndexHoldsEveryRecordBlankCodesIncluded) {
  book_.SetLedgerFile({LedgerBytes("    ", "UNNAMED"), LedgerBytes("FOOD", "GROCERIES"),
                       LedgerBytes("    ", "UNNAMED TOO"), LedgerBytes("AUTO", "CAR"),
                       LedgerBytes("BAL ", "BALANCE FORWARD")});
  const std::string ledger = File("LHOME.TXT");
  const std::string help = File("HELP.DAT");
  ASSERT_TRUE(BuildLedger().ok());
  EXPECT_EQ(File("LHOME.NDX"), kLedgerLabel + Int16Bytes(6) + Rec("    ", 1) + Rec("    ", 3) +
                                   Rec("AUTO", 4) + Rec("BAL ", 5) + Rec("FOOD", 2));
  EXPECT_FALSE(Has("LIX.TXT"));
  EXPECT_EQ(File("LHOME.TXT"), ledger);
  EXPECT_EQ(File("HELP.DAT"), help);
  EXPECT_TRUE(MatchesGolden(book_.AllScreens(), "choice4_screens.txt"));
}

TEST_F(IndexBuilderTest, LedgerIndexOfNoLedgerRecords) {
  struct Case {
    const char* name;
    bool file;
    int pointer;
  } cases[] = {
      {"no ledger file", false, 0}, {"pointer 0", true, 0}, {"pointer past the end", false, 9}};
  for (const Case& c : cases) {
    RebuildBook book;
    if (c.file) book.SetLedgerFile({LedgerBytes("FOOD", "GROCERIES")});
    book.SetEof(kLedgerEofRecord, c.pointer);
    // Two old entries with pointer 3: the build must bring the pointer down to 1 and leave the
    // entries in place, even though it has nothing to write over them.
    book.fake.files.SetContents("LHOME.NDX",
                                kLedgerLabel + Int16Bytes(3) + Rec("OLD1", 1) + Rec("OLD2", 2));
    SessionFor session(book.fake.platform);
    ASSERT_TRUE(BuildLedgerIndex(*session).ok()) << c.name;
    EXPECT_EQ(book.Contents("LHOME.NDX"),
              kLedgerLabel + Int16Bytes(1) + Rec("OLD1", 1) + Rec("OLD2", 2))
        << c.name;
    EXPECT_EQ(book.fake.files.Has("LHOME.TXT"), c.file) << c.name << ": not created";
  }
}

// Here alone the outcome must carry the stop flow. The catalogue is consulted before anything is
// opened for writing, so no index and no work file may have appeared.
TEST_F(IndexBuilderTest, NoCatalogueRecordEndsTheProgram) {
  struct Case {
    int eof_record;
    bool ledger;
    const char* line;
  } cases[] = {{kCheckEofRecord, false, "CHOME was not found!"},
               {kLedgerEofRecord, true, "LHOME was not found!"}};
  for (const Case& c : cases) {
    RebuildBook book;
    book.SetCheckFile(kRegister);
    EofRecord eof(book.HelpRecord(c.eof_record));
    // The record is still present and readable; just the name it is found by no longer matches.
    eof.set_name("OTHER");
    book.SetHelpRecord(c.eof_record, eof.bytes());
    const std::string help = book.Contents("HELP.DAT");
    SessionFor session(book.fake.platform);
    Outcome s = c.ledger ? BuildLedgerIndex(*session) : BuildCheckIndices(*session);
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.flow() == Flow::kStop) << c.line;
    EXPECT_EQ(book.Screen(),
              std::string(c.line) + "\nThere is something seriously wrong. Abort!\n");
    EXPECT_EQ(book.Contents("HELP.DAT"), help);
    EXPECT_EQ(book.Contents("CHOME.NDX"), "") << "nothing made";
    EXPECT_FALSE(book.fake.files.Has("CIX.TXT"));
  }
}

// The fault strikes the second of the four indices, so one run shows all three states: ghost
// finished, check broken off, phone untouched. The work files must go nonetheless, including those
// of indices not reached.
TEST_F(IndexBuilderTest, FullDiskWhileWritingAnIndexIsSaid) {
  FaultyFiles files(book_.fake.files);
  // The index is named with its drive, as the build opens it; work files, being on the default
  // drive, are named without one.
  files.FailWriteOfRecord("A:CHOME.NDX", 2);  // the second entry of the check index
  Platform p = book_.fake.WithFiles(files);
  const std::string check = File("CHOME.TXT");
  const std::string phone = File("PHOME.NDX");
  Status s = BuildChecks(p);
  EXPECT_FALSE(s.ok());
  // A full disk is reported and the menu goes on; stopping is kept for a failed catalogue.
  EXPECT_FALSE(ended_);
  EXPECT_EQ(File("GHOME.NDX"), kCheckLabel + Int16Bytes(2) + Rec("  200", 6)) << "rebuilt before";
  EXPECT_EQ(File("PHOME.NDX"), phone) << "not reached";
  EXPECT_EQ(File("CHOME.TXT"), check);
  for (const char* work : {"CIX.TXT", "GIX.TXT", "PIX.TXT", "DIX.TXT"}) {
    EXPECT_FALSE(Has(work)) << work;
  }
  EXPECT_TRUE(MatchesGolden(book_.Screen(), "index_disk_full.txt"));
}

// The scan fills the work files before the first index is touched, so a fault during it must leave
// all four indices as they were.
TEST_F(IndexBuilderTest, FullDiskOnAWorkFileChangesNoIndex) {
  FaultyFiles files(book_.fake.files);
  files.FailWriteOfRecord("PIX.TXT", 1);
  Platform p = book_.fake.WithFiles(files);
  std::vector<std::string> before;
  for (const char* f : {"CHOME.NDX", "GHOME.NDX", "PHOME.NDX", "DHOME.NDX"})
    before.push_back(File(f));
  EXPECT_FALSE(BuildChecks(p).ok());
  std::vector<std::string> after;
  for (const char* f : {"CHOME.NDX", "GHOME.NDX", "PHOME.NDX", "DHOME.NDX"})
    after.push_back(File(f));
  EXPECT_EQ(after, before);
  EXPECT_NE(book_.Screen().find("writing PIX.TXT: the disk is full\n"
                                "No index was changed; the check file was not changed.\n"),
            std::string::npos)
      << book_.Screen();
  // The failing write is for record 4. By then record 2 has gone to the deposit work file and
  // record 3 to the check one, so there are entries to clear away.
  EXPECT_FALSE(Has("DIX.TXT"));
  EXPECT_FALSE(Has("CIX.TXT"));
}

// Files whose sort work files cannot be deleted, so that a test can read
// what was written into them.
class KeepWorkFiles : public ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;
  Status Delete(std::string_view name) override {
    // Matches the work files of all five indices. The length is tested first because substr(1)
    // throws on an empty name.
    if (name.size() == 7 && name.substr(1) == "IX.TXT") {
      return Status::IOError("deleting " + std::string(name) + ": the disk is read-only");
    }
    return ForwardingFiles::Delete(name);
  }
};

// Work files have no label record: their entries start at record 1, and the number in each still
// refers to the check or ledger file. The build breaks off at the first delete refused, that of
// GIX.TXT, which leaves the other three work files full.
TEST_F(IndexBuilderTest, WorkFilesHoldTheEntriesInFileOrder) {
  KeepWorkFiles files(book_.fake.files);
  Platform p = book_.fake.WithFiles(files);
  EXPECT_FALSE(BuildChecks(p).ok());
  EXPECT_EQ(File("DIX.TXT"), Rec("870101D", 2) + Rec("861231W", 8) + Rec("870102S", 10));
  EXPECT_EQ(File("CIX.TXT"), Rec("  101", 3) + Rec("   99", 5) + Rec("  101", 12));
  EXPECT_EQ(File("PIX.TXT"), Rec("  555", 4) + Rec("  556", 11));
  EXPECT_EQ(File("GIX.TXT"), Rec("  200", 6));
  // The ghost index was whole before its work file could not go.
  EXPECT_EQ(File("GHOME.NDX"), kCheckLabel + Int16Bytes(2) + Rec("  200", 6));
  EXPECT_NE(
      book_.Screen().find("deleting GIX.TXT: the disk is read-only\n"
                          "The ghost index A:GHOME.NDX is rebuilt; only its work file GIX.TXT "
                          "is left.\n"
                          "Rebuilt: ghost index.\n"
                          "Not rebuilt: check index, phone index and deposit index.\n"),
      std::string::npos)
      << book_.Screen();

  // The ledger build takes its last two steps the other way round from the ghost index above: the
  // work file is deleted before the pointer is set. The refused delete therefore leaves the new
  // entries in place under the old pointer 1.
  book_.SetLedgerFile({LedgerBytes("FOOD", "GROCERIES"), LedgerBytes("    ", "UNNAMED")});
  EXPECT_FALSE(BuildLedger(p).ok());
  EXPECT_EQ(File("LIX.TXT"), Rec("FOOD", 1) + Rec("    ", 2));
  EXPECT_EQ(File("LHOME.NDX"), kLedgerLabel + Int16Bytes(1) + Rec("    ", 2) + Rec("FOOD", 1))
      << "entries written, pointer not yet set";
}

TEST_F(IndexBuilderTest, FullDiskOnTheLedgerIndex) {
  book_.SetLedgerFile({LedgerBytes("FOOD", "GROCERIES"), LedgerBytes("AUTO", "CAR")});
  struct Case {
    const char* file;
    int nth;
    const char* said;
  } cases[] = {
      {"LIX.TXT", 2, "The ledger index was not changed."},
      {"A:LHOME.NDX", 1,
       "The ledger index A:LHOME.NDX is incomplete.\nChoose 4 again once the fault is mended."},
      {"A:LHOME.NDX", 3,
       "The ledger index A:LHOME.NDX is incomplete.\nChoose 4 again once the fault is mended."},
  };
  // A fault in the work file leaves the index unchanged. Of the two faults in the index itself,
  // one hits an entry and the other the write of the pointer; both must be reported as incomplete,
  // since entries without their pointer are not yet an index.
  for (const Case& c : cases) {
    RebuildBook book;
    book.SetLedgerFile({LedgerBytes("FOOD", "GROCERIES"), LedgerBytes("AUTO", "CAR")});
    book.fake.files.SetContents("LHOME.NDX", kLedgerLabel + Int16Bytes(1));
    FaultyFiles files(book.fake.files);
    files.FailWriteOfRecord(c.file, c.nth);
    Platform p = book.fake.WithFiles(files);
    SessionFor session(p);
    Outcome o = BuildLedgerIndex(*session);
    EXPECT_FALSE(o.ok()) << c.file << c.nth;
    EXPECT_FALSE(o.flow() == Flow::kStop);
    EXPECT_NE(book.Screen().find(std::string("the disk is full\n") + c.said), std::string::npos)
        << book.Screen();
    // The pointer follows the four-byte label. Still at 1, it keeps entries already written out of
    // reach until a later build succeeds.
    EXPECT_EQ(DecodeInt16(book.Contents("LHOME.NDX"), 4), 1) << "the pointer was not set";
    EXPECT_FALSE(book.fake.files.Has("LIX.TXT"));
  }
}

}  // namespace
}  // namespace checkbook::rebuild
