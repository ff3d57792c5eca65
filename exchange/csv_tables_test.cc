/*
 * Drives the import and export subcommands end to end on a book of fake files, and judges them by
 * snapshots of the files as well as by their messages. A successful import has to equal its own
 * rebuilt copy, an export read into an empty book has to give the first book's bytes again, and a
 * refused import has to leave the snapshot taken before it. The ledger goes in before the checks
 * in these tests, because a check row that names an unknown ledger code is refused.
 */
#include "exchange/csv_tables.h"

#include <gtest/gtest.h>

#include "exchange/exchange_testing.h"
#include "foundation/fake_faults.h"
#include "foundation/text.h"

namespace checkbook::exchange {
namespace {

// The register's file on the fake platform: EntryOf reads single records from it, and the record
// limit test replaces it whole.
constexpr char kCheck[] = "/data/CHOME.TXT";

// Records count from 1, so record 2 starts one record length into the file, right behind the
// header record. The record has to exist: substr throws when the start lies past the end.
CheckEntry EntryOf(const FakeFiles& files, int record) {
  return CheckEntry(files.Contents(kCheck).substr(
      static_cast<size_t>(record - 1) * kCheckRecordLength, kCheckRecordLength));
}

class CsvTablesTest : public DataTest {};

// Numbering differs by table: the ledger's first row is record 1, while groups and checks start at
// record 2. So 6 ledger rows end at record 6, 3 groups at record 4 and 11 entries at record 12.
TEST_F(CsvTablesTest, ImportsEachTableAndLeavesARebuiltBook) {
  ASSERT_EQ(Run({"import", "ledger", Fixture("ledger.csv")}), 0) << err();
  EXPECT_EQ(out(), "6 LEDGER ACCOUNTS IMPORTED: RECORDS 1 TO 6.\n");
  ASSERT_EQ(Run({"import", "groups", Fixture("groups.csv")}), 0) << err();
  EXPECT_EQ(out(), "3 GROUPS IMPORTED: RECORDS 2 TO 4.\n");
  ASSERT_EQ(Run({"import", "checks", Fixture("checks.csv")}), 0) << err();
  EXPECT_EQ(out(), "11 ENTRIES IMPORTED: RECORDS 2 TO 12.\n");
  EXPECT_EQ(err(), "");

  // The rebuilt copy is made from this same snapshot, so equality means that a complete rebuild
  // finds nothing to alter in what three imports left behind.
  const FileSnapshot files = Files();
  EXPECT_EQ(files, RebuiltCopy(files));
  // The first row is the balance forward: below 0, no account.
  CheckEntry forward = EntryOf(fake_->files, 2);
  EXPECT_EQ(CentsText(EntryAmount(forward)), "-12.50");
  EXPECT_EQ(forward.ledger_account(), "    ");
  // Row n of the file is record n + 1, so this is the fourth row. Stored fields have a fixed
  // width: the number is set to the right in 5 columns, the description is filled with blanks to
  // 30, and the date is month, day and year in two digits each, 010526 for January 5, 2026.
  CheckEntry market = EntryOf(fake_->files, 5);
  EXPECT_EQ(market.check_number(), "  102");
  EXPECT_EQ(market.date(), "010526");
  EXPECT_EQ(market.description(), Field("GROCERIES, MILK", 30));
  MbfBytes typed;
  // The amount is compared as its 8 stored bytes, not as text. A value that only prints as 62.40
  // but differs in its last bits would fail here.
  ASSERT_TRUE(EncodeDecimalAmount("62.40", &typed).ok());
  EXPECT_EQ(market.bytes().substr(CheckEntry::kAmountOffset, 8),
            std::string(typed.begin(), typed.end()));
  EXPECT_EQ(EntryOf(fake_->files, 7).description(), Field("DINNER AT \"JOE'S\"", 30));
  EXPECT_EQ(EntryOf(fake_->files, 8).account(), "  2001");

  // More rows go after the last entry; a row is never the balance forward
  // again.
  Give("more.csv",
       "kind,number,date,payee,amount,ledger,description,reconciled,account\n"
       "D,,2026-02-01,ACME WIDGET CO,1450.00,1000,PAY,N,\n");
  // The register ends at record 12, so the row becomes record 13. A single row also takes the
  // singular wording, ENTRY and RECORD.
  ASSERT_EQ(Run({"import", "checks", "more.csv"}), 0) << err();
  EXPECT_EQ(out(), "1 ENTRY IMPORTED: RECORD 13.\n");
  EXPECT_EQ(Files(), RebuiltCopy(Files()));
}

// The exports are kept in memory because the book they come from is replaced before they are read
// back. The same table order serves both directions, ledger before checks, so the codes in the
// check rows are known when they arrive.
TEST_F(CsvTablesTest, AnExportImportedIntoAnEmptyAccountGivesTheSameFiles) {
  for (const char* table : {"ledger", "groups", "checks"}) ImportFixture(table);
  const FileSnapshot first = Files();
  std::map<std::string, std::string> exported;
  for (const char* table : {"ledger", "groups", "checks"}) {
    ASSERT_EQ(Run({"export", table}), 0) << err();
    exported[table] = out();
  }
  // Groups come out in record order and are not sorted: AU stays behind HS.
  EXPECT_EQ(exported["groups"], "code,title\r\nFD,FOOD\r\nHS,HOUSING\r\nAU,AUTOMOBILE\r\n");
  // Empty columns are written as nothing between commas. The two commas after N are the empty
  // account and the empty part, so the part column is there even for an entry that is not split.
  // Quotes inside the description are doubled and the field is put in quotes.
  EXPECT_NE(exported["checks"].find("\r\nW,,2026-01-20,CASH WITHDRAWAL,60.00,2000,"
                                    "\"DINNER AT \"\"JOE'S\"\"\",N,,\r\n"),
            std::string::npos)
      << exported["checks"];

  Use(EmptyBook());
  for (const char* table : {"ledger", "groups", "checks"}) {
    Give(std::string(table) + ".out", exported[table]);
    ASSERT_EQ(Run({"import", table, std::string(table) + ".out"}), 0) << table << ": " << err();
  }
  EXPECT_EQ(Files(), first);
}

// A split entry's records are rows with the part column; the export writes
// them as the file had them, and they come back as the same records.
TEST_F(CsvTablesTest, ASplitEntryIsItsRowsWithTheirParts) {
  ImportFixture("ledger");
  ASSERT_EQ(Run({"import", "checks", Fixture("split_checks.csv")}), 0) << err();
  EXPECT_EQ(out(), "5 ENTRIES IMPORTED: RECORDS 2 TO 10.\n");
  std::string kinds;
  // A kind is two characters, and a plus in the second marks a record that continues the entry
  // above it. The nine records are therefore five entries: 2 alone, 3 to 5, 6 and 7, 8 alone, and
  // 9 and 10. That is why the report says 5 entries but records 2 to 10.
  for (int r = 2; r <= 10; ++r) kinds += EntryOf(fake_->files, r).kind() + "|";
  EXPECT_EQ(kinds, "D |C |C+|D+|D |W+|C |C |C+|");
  // Record 5 is the third part of the entry that begins at record 3. A later part keeps an account
  // of its own, and its kind may differ from the first part's.
  EXPECT_EQ(EntryOf(fake_->files, 5).account(), "  2001");
  EXPECT_EQ(Files(), RebuiltCopy(Files()));
  const FileSnapshot first = Files();

  ASSERT_EQ(Run({"export", "checks"}), 0) << err();
  std::string want;
  // The fixture's lines end in a bare line feed and the export's in CR LF, so each line feed is
  // widened before the exact comparison.
  for (char c : ReadFile(TestData("split_checks.csv")))
    want += c == '\n' ? "\r\n" : std::string(1, c);
  EXPECT_EQ(out(), want);
  // Copied before the next Run, since out() holds just the latest command's output.
  const std::string checks = out();
  ASSERT_EQ(Run({"export", "ledger"}), 0) << err();
  const std::string ledger = out();

  Use(EmptyBook());
  Give("ledger.out", ledger);
  Give("checks.out", checks);
  ASSERT_EQ(Run({"import", "ledger", "ledger.out"}), 0) << err();
  ASSERT_EQ(Run({"import", "checks", "checks.out"}), 0) << err();
  EXPECT_EQ(Files(), first);
}

TEST_F(CsvTablesTest, ABadRowIsNamedAndNothingChanges) {
  ImportFixture("ledger");
  ImportFixture("groups");
  const char kHeader[] = "kind,number,date,payee,amount,ledger,description,reconciled,account\n";
  const char kGood[] = "C,200,2026-03-01,A PAYEE,10.00,2000,,N,\n";
  const std::string parts =
      "kind,number,date,payee,amount,ledger,description,reconciled,account,part\n"
      "D,,2026-03-01,BALANCE FORWARD,0,,,Y,,\n";
  // Builds one row of check 201. Kind, date and part number are open because those are the columns
  // in which the rows of one split are made to disagree; an empty part number means an entry that
  // is not split.
  auto part = [](const char* kind, const char* date, const char* number) {
    return std::string(kind) + ",201," + date + ",A PAYEE,1.00,2000,,N,," + number + "\n";
  };
  // The error is only the beginning of the message expected, as the comparison below cuts err() to
  // its length. A text here may therefore stop in the middle of a sentence.
  struct Case {
    const char* table;
    std::string csv;
    const char* error;
  } cases[] = {
      {"checks", std::string(kHeader) + kGood + "C,201,2026-03-01,\"OPEN,10.00,2000,,N,\n",
       "line 3: a quote opened in this row is never closed"},
      {"checks", std::string(kHeader) + kGood + "C,201,2026-03-01,A PAYEE,10.00,2000,,N\n",
       "line 3, column 9 (account): missing"},
      {"checks", std::string(kHeader) + kGood + "C,201,133184,A PAYEE,10.00,2000,,N,\n",
       "line 3, column 3 (date): THERE IS NO MONTH 13."},
      {"checks", std::string(kHeader) + kGood + "C,201,2026-02-30,A PAYEE,10.00,2000,,N,\n",
       "line 3, column 3 (date): FEBRUARY 2026 HAS 28 DAYS."},
      {"checks", std::string(kHeader) + kGood + "C,201,2026-03-01,A PAYEE,12.345,2000,,N,\n",
       "line 3, column 5 (amount): AN AMOUNT HAS AT MOST TWO DECIMALS."},
      {"checks", std::string(kHeader) + kGood + "C,201,2026-03-01,A PAYEE,-5,2000,,N,\n",
       "line 3, column 5 (amount): TYPE THE AMOUNT WITHOUT A SIGN"},
      {"checks", std::string(kHeader) + kGood + "C,201,2026-03-01,A PAYEE,1e3,2000,,N,\n",
       "line 3, column 5 (amount): \"1e3\" IS NO AMOUNT"},
      {"checks", std::string(kHeader) + kGood + "Q,201,2026-03-01,A PAYEE,1.00,2000,,N,\n",
       "line 3, column 1 (kind): THE KIND IS ONE OF C D P W S G."},
      {"checks", std::string(kHeader) + kGood + "C,201,2026-03-01,A PAYEE,1.00,2000,,maybe,\n",
       "line 3, column 8 (reconciled): RECONCILED IS Y OR N, NOT \"maybe\"."},
      {"checks",
       std::string(kHeader) + kGood + "C,201,2026-03-01,TWENTY-ONE CHARACTERS,1.00,2000,,N,\n",
       "line 3, column 4 (payee): A PAYEE HAS AT MOST 20 CHARACTERS; THIS ONE HAS 21."},
      {"checks", std::string(kHeader) + kGood + "C,201,2026-03-01,A PAYEE,1.00,2999,,N,\n",
       "line 3, column 6 (ledger): THERE IS NO LEDGER ACCOUNT 2999"},
      {"checks", "kind,number,date,payee,amount,ledger,description,account\n" + std::string(kGood),
       "line 1: the column reconciled is missing"},
      {"checks", parts + part("C", "2026-03-01", "2"),
       "line 3, column 10 (part): PART 2 WITHOUT PART 1 BEFORE IT."},
      {"checks", parts + part("C", "2026-03-01", "1") + part("C", "2026-03-01", "3"),
       "line 4, column 10 (part): PART 3 AFTER PART 1: THE PARTS OF AN ENTRY ARE 1, 2, ... IN A "
       "ROW."},
      {"checks", parts + part("C", "2026-03-01", "1") + part("C", "2026-03-02", "2"),
       "line 4, column 3 (date): A PART'S DATE IS ITS ENTRY'S, AS ON LINE 3."},
      {"checks",
       parts + part("C", "2026-03-01", "1") + part("C", "2026-03-01", "") +
           part("C", "2026-03-01", "2"),
       "line 3, column 10 (part): A SPLIT HAS TWO LINES OR MORE."},
      {"checks", parts + part("C", "2026-03-01", "one"),
       "line 3, column 10 (part): A PART IS 1 TO 30, OR EMPTY FOR AN ENTRY NOT SPLIT."},
      {"checks", parts + part("G", "2026-03-01", "1") + part("G", "2026-03-01", "2"),
       "line 3, column 10 (part): A GHOST ENTRY CANNOT BE SPLIT."},
      {"checks", parts + part("C", "2026-03-01", "1") + part("X", "2026-03-01", "2"),
       "line 4, column 1 (kind): THE KIND IS ONE OF C D P W S G."},
      {"checks",
       "kind,number,date,payee,amount,ledger,description,reconciled,account,part\n" +
           part("D", "2026-03-01", "1") + part("D", "2026-03-01", "2"),
       "line 2, column 10 (part): THE BALANCE FORWARD, THE FIRST ROW HERE, IS NOT SPLIT."},
      {"ledger", "code,name,class\n9000,NEW,EX\n2000,AGAIN,FD\n",
       "line 3, column 1 (code): THE CODE 2000 IS TAKEN IN THE BOOK."},
      {"ledger", "code,name,class\n9000,NEW,EX\n9000,AGAIN,FD\n",
       "line 3, column 1 (code): THE CODE 9000 IS ON LINE 2 ALREADY."},
      {"ledger", "code,name,class\n90000,NEW,EX\n",
       "line 2, column 1 (code): A LEDGER CODE HAS AT MOST 4"},
      {"ledger", "code,name,class\n9000,,EX\n",
       "line 2, column 2 (name): THE NAME CANNOT BE EMPTY."},
      {"groups", "code,title\nDP,INCOME\n", "line 2, column 1 (code): DP, TX, IN, LN"},
      {"groups", "code,title\nXX,A TITLE OF MORE THAN THIRTY CHARS\n",
       "line 2, column 2 (title): A TITLE HAS AT MOST 30 CHARACTERS"},
  };
  // One snapshot serves all the cases, since each refusal has to leave the book as the next case
  // expects it. If one case does change the files, the cases after it fail too, so look at the
  // first failure.
  const FileSnapshot before = Files();
  for (const Case& c : cases) {
    Give("bad.csv", c.csv);
    EXPECT_EQ(Run({"import", c.table, "bad.csv"}), 1) << c.csv;
    EXPECT_EQ(out(), "") << c.csv;
    const std::string want = std::string("checkbook import: ") + c.error;
    EXPECT_EQ(err().substr(0, want.size()), want) << c.csv;
    EXPECT_NE(err().find("NOTHING WAS CHANGED.\n"), std::string::npos) << err();
    EXPECT_EQ(Files(), before) << c.csv;
  }
}

// The CSV is a good one, so the book alone is the reason for the refusal. Each case alters one
// field of an otherwise empty book.
TEST_F(CsvTablesTest, RefusesABookItCannotChange) {
  struct Case {
    TestBook book;
    const char* error;
  } cases[] = {
      {[] {
         TestBook b = EmptyBook();
         // A current account of seven blanks means that none is chosen.
         b.current_account = "       ";
         return b;
       }(),
       "checkbook import: THERE IS NO CURRENT ACCOUNT"},
      {[] {
         TestBook b = EmptyBook();
         b.toggle = '0';
         return b;
       }(),
       "checkbook import: THE ACCOUNT HOME IS NOT INITIALIZED"},
  };
  for (const Case& c : cases) {
    Use(c.book);
    const FileSnapshot before = Files();
    EXPECT_EQ(Run({"import", "ledger", Fixture("ledger.csv")}), 1);
    EXPECT_EQ(err().substr(0, std::string(c.error).size()), c.error) << err();
    EXPECT_EQ(Files(), before);
    // An export needs an open account as well. It ends with 1, a refusal, and not with 2, which is
    // for a command line that is wrong in itself.
    EXPECT_EQ(Run({"export", "checks"}), 1);
  }
}

TEST_F(CsvTablesTest, AFileThatWouldPassTheRecordLimitIsRefused) {
  ImportFixture("ledger");
  // 32,765 records: the header and 32,764 entries.
  CheckEntry e;
  e.set_kind("D ");
  e.set_date("010126");
  e.set_ledger_account("1000");
  // The header record is kept from the real file; the entries after it are copies of one record,
  // which is enough because the test is about their count.
  std::string check = fake_->files.Contents(kCheck).substr(0, kCheckRecordLength);
  for (int i = 0; i < 32764; ++i) check += e.bytes();
  fake_->files.SetContents(kCheck, check);
  std::string help = fake_->files.Contents("/data/HELP.DAT");
  // HELP.DAT has records of 64 bytes counted from 1, hence the minus 1 in the offset. The end
  // pointer in it must be raised to 32765 along with the check file, or the two would disagree
  // about how many records there are.
  EofRecord eof(help.substr((TestBook::kCheckEof - 1) * 64, 64));
  eof.set_eof_pointer(32765);
  help.replace((TestBook::kCheckEof - 1) * 64, 64, eof.bytes());
  fake_->files.SetContents("/data/HELP.DAT", help);
  const FileSnapshot before = Files();
  // Three rows are the fewest that go too far: 32,765 + 3 is 32,768, while two rows would end at
  // 32,767 exactly.
  Give("three.csv",
       "kind,number,date,payee,amount,ledger,description,reconciled,account\n"
       "D,,010126,A,1.00,1000,,N,\nD,,010126,B,1.00,1000,,N,\nD,,010126,C,1.00,1000,,N,\n");
  EXPECT_EQ(Run({"import", "checks", "three.csv"}), 1);
  EXPECT_EQ(err(),
            "checkbook import: THE CHECK FILE WOULD PASS 32,767 RECORDS: IT HOLDS 32765, THE FILE "
            "ADDS 3. SPLIT (MAIN MENU 3) MOVES A YEAR OUT. NOTHING WAS CHANGED.\n");
  EXPECT_EQ(Files(), before);
}

// Exit status 2 stands for a command line that cannot be carried out as typed. Import and export
// judge it before they read the file, so names such as x.csv need not exist.
TEST_F(CsvTablesTest, CommandLinesThatAreNone) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"import"}, "checkbook import: a table (or ofx or csv) and a file are wanted; usage: "},
      {{"import", "payees", "x.csv"}, "checkbook import: there is no table 'payees'"},
      {{"import", "checks", "x.csv", "--dry-run"},
       "checkbook import: --ledger and --dry-run are for ofx and csv only"},
      {{"import", "ofx", "x.ofx", "--ledger"}, "checkbook import: --ledger needs a ledger code"},
      {{"import", "checks", "x.csv", "--force"}, "checkbook import: unknown option --force"},
      {{"import", "ofx", "x.ofx", "--show"},
       "checkbook import: --rules and --show are for csv only"},
      {{"import", "checks", "x.csv", "--rules", "x.rules"},
       "checkbook import: --rules and --show are for csv only"},
      {{"import", "csv", "x.csv", "--rules"}, "checkbook import: --rules needs a rules file"},
      {{"import", "csv", "x.csv", "--show", "--dry-run"},
       "checkbook import: --show or --dry-run, not both"},
      {{"export"}, "checkbook export: one table is wanted"},
      {{"export", "journal", "x"}, "checkbook export: one table is wanted"},
      {{"export", "payees"}, "checkbook export: there is no table 'payees'"},
      {{"show", "x"}, "checkbook show: unexpected argument 'x'"},
      {{"verify", "--all"}, "checkbook verify: unexpected argument '--all'"},
  };
  const FileSnapshot before = Files();
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.args[0];
    EXPECT_EQ(err().substr(0, std::string(c.error).size()), c.error) << err();
    // The first line feed has to be the last character, so the message is one line and is ended.
    EXPECT_EQ(err().find('\n'), err().size() - 1) << err();
  }
  // Here the command line is sound and only the file is missing, so the status is 1 and the
  // message says that nothing was changed.
  EXPECT_EQ(Run({"import", "checks", "/no/such/file.csv"}), 1);
  EXPECT_EQ(err(),
            "checkbook import: /no/such/file.csv: No such file or directory. NOTHING WAS "
            "CHANGED.\n");
  EXPECT_EQ(Files(), before);
}

// An import is one change of the book: a full disk at any of its writes
// refuses it (exit 1) and leaves every file as it was.
TEST_F(CsvTablesTest, AFullDiskAtAnyWriteOfAnImportChangesNothing) {
  ImportFixture("ledger");
  const std::string csv = Fixture("checks.csv");
  const FileSnapshot before = Files();
  int total = 0;
  {
    // A first pass in which no write fails only counts the writes, which sets how far the loop
    // below goes. DataCommand is called directly because the platform has to be the one with the
    // wrapped files.
    EveryWriteFiles counting(fake_->files, [](int) { return Status::Ok(); });
    Platform p = fake_->WithFiles(counting);
    std::string out, err;
    ASSERT_EQ(DataCommand(p, PosixInputs(), {"import", "checks", csv}, &out, &err), 0) << err;
    total = counting.writes();
  }
  int refused = 0;
  for (int nth = 1; nth <= total; ++nth) {
    // Each round gets a new platform, so nothing from an earlier refusal can help or spoil it. The
    // clock, the book's files and the CSV then have to be put back by hand.
    fake_ = std::make_unique<FakePlatform>();
    fake_->clock.set_today(kBookToday);
    for (const auto& [path, bytes] : before) fake_->files.SetContents(path, bytes);
    Fixture("checks.csv");
    // Just the nth write fails and later ones go through, so the import can still write while it
    // takes its change back.
    EveryWriteFiles full(fake_->files, [&](int n) {
      return n == nth ? Status::IOError("No space left on device") : Status::Ok();
    });
    Platform p = fake_->WithFiles(full);
    std::string out, err;
    const int status = DataCommand(p, PosixInputs(), {"import", "checks", csv}, &out, &err);
    // A failed write that the import can do without may still end in success; such a round is not
    // compared.
    if (status == 0) continue;
    ++refused;
    EXPECT_EQ(status, 1) << "write " << nth;
    EXPECT_EQ(Files(), before) << "write " << nth << " of " << total << ": " << err;
  }
  // Keeps the loop from passing emptily by way of the skip above. With 9 writes, 9 / 2 is 4, so at
  // least 5 of them would have to refuse the import.
  EXPECT_GT(refused, total / 2);
}

}  // namespace
}  // namespace checkbook::exchange
