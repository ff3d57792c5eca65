/*
 * Tests how the files of past years are found, told apart, filed and counted, against files held
 * in memory. ArchiveBook gives each test a fake platform with drives B and D; Put writes records
 * under a name, and Load or LoadUnfiled reads them back as ArchiveFile values. The filing test
 * runs FileUnfiled through BookFiles and then compares the drive name by name. The last two tests
 * go one layer up: BookSources joins archive and register into one list, from which the period
 * entries, period registers and year figures are worked out.
 */
#include "book/archive.h"

#include <gtest/gtest.h>

#include "book/book_testing.h"
#include "foundation/amount_testing.h"
#include "foundation/bytes_testing.h"
#include "foundation/fake_platform.h"
#include "foundation/invariants_testing.h"

namespace checkbook {
namespace {

// The fields go to TestEntry by position, with the check number and description left blank and the
// ledger account fixed at 2000. A test that needs an unreconciled entry passes a blank mark.
std::string Entry(const std::string& kind, const std::string& date, double amount,
                  const std::string& payee = "PAYEE", const std::string& mark = "R ") {
  return TestEntry{kind, "", date, payee, amount, "2000", "", mark}.Record().bytes();
}

// A fresh header, with no dates set. Its first byte is no kind letter, which is how LoadUnfiled
// tells a whole file from a fragment.
const std::string kHeader = CheckHeader().bytes();

// Account HOME with its register on drive B and its old checks on drive D.
struct ArchiveBook {
  // Only B and D get a directory, though book_ names C as well: the register's name is on B, the
  // old checks are on D.
  ArchiveBook() {
    for (char d : {'B', 'D'}) {
      fake_.files.AddDirectory(std::string("/data/") + d);
      fake_.files.MapDrive(d, std::string("/data/") + d);
    }
  }
  void Put(const std::string& name, const std::vector<std::string>& records) {
    fake_.files.SetContents(name, JoinRecords(records));
  }
  // EXPECT is used, not ASSERT, because ASSERT cannot stand in a function that returns a value.
  // After a failed load the test goes on with whatever the archive then holds.
  std::vector<ArchiveFile> Load() {
    std::vector<ArchiveFile> archive;
    Status s = LoadArchive(fake_.files, book_, &archive);
    EXPECT_TRUE(s.ok()) << s.message();
    return archive;
  }

  FakePlatform fake_;
  const AccountBook book_{"HOME", {"B", "C", "D"}};
};

// The book is a base class of its own, so that a test can also build a fresh one for each case of
// a table, as the filing test does.
class ArchiveTest : public testing::Test, public ArchiveBook {};

TEST_F(ArchiveTest, TheFilesOfTheYearsInOrderWithTheOneOutsideTheArchive) {
  // 1987 is written before 1985, so the order checked below cannot come from the order of writing.
  Put("D:1987/OHOME.TXT", {kHeader, Entry("D ", "010186", 100), Entry("C ", "020187", 5)});
  Put("D:1985/OHOME.TXT", {kHeader, Entry("D ", "010185", 100)});
  // A first split of 1986 from before the archive: most of its entries are
  // of 1986.
  Put("D:OHOME.TXT", {kHeader, Entry("D ", "010185", 100), Entry("C ", "020186", 5),
                      Entry("C ", "123185", 6), Entry("C ", "030186", 7)});
  // The year of the file in SPLIT's place is counted from record 3 on: 1986, 1985 and 1986 make it
  // 1986 by two to one. It therefore sorts between the two folders.
  const std::vector<ArchiveFile> archive = Load();
  ASSERT_EQ(archive.size(), 3u);
  EXPECT_EQ(archive[0].file.name, "D:1985/OHOME.TXT");
  EXPECT_EQ(archive[0].kind, ArchiveFile::Kind::kFiled);
  EXPECT_EQ(archive[1].file.name, "D:OHOME.TXT");
  EXPECT_EQ(archive[1].kind, ArchiveFile::Kind::kUnfiled);
  EXPECT_EQ(archive[1].year, 1986);
  EXPECT_EQ(archive[1].first_entry(), 3);
  // A filed file has its folder's year, whatever dates it holds: record 2 here is dated in 1986.
  EXPECT_EQ(archive[2].year, 1987);
  EXPECT_EQ(archive[2].record_count(), 3);
  // FiledYear points into the vector it is given, so the result lasts only as long as the archive
  // does. It gives null for 1986, because the one file of that year is not in a folder.
  EXPECT_EQ(FiledYear(archive, 1987), &archive[2]);
  EXPECT_EQ(FiledYear(archive, 1986), nullptr);
}

// What stands outside the archive, told by its first record: a header
// begins with its date's digits or a blank, a secondary split's entries
// with a kind letter.
TEST_F(ArchiveTest, AFileOutsideTheArchiveIsAWholeFileOrAFragment) {
  // The year comes from the entries alone. In the last case record 2 is dated 1986, yet the year
  // is 0, since a balance brought forward is not counted. The dated header replaces the first six
  // bytes and keeps the rest, so the record keeps its length.
  struct Case {
    const char* what;
    std::vector<std::string> records;
    ArchiveFile::Kind kind;
    int year;
  } cases[] = {
      {"a first split",
       {kHeader, Entry("D ", "010186", 1), Entry("C ", "020186", 5)},
       ArchiveFile::Kind::kUnfiled,
       1986},
      {"a header with its dates",
       {"123186" + kHeader.substr(6), Entry("D ", "010186", 1), Entry("C ", "020186", 5)},
       ArchiveFile::Kind::kUnfiled,
       1986},
      {"a secondary split",
       {Entry("C ", "020186", 5), Entry("G ", "030186", 5)},
       ArchiveFile::Kind::kFragment,
       1986},
      {"as many of two years: the later",
       {Entry("C ", "020186", 5), Entry("C ", "020187", 5)},
       ArchiveFile::Kind::kFragment,
       1987},
      {"no dated entry",
       {kHeader, Entry("D ", "010186", 1), Entry("C ", "      ", 5)},
       ArchiveFile::Kind::kUnfiled,
       0},
  };
  for (const Case& c : cases) {
    // Each case overwrites the file of the one before, so one fake drive serves the whole table.
    Put("D:OHOME.TXT", c.records);
    std::optional<ArchiveFile> unfiled;
    ASSERT_TRUE(LoadUnfiled(fake_.files, book_, &unfiled).ok()) << c.what;
    ASSERT_TRUE(unfiled) << c.what;
    EXPECT_EQ(unfiled->kind, c.kind) << c.what;
    EXPECT_EQ(unfiled->year, c.year) << c.what;
  }
  // Five bytes are less than one record. That counts as no file at all and is not an error: the
  // status is ok and the optional stays empty.
  fake_.files.SetContents("D:OHOME.TXT", "short");
  std::optional<ArchiveFile> unfiled;
  ASSERT_TRUE(LoadUnfiled(fake_.files, book_, &unfiled).ok());
  EXPECT_FALSE(unfiled) << "no whole record";
}

TEST_F(ArchiveTest, ADriveThatCannotBeUsedIsAnError) {
  // D now leads to a directory that was never added. This must fail, unlike a drive that is there
  // but holds no old checks, or past years would drop out of the reports without a word.
  fake_.files.MapDrive('D', "/data/none");
  std::vector<ArchiveFile> archive;
  EXPECT_FALSE(LoadArchive(fake_.files, book_, &archive).ok());
}

// Filing is one change of the book: a whole file moves into its folder, a
// fragment's entries go after the year's file's, and nothing else may be.
TEST_F(ArchiveTest, FilingTheFileOutsideTheArchive) {
  const std::vector<std::string> whole = {kHeader, Entry("D ", "010186", 1),
                                          Entry("C ", "020186", 5)};
  const std::vector<std::string> fragment = {Entry("C ", "050186", 6), Entry("C ", "060186", 7)};
  // In `after`, nullopt means that the file must be gone. A refused case lists its files as they
  // were before, so a change made ahead of the refusal would show. Where the year is filed
  // already, the folder's file has other records than the one to be filed, so that overwriting it
  // would be seen.
  struct Case {
    const char* what;
    std::map<std::string, std::vector<std::string>> before;
    std::map<std::string, std::optional<std::vector<std::string>>> after;
    std::string said;  // or the refusal
    bool ok;
  } cases[] = {
      {"a whole file",
       {{"D:OHOME.TXT", whole}},
       {{"D:OHOME.TXT", std::nullopt}, {"D:1986/OHOME.TXT", whole}},
       "D:OHOME.TXT IS FILED AS D:1986/OHOME.TXT.",
       true},
      {"a fragment",
       {{"D:OHOME.TXT", fragment}, {"D:1986/OHOME.TXT", whole}},
       {{"D:OHOME.TXT", std::nullopt},
        {"D:1986/OHOME.TXT",
         std::vector<std::string>{whole[0], whole[1], whole[2], fragment[0], fragment[1]}}},
       "THE 2 ENTRIES OF D:OHOME.TXT ARE APPENDED TO D:1986/OHOME.TXT, AND D:OHOME.TXT IS REMOVED.",
       true},
      {"a whole file whose year is filed already",
       {{"D:OHOME.TXT", whole}, {"D:1986/OHOME.TXT", fragment}},
       {{"D:OHOME.TXT", whole}, {"D:1986/OHOME.TXT", fragment}},
       "D:1986/OHOME.TXT IS THERE ALREADY: D:OHOME.TXT CANNOT BE FILED IN ITS PLACE.",
       false},
      {"a fragment of a year not filed",
       {{"D:OHOME.TXT", fragment}},
       {{"D:OHOME.TXT", fragment}, {"D:1986/OHOME.TXT", std::nullopt}},
       "D:OHOME.TXT HOLDS ONLY ENTRIES OF A SECONDARY SPLIT OF 1986, AND THERE IS NO "
       "D:1986/OHOME.TXT TO APPEND THEM TO.",
       false},
      {"a file without a dated entry",
       {{"D:OHOME.TXT", {kHeader, whole[1]}}},
       {{"D:OHOME.TXT", std::vector<std::string>{kHeader, whole[1]}}},
       "D:OHOME.TXT HOLDS NO ENTRY WITH A DATE: ITS YEAR CANNOT BE TOLD.",
       false},
      {"nothing to file",
       {},
       {{"D:OHOME.TXT", std::nullopt}},
       "THERE IS NO D:OHOME.TXT TO FILE.",
       false},
  };
  for (const Case& c : cases) {
    // A new book for each case, in place of the fixture's own, so that no file is left over from
    // the case before.
    ArchiveBook t;
    for (const auto& [name, records] : c.before) t.Put(name, records);
    BookFiles files(t.fake_.files, "test");
    std::string said;
    Status s = FileUnfiled(files, t.book_, &said);
    EXPECT_EQ(s.ok(), c.ok) << c.what << ": " << s.message();
    // The line to compare comes from `said` when the filing succeeds and from the status when it
    // is refused.
    EXPECT_EQ(c.ok ? said : s.message(), c.said) << c.what;
    for (const auto& [name, records] : c.after) {
      EXPECT_EQ(t.fake_.files.Has(name), records.has_value()) << c.what << ": " << name;
      if (records) {
        EXPECT_EQ(t.fake_.files.Contents(name), JoinRecords(*records)) << c.what << ": " << name;
      }
    }
    // The journal must be gone at the end of a refusal as well as of a filing; one left behind
    // would mean a change still open.
    EXPECT_FALSE(t.fake_.files.Has(kJournalFile)) << c.what;
  }
}

// The book's entries as one list over the years, and a period's register
// for the exports: its balance brought forward is the balance the day before
// the period, or the book's first when the period has no first day.
TEST_F(ArchiveTest, APeriodsEntriesAndItsBalanceBroughtForward) {
  const std::string forward = Entry("D ", "010186", 1000, "BALANCE FORWARD");
  // The balances run on from file to file: 1000 + 500 - 200 is the 1300 brought forward to 1987,
  // and 1300 - 75 is the 1225 that opens the register. The ghost entry of 50 moves no balance.
  Put("D:1986/OHOME.TXT", {kHeader, forward, Entry("D ", "030186", 500, "A"),
                           Entry("C ", "070186", 200, "B"), Entry("G ", "080186", 50, "GHOST")});
  Put("D:1987/OHOME.TXT",
      {kHeader, Entry("D ", "010186", 1300, "BALANCE FORWARD"), Entry("C ", "020187", 75, "C")});
  const std::vector<ArchiveFile> archive = Load();
  // The register: its balance forward, an entry of 1987 left outstanding, one
  // of 1988.
  const std::vector<CheckEntry> reg = {CheckEntry(Entry("D ", "010186", 1225, "BALANCE FORWARD")),
                                       CheckEntry(Entry("C ", "063087", 25, "D", "  ")),
                                       CheckEntry(Entry("D ", "010288", 10, "E", "  "))};
  // The views refer to the records in `reg`, and the sources refer to the archive, so both must
  // stay alive and unchanged until the last check.
  std::vector<CheckEntryView> views;
  for (const CheckEntry& e : reg) views.push_back(e.view());
  const std::vector<EntrySource> sources = BookSources(archive, "B:CHOME.TXT", views);
  ASSERT_EQ(sources.size(), 3u);
  EXPECT_TRUE(sources[2].in_register);
  EXPECT_EQ(OpeningSource(sources), &sources[0]);

  std::vector<std::string> payees;
  // Both ends of the period belong to it: D, dated on its last day, is in. A, of March 1986, is
  // out. The ghost entry is listed although it counts for no money.
  for (CheckEntryView e :
       PeriodEntries(sources, {Date::FromYmd(1986, 7, 1), Date::FromYmd(1987, 6, 30)})) {
    // The payee field is padded with blanks to its full width, so only the first five characters
    // are compared.
    payees.push_back(std::string(e.payee().substr(0, 5)));
  }
  EXPECT_EQ(payees, (std::vector<std::string>{"B    ", "GHOST", "C    ", "D    "}));

  AccountRecords current;
  current.header = CheckHeader(kHeader);
  const PeriodRegister dated =
      BuildPeriodRegister(current, sources, {Date::FromYmd(1986, 7, 1), std::nullopt});
  // The balance brought forward and the five entries from July 1986 on: B, GHOST, C, D and E. The
  // balances that open 1987 and the register are left out, or the same money would count twice.
  ASSERT_EQ(dated.records.entries.size(), 6u);
  // 1000 + 500, the ghost not counted, the entries of the period after.
  EXPECT_EQ(dated.records.entries[0].amount(), Exactly(1500));
  EXPECT_EQ(dated.records.entries[0].date(), "070186");
  EXPECT_EQ(dated.records.entries[0].kind(), "D ");
  EXPECT_EQ(dated.records.entries[0].ledger_account(), "    ") << "a balance, not a transaction";
  EXPECT_EQ(dated.records.entries[0].description().substr(0, 25), "BALANCE BEFORE 1986-07-01");
  EXPECT_EQ(dated.where,
            (std::vector<std::string>{"the balance brought forward to 1986-07-01",
                                      "entry 4 of D:1986/OHOME.TXT", "entry 5 of D:1986/OHOME.TXT",
                                      "entry 3 of D:1987/OHOME.TXT", "entry 3", "entry 4"}));
  const PeriodRegister all = BuildPeriodRegister(current, sources, {});
  // With no first day, nothing is worked out: the oldest file's record 2 is taken byte for byte,
  // followed by the six entries.
  ASSERT_EQ(all.records.entries.size(), 7u);
  EXPECT_EQ(all.records.entries[0].bytes(), forward);
  EXPECT_EQ(all.where[0], "entry 2 of D:1986/OHOME.TXT");
  // Brought forward below zero, as a balance may be.
  const PeriodRegister late =
      BuildPeriodRegister(current, {sources[2]}, {Date::FromYmd(1990, 1, 1), std::nullopt});
  // Only the register is given, so its own record 2 is the opening balance, and its two later
  // entries both fall before 1990.
  EXPECT_EQ(late.records.entries[0].amount(), Exactly(1225 - 25 + 10));

  // For 1986 three entries are counted, the ghost among them, but the net is 500 - 200 = 300. 1987
  // joins C from the archive and D from the register: 1300 - 75 - 25 = 1200. E then brings 1988 to
  // 1210.
  const BookYears years = CountYears(sources);
  ASSERT_TRUE(years.opening);
  EXPECT_EQ(*years.opening, Exactly(1000));
  EXPECT_EQ(years.opening_from, "D:1986/OHOME.TXT");
  ASSERT_EQ(years.years.size(), 3u);
  EXPECT_EQ(years.years[0].year, 1986);
  EXPECT_EQ(years.years[0].archived, 3);
  EXPECT_EQ(years.years[0].net, Exactly(300));
  EXPECT_EQ(years.years[0].balance, Exactly(1300));
  EXPECT_EQ(years.years[1].year, 1987);
  EXPECT_EQ(years.years[1].archived, 1);
  EXPECT_EQ(years.years[1].in_register, 1);
  EXPECT_EQ(years.years[1].balance, Exactly(1200));
  EXPECT_EQ(years.years[2].balance, Exactly(1210)) << "the register's balance at the end";
}

TEST_F(ArchiveTest, EntriesWithoutADateAreCountedLast) {
  const std::vector<CheckEntry> reg = {CheckEntry(Entry("D ", "010186", 100)),
                                       CheckEntry(Entry("C ", "      ", 5)),
                                       CheckEntry(Entry("C ", "020186", 7))};
  std::vector<CheckEntryView> views;
  for (const CheckEntry& e : reg) views.push_back(e.view());
  // With no archive the register's record 2 opens the book at 100. 1986 takes it to 93, and the
  // undated entry, counted after the years, to 88.
  const BookYears years = CountYears(BookSources({}, "B:CHOME.TXT", views));
  ASSERT_EQ(years.years.size(), 2u);
  EXPECT_EQ(years.years[0].year, 1986);
  EXPECT_EQ(years.years[1].year, 0);
  EXPECT_EQ(years.years[1].in_register, 1);
  EXPECT_EQ(years.years[1].balance, Exactly(88));
}

}  // namespace
}  // namespace checkbook
