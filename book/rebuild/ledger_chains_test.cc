/*
 * Checks the chain rebuild in memory through LinkChains, and on a fake book through
 * SetLedgerPointers, where file contents, screen text and injected write faults count too. The
 * in-memory tests compare whole records with copies taken beforehand, so a byte changed by mistake
 * shows as well as a wrong link. Random books are held against a slower model that scans the
 * entries once per ledger record. Positions and record numbers differ: the entry at position i is
 * record i + 2, because record 1 of the check file is its header, while the ledger record at
 * position i is record i + 1.
 */
#include "book/rebuild/ledger_chains.h"

#include <gtest/gtest.h>

#include <random>

#include "book/rebuild/rebuild_testing.h"
#include "foundation/amount_testing.h"
#include "foundation/fake_faults.h"

namespace checkbook::rebuild {
namespace {

struct Posting {
  int pointer;
  double total;
};

// In the first case the FOOD entries at positions 3 and 7 are records 5 and 9: 5 is the oldest and
// links to 0, 9 links to 5, the pointer becomes 9 and the total 10 + 15 = 25.
TEST(LinkChainsTest, Cases) {
  struct Case {
    const char* name;
    std::vector<std::string> codes;  // ledger records, each with a stale pointer and total
    std::vector<Entry> entries;      // from record 2
    std::vector<Posting> ledger;     // expected, per ledger record
    std::vector<int> links;          // expected chain link per entry
    // A chained entry is missing here when its old link was already right: an oldest entry with
    // link 0 stays out, while the ghost entry's stale 9 must become 0 and so lists record 2.
    std::vector<int> posted;         // records written back: those whose link changed
  } cases[] = {
      {"two entries of one code, records 5 and 9",
       {"FOOD"},
       {{"D ", "", "010187", 1, "XXXX", "  ", 41},
        {"C ", "", "010187", 1, "XXXX", "  ", 42},
        {"C ", "", "010187", 1, "XXXX", "  ", 43},
        {"C ", "", "010187", 10, "FOOD", "  ", 44},
        {"C ", "", "010187", 1, "XXXX", "  ", 45},
        {"C ", "", "010187", 1, "XXXX", "  ", 46},
        {"C ", "", "010187", 1, "XXXX", "  ", 47},
        {"C ", "", "010187", 15, "FOOD", "  ", 48}},
       {{9, 25}},
       {41, 42, 43, 0, 45, 46, 47, 5},
       {5, 9}},
      {"a code no entry uses",
       {"FOOD", "GIFT"},
       {{"C ", "", "010187", 3, "FOOD"}},
       {{2, 3}, {0, 0}},
       {0},
       {}},
      {"deposit and check add up without their signs",
       {"MIX "},
       {{"D ", "", "010187", 100, "MIX "}, {"C ", "", "010187", 40, "MIX "}},
       {{3, 140}},
       {0, 2},
       {3}},
      {"a ghost entry is on the chain",
       {"AUTO"},
       {{"G ", "", "010187", 70, "AUTO", "  ", 9}, {"X ", "", "010187", 5, "AUTO"}},
       {{3, 75}},
       {0, 2},
       {2, 3}},
      {"two ledger records with one code share the chain",
       {"FOOD", "FOOD"},
       {{"C ", "", "010187", 1.5, "FOOD"}, {"C ", "", "010187", 2.25, "FOOD"}},
       {{3, 3.75}, {3, 3.75}},
       {0, 2},
       {3}},
      {"an entry naming no ledger code keeps its link",
       {"FOOD"},
       {{"C ", "", "010187", 1, "NONE", "  ", 33}, {"C ", "", "010187", 1, "FOOD", "  ", 33}},
       {{3, 1}},
       {33, 0},
       {3}},
      {"all four bytes compare",
       {"FOO "},
       {{"C ", "", "010187", 1, "FOOD"},
        {"C ", "", "010187", 2, "foo "},
        {"C ", "", "010187", 4, "FOO "}},
       {{4, 4}},
       {0, 0, 0},
       {}},
      {"no entries", {"FOOD"}, {}, {{0, 0}}, {}, {}},
      {"no ledger records", {}, {{"C ", "", "010187", 1, "FOOD", "  ", 12}}, {}, {12}, {}},
  };
  for (const Case& c : cases) {
    std::string ledger;
    // Pointer 999 and total 7.5 are wrong for each case, so a ledger record without entries passes
    // only if both are really set to zero.
    for (const std::string& code : c.codes) ledger += LedgerBytes(code, "NAME", "EX", 999, 7.5);
    std::string entries = Entries(c.entries);
    const std::string ledger_before = ledger, entries_before = entries;
    std::vector<bool> posted;
    ASSERT_TRUE(LinkChains(&ledger, &entries, &posted).ok()) << c.name;
    for (size_t i = 0; i < c.ledger.size(); ++i) {
      LedgerRecord r(ledger.substr(i * kLedgerRecordLength, kLedgerRecordLength));
      EXPECT_EQ(r.ledger_pointer(), c.ledger[i].pointer) << c.name << " ledger " << i + 1;
      EXPECT_EQ(r.total(), Exactly(c.ledger[i].total)) << c.name << " ledger " << i + 1;
      // Only the pointer and the total change.
      std::string expected = ledger_before.substr(i * kLedgerRecordLength, kLedgerRecordLength);
      LedgerRecord want(expected);
      want.set_ledger_pointer(c.ledger[i].pointer);
      want.set_total(Exactly(c.ledger[i].total));
      EXPECT_EQ(r.bytes(), want.bytes()) << c.name << " ledger " << i + 1;
    }
    std::vector<int> posted_records;
    for (size_t i = 0; i < c.links.size(); ++i) {
      CheckEntry e(entries.substr(i * kCheckRecordLength, kCheckRecordLength));
      CheckEntry want(entries_before.substr(i * kCheckRecordLength, kCheckRecordLength));
      // For an entry off the chains the expected link is its old one, 33 over 33 for instance, so
      // this also demands that the whole record stayed as it was.
      want.set_chain_link(c.links[i]);
      EXPECT_EQ(e.bytes(), want.bytes()) << c.name << " entry " << i + 2;
      if (posted[i]) posted_records.push_back(static_cast<int>(i) + 2);
    }
    EXPECT_EQ(posted_records, c.posted) << c.name;
  }
}

// The chains as a floppy-era program built them: one scan of the entries per
// ledger record, each matching entry written as soon as it is linked.
void ScanPerLedgerRecord(std::string* ledger, std::string* entries) {
  const size_t records = ledger->size() / kLedgerRecordLength;
  const size_t count = entries->size() / kCheckRecordLength;
  for (size_t i = 0; i < records; ++i) {
    LedgerRecord r(ledger->substr(i * kLedgerRecordLength, kLedgerRecordLength));
    Amount total;
    int head = 0;
    for (size_t j = 0; j < count; ++j) {
      CheckEntry e(entries->substr(j * kCheckRecordLength, kCheckRecordLength));
      if (e.ledger_account() != r.code()) continue;
      // A fatal gtest assertion returns from the enclosing function alone, without a value, so
      // this helper has to stay void; the test calling it carries on.
      ASSERT_TRUE(total.Add(e.amount()).ok());
      // The link takes the old head before the head moves on. Matches at positions 0 and 3 give
      // record 2 the link 0 and record 5 the link 2, and the pointer ends at 5.
      e.set_chain_link(head);
      head = static_cast<int>(j) + 2;
      // A second ledger record with the same code scans these entries again and arrives at the
      // same links, since a link depends on which earlier entries match and not on the link stored
      // before.
      entries->replace(j * kCheckRecordLength, kCheckRecordLength, e.bytes());
    }
    r.set_ledger_pointer(head);
    r.set_total(total);
    ledger->replace(i * kLedgerRecordLength, kLedgerRecordLength, r.bytes());
  }
}

// One scan for all codes leaves every byte where the scan per ledger record
// leaves it: shared codes, blank codes, codes no entry names, stale links.
TEST(LinkChainsTest, SameBytesAsOneScanPerLedgerRecord) {
  std::mt19937 rng(1987);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // "FOOD" and "food" differ only in case and must form separate chains; four blanks are a code
  // like the others.
  const char* const codes[] = {"FOOD", "AUTO", "BAL ", "    ", "food"};
  for (int run = 0; run < 500; ++run) {
    std::string ledger;
    for (int i = pick(6); i > 0; --i) {
      ledger += LedgerBytes(codes[pick(5)], "NAME", "EX", pick(99), pick(1000) / 7.0);
    }
    std::vector<Entry> list;
    for (int j = pick(40); j > 0; --j) {
      // Thirds have no exact binary form, so the order of adding can show in the last bits; at
      // most 39 entries under 33,334 each stay far inside the range. Stale links of 0 to 49 can
      // equal the right one, which covers the branch that leaves an entry alone.
      list.push_back({"C ", "", "010187", pick(100000) / 3.0, codes[pick(5)], "  ", pick(50)});
    }
    std::string entries = Entries(list), want_ledger = ledger, want_entries = entries;
    ScanPerLedgerRecord(&want_ledger, &want_entries);
    std::vector<bool> posted;
    ASSERT_TRUE(LinkChains(&ledger, &entries, &posted).ok()) << "run " << run;
    ASSERT_EQ(ledger, want_ledger) << "run " << run;
    ASSERT_EQ(entries, want_entries) << "run " << run;
  }
}

// A ledger total is the format's own double-precision sum of its chain's
// Amounts in record order, to the last of the 56 bits; entries of another
// code in between change nothing.
TEST(LinkChainsTest, TotalsAreTheFormatsOwnSums) {
  for (const SumCase& c : ReadSums("mbf_sums.txt")) {
    std::vector<Entry> list;
    for (const Amount& a : Terms(c)) {
      list.push_back({"C ", "", "010187", a, "SUMS"});
      // ELSE has a ledger record of its own, so these entries build a second chain woven between
      // the SUMS entries instead of being skipped as an unknown code.
      list.push_back({"D ", "", "010187", Typed("0.01"), "ELSE"});
    }
    std::string ledger = LedgerBytes("ELSE", "OTHER") + LedgerBytes("SUMS", "SUMMED");
    std::string entries = Entries(list);
    std::vector<bool> posted;
    ASSERT_TRUE(LinkChains(&ledger, &entries, &posted).ok()) << "line " << c.line;
    LedgerRecord sums(ledger.substr(kLedgerRecordLength, kLedgerRecordLength));
    EXPECT_EQ(HexOf(sums.total()), c.sum)
        << "mbf_sums.txt line " << c.line << ", " << c.terms.size() << " terms";
  }
}

// Each amount fits the file on its own, but 3e38 is past the format's largest value, about 1.7e38.
// LinkChains finds this while filling its own copy of the ledger, before the entry links are
// touched; otherwise the second entry's link would already have gone from 0 to 2.
TEST(LinkChainsTest, TotalTooLargeForTheFileChangesNothing) {
  std::string ledger = LedgerBytes("BIG ", "HUGE");
  std::string entries =
      Entries({{"D ", "", "010187", 1.5e38, "BIG "}, {"D ", "", "010187", 1.5e38, "BIG "}});
  const std::string ledger_before = ledger, entries_before = entries;
  std::vector<bool> posted;
  Status s = LinkChains(&ledger, &entries, &posted);
  EXPECT_TRUE(s.IsInvalidArgument());
  EXPECT_EQ(s.message(), "The total of ledger account BIG  is too large for the ledger file.");
  EXPECT_EQ(ledger, ledger_before);
  EXPECT_EQ(entries, entries_before);
}

class SetLedgerPointersTest : public testing::Test {
 protected:
  SetLedgerPointersTest() {
    book_.SetCheckFile({
        {"D ", "     ", "010187", 500, "BAL ", "  ", 17},  // 2
        {"C ", "  101", "010287", 40, "FOOD", "* ", 0},    // 3
        {"G ", "  200", "010387", 70, "AUTO", "  ", 3},    // 4
        {"C ", "  102", "010487", 25.5, "FOOD"},           // 5
        {"C ", "  103", "010587", 9, "NONE", "  ", 4},     // 6: no such account
        {"C ", "  104", "010687", 1, "FOOD", "  ", 6},     // 7: past the pointer below
    });
    // The pointer ends reading at record 6, so FOOD chains records 3 and 5 for 40 + 25.5 = 65.5,
    // and record 7 keeps its link 6 and adds nothing.
    book_.SetEof(kCheckEofRecord, 6);
    book_.SetLedgerFile(
        {LedgerBytes("FOOD", "GROCERIES", "EX", 5, 1), LedgerBytes("AUTO", "CAR", "C1"),
         LedgerBytes("GIFT", "PRESENTS", "EX", 3, 12), LedgerBytes("BAL ", "OPENING")});
  }

  // The check file and the ledger file as the chains leave them.
  std::string ExpectedCheckFile() {
    return RecognisableHeader() + Entries({
                                      {"D ", "     ", "010187", 500, "BAL ", "  ", 0},
                                      {"C ", "  101", "010287", 40, "FOOD", "* ", 0},
                                      {"G ", "  200", "010387", 70, "AUTO", "  ", 0},
                                      {"C ", "  102", "010487", 25.5, "FOOD", "  ", 3},
                                      {"C ", "  103", "010587", 9, "NONE", "  ", 4},
                                      {"C ", "  104", "010687", 1, "FOOD", "  ", 6},
                                  });
  }
  std::string ExpectedLedgerFile() {
    return LedgerBytes("FOOD", "GROCERIES", "EX", 5, 65.5) +
           LedgerBytes("AUTO", "CAR", "C1", 4, 70) + LedgerBytes("GIFT", "PRESENTS", "EX", 0, 0) +
           LedgerBytes("BAL ", "OPENING", "EX", 2, 500);
  }

  Status Link(Platform& p) {
    SessionFor session(p);
    Outcome o = SetLedgerPointers(*session);
    ended_ = o.flow() == Flow::kStop;
    Status s = o.status();
    return s;
  }
  // Swaps only the file access; the console and the rest stay the book's own, so book_.Screen()
  // still shows what a faulty run printed.
  Platform Faulty(FaultyFiles& files) {
    return {files,
            book_.fake.console,
            book_.fake.printer,
            book_.fake.starter,
            book_.fake.clock,
            book_.fake.settings};
  }

  RebuildBook book_;
  bool ended_ = false;
};

TEST_F(SetLedgerPointersTest, ChainsPointersAndTotalsByteForByte) {
  const std::string help = book_.Contents("HELP.DAT");
  ASSERT_TRUE(Link(book_.fake.platform).ok());
  // Records 2, 4 and 5 change their links, so one write covers 2 to 5; record 3 goes out as it was
  // read, and the header, 6 and 7 are not written.
  EXPECT_EQ(book_.Contents("CHOME.TXT"), ExpectedCheckFile());
  EXPECT_EQ(book_.Contents("LHOME.TXT"), ExpectedLedgerFile());
  EXPECT_EQ(book_.Contents("HELP.DAT"), help) << "both units released unchanged";
  EXPECT_TRUE(MatchesGolden(book_.AllScreens(), "choice2_screens.txt"));
}

// After the first run no link differs, so WritePosted returns before opening the check file; the
// ledger records are still written again, with the same bytes.
TEST_F(SetLedgerPointersTest, RunTwiceChangesNothingMore) {
  ASSERT_TRUE(Link(book_.fake.platform).ok());
  // The second run finds every link as it should be, and writes no entry.
  FaultyFiles files(book_.fake.files);
  files.FailWriteOfRecord("A:CHOME.TXT", 1);
  Platform p = Faulty(files);
  ASSERT_TRUE(Link(p).ok());
  EXPECT_EQ(book_.Contents("CHOME.TXT"), ExpectedCheckFile());
  EXPECT_EQ(book_.Contents("LHOME.TXT"), ExpectedLedgerFile());
}

// With the pointer at 0 the ledger is read as empty: no code is known, each entry stays off the
// chains, nothing is posted, and the ledger write is skipped for an empty string.
TEST_F(SetLedgerPointersTest, NoLedgerRecordsTouchesNothing) {
  book_.SetEof(kLedgerEofRecord, 0);
  const std::string check = book_.Contents("CHOME.TXT"), ledger = book_.Contents("LHOME.TXT");
  ASSERT_TRUE(Link(book_.fake.platform).ok());
  EXPECT_EQ(book_.Contents("CHOME.TXT"), check);
  EXPECT_EQ(book_.Contents("LHOME.TXT"), ledger);
  EXPECT_EQ(book_.Screen(), "\n\n\nLEDGER POINTER INIT COMPLETE\n");
}

// Both pointers claim more records than the files hold. Reading ends with the files, so record 7
// joins FOOD, whose chain becomes 7, 5, 3.
TEST_F(SetLedgerPointersTest, PointersPastTheEndStopAtTheRealEnd) {
  book_.SetEof(kLedgerEofRecord, 32767);
  book_.SetEof(kCheckEofRecord, 500);
  ASSERT_TRUE(Link(book_.fake.platform).ok());
  std::string check = ExpectedCheckFile();
  CheckEntry last(check.substr(6 * kCheckRecordLength));
  last.set_chain_link(5);  // entry 7 is now read and chained too
  check.replace(6 * kCheckRecordLength, kCheckRecordLength, last.bytes());
  EXPECT_EQ(book_.Contents("CHOME.TXT"), check);
  EXPECT_EQ(LedgerRecord(book_.Contents("LHOME.TXT").substr(0, 46)).ledger_pointer(), 7);
  EXPECT_EQ(book_.Contents("LHOME.TXT").size(), 4u * kLedgerRecordLength) << "not extended";
}

TEST_F(SetLedgerPointersTest, FullDiskOnTheCheckFileLeavesTheLedgerFile) {
  FaultyFiles files(book_.fake.files);
  // Record 2 is the first posted entry, its link going from 17 to 0, so the fault strikes the
  // first record written. A fixture with a right link there would start the write later and miss
  // it.
  files.FailWriteOfRecord("A:CHOME.TXT", 2);
  Platform p = Faulty(files);
  const std::string ledger = book_.Contents("LHOME.TXT");
  EXPECT_FALSE(Link(p).ok());
  EXPECT_FALSE(ended_);
  EXPECT_EQ(book_.Contents("LHOME.TXT"), ledger);
  EXPECT_NE(book_.Screen().find("writing A:CHOME.TXT: the disk is full\n"
                                "The chain links in A:CHOME.TXT may be partly rewritten.\n"
                                "A:LHOME.TXT was not changed.\n"
                                "Choose 2 again once the fault is mended.\n"),
            std::string::npos)
      << book_.Screen();
}

TEST_F(SetLedgerPointersTest, FullDiskOnTheLedgerFileIsSaid) {
  FaultyFiles files(book_.fake.files);
  // The check file is written before the ledger file, so its links are complete when this strikes;
  // the fault lets ledger records 1 and 2 through and stops at 3.
  files.FailWriteOfRecord("A:LHOME.TXT", 3);
  Platform p = Faulty(files);
  EXPECT_FALSE(Link(p).ok());
  EXPECT_EQ(book_.Contents("CHOME.TXT"), ExpectedCheckFile());
  EXPECT_EQ(book_.Contents("LHOME.TXT").substr(0, 2 * kLedgerRecordLength),
            ExpectedLedgerFile().substr(0, 2 * kLedgerRecordLength));
  EXPECT_NE(book_.Screen().find("writing A:LHOME.TXT: the disk is full\n"
                                "The chain links in A:CHOME.TXT are rewritten.\n"
                                "The ledger pointers and totals in A:LHOME.TXT may be partly "
                                "rewritten.\n"),
            std::string::npos)
      << book_.Screen();
  EXPECT_EQ(book_.Screen().find("LEDGER POINTER INIT COMPLETE"), std::string::npos);
}

// The total of one entry is that entry's Amount byte for byte, the three low
// mantissa bits of a typed 0.10 included.
TEST_F(SetLedgerPointersTest, OneEntryTotalIsItsAmountByteForByte) {
  // A C++ double carries 53 significant bits against the format's 56, so a plain 0.10 would lose
  // those three; Typed keeps them.
  book_.SetCheckFile(
      {{"D ", "", "010187", 5, "BAL "}, {"C ", "  101", "010287", Typed("0.10"), "TIP "}});
  book_.SetLedgerFile({LedgerBytes("TIP ", "TIPS", "EX", 0, 7)});
  ASSERT_TRUE(Link(book_.fake.platform).ok());
  LedgerRecord tips(book_.Contents("LHOME.TXT"));
  EXPECT_EQ(tips.ledger_pointer(), 3);
  EXPECT_EQ(HexOf(tips.total()), "cdcccccccccc4c7d");
  EXPECT_EQ(
      book_.Contents("LHOME.TXT").substr(LedgerRecord::kTotalOffset, 8),
      book_.Contents("CHOME.TXT").substr(2 * kCheckRecordLength + CheckEntry::kAmountOffset, 8));
}

TEST_F(SetLedgerPointersTest, MissingCatalogueRecordEndsTheProgram) {
  // Only the name in this record changes, so CHOME cannot be registered. The ledger unit registers
  // first, but LedgerPointers returns before reading either file.
  EofRecord eof(book_.HelpRecord(kCheckEofRecord));
  eof.set_name("CWORK");
  book_.SetHelpRecord(kCheckEofRecord, eof.bytes());
  const std::string ledger = book_.Contents("LHOME.TXT");
  EXPECT_FALSE(Link(book_.fake.platform).ok());
  EXPECT_TRUE(ended_);
  EXPECT_EQ(book_.Screen(), "CHOME was not found!\nThere is something seriously wrong. Abort!\n");
  EXPECT_EQ(book_.Contents("LHOME.TXT"), ledger);
}

}  // namespace
}  // namespace checkbook::rebuild
