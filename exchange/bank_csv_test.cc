/*
 * Drives the CSV import through the command line, from the file a bank gives to the records in the
 * book. A test puts a CSV and its rules file on a fake disk, runs the command, and compares its
 * output, its error line and the bytes of the book's files with what they should be. The test
 * book's next free record is 20, so new entries are looked for from there. Imports that succeed
 * are often run a second time, since a repeated export must add nothing, and snapshots taken
 * around a run show whether the book was touched.
 */
#include "exchange/bank_csv.h"

#include <gtest/gtest.h>

#include "book/entry_rules.h"
#include "exchange/entry_command.h"
#include "exchange/exchange_testing.h"
#include "foundation/text.h"

namespace checkbook::exchange {
namespace {

// The file that holds the register's entries, read directly to see what an import wrote.
constexpr char kCheck[] = "/data/CHOME.TXT";

// Begins with the register book; tests that go through several successful imports call Use again
// to get a fresh one.
class BankCsvTest : public DataTest {
 protected:
  BankCsvTest() { Use(RegisterBook()); }
  // Records count from 1, so record 20 is the twentieth piece of the file, after 19 record
  // lengths.
  CheckEntry Entry(int record) const {
    return CheckEntry(fake_->files.Contents(kCheck).substr(
        static_cast<size_t>(record - 1) * kCheckRecordLength, kCheckRecordLength));
  }
  // The book's payee rules.
  void GiveBookRules(const std::string& text) {
    // Replaces the file's whole text, so a second call in a test drops the rules of the first; an
    // empty text gives a file without rules.
    Give(fake_->files.DriveDirectory('\0') + "/checkbook.rules", text);
  }
  // A bank CSV and its rules beside it; returns the CSV's path.
  std::string GiveCsv(const std::string& csv, const std::string& rules) {
    // The path is the same at each call, so a new CSV and its rules take the place of the last
    // ones. It also makes the calls one account, as the account is taken from the file's name
    // where the rules give none. Tests that need two accounts say so in the rules.
    Give("/bank/export.csv", csv);
    Give("/bank/export.csv.rules", rules);
    return "/bank/export.csv";
  }
};

// Each example: a dry run changes nothing, the import adds its rows, a second
// import adds nothing, and the book is consistent after.
TEST_F(BankCsvTest, TheExamplesImportOnceAndOnlyOnce) {
  struct Case {
    const char* csv;
    const char* dry_run;  // what the dry run says
  };
  // The dry run's text is compared whole, including the note under an entry whose payee was cut.
  // The two withdrawals of 60.00 on 01/20/26 in the first example are alike in all that is shown,
  // and both must be entered.
  const Case cases[] = {
      {"checking.csv",
       "ADD  C  1042 01/05/26 CORNER MARKET             62.40 2000\n"
       "ADD  W       01/06/26 SAFEWAY STORE 1234 O      45.10 7000\n"
       "     PAYEE CUT TO 20 CHARACTERS FROM \"SAFEWAY STORE 1234 OAKLAND CA\"\n"
       "ADD  D       01/15/26 ACME WIDGET CO PAYRO    1450.00 7000\n"
       "     PAYEE CUT TO 20 CHARACTERS FROM \"ACME WIDGET CO PAYROLL DEPOSIT\"\n"
       "ADD  W       01/20/26 ATM WITHDRAWAL            60.00 7000\n"
       "ADD  W       01/20/26 ATM WITHDRAWAL            60.00 7000\n"
       "ADD  S       01/31/26 MONTHLY SERVICE FEE        3.50 4200\n"
       "DRY RUN: 6 ENTRIES WOULD BE ADDED, 0 ALREADY IN THE REGISTER. NOTHING WAS CHANGED.\n"},
      {"card.csv",
       "ADD  P       02/02/26 Bell Telephone            18.25 7000\n"
       "ADD  W       02/03/26 SAFEWAY STORE 1234 O    1204.99 7000\n"
       "     PAYEE CUT TO 20 CHARACTERS FROM \"SAFEWAY STORE 1234 OAKLAND CA\"\n"
       "ADD  W       02/10/26 SHELL                     25.00 4000\n"
       "ADD  D       02/14/26 TRANSFER FROM SAVING     200.00 7000\n"
       "     PAYEE CUT TO 20 CHARACTERS FROM \"TRANSFER FROM SAVINGS\"\n"
       "DRY RUN: 4 ENTRIES WOULD BE ADDED, 0 ALREADY IN THE REGISTER. NOTHING WAS CHANGED.\n"},
      {"day_first.csv",
       "ADD  W       04/03/26 CAF\u00c9 CENTRAL              12.50 2000\n"
       "ADD  D       04/04/26 ACME SALARY             2100.00 1000\n"
       "DRY RUN: 2 ENTRIES WOULD BE ADDED, 0 ALREADY IN THE REGISTER. NOTHING WAS CHANGED.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    // A new book for each example, so that its first record is 20 again and no entry of another
    // example can match.
    Use(RegisterBook());
    // Puts the rules file on the disk beside the CSV; the import finds it there by name, so its
    // path is not needed.
    Fixture(std::string(c.csv) + ".rules");
    const std::string csv = Fixture(c.csv);
    // The card example is the one run with a fallback code from the command line; the other two
    // are placed without it.
    const std::vector<std::string> extra = std::string(c.csv) == "card.csv"
                                               ? std::vector<std::string>{"--ledger", "7000"}
                                               : std::vector<std::string>{};
    // Adds the same options to the dry run, the import and its repetition, which could otherwise
    // differ in more than --dry-run.
    auto run = [&](std::vector<std::string> args) {
      args.insert(args.end(), extra.begin(), extra.end());
      return Run(args);
    };
    const FileSnapshot before = Files();
    ASSERT_EQ(run({"import", "csv", csv, "--dry-run"}), 0) << err();
    EXPECT_EQ(out(), c.dry_run);
    EXPECT_EQ(Files(), before);

    ASSERT_EQ(run({"import", "csv", csv}), 0) << err();
    EXPECT_NE(out().find(" ADDED: RECORDS 20 TO "), std::string::npos) << out();
    const FileSnapshot once = Files();
    // A rebuilt copy that equals the files shows that the import left links and indices as a full
    // rebuild would.
    EXPECT_EQ(once, RebuiltCopy(once));

    ASSERT_EQ(run({"import", "csv", csv}), 0) << err();
    // The second run finds its rows by the ids the first one stored: it lists no entry as added,
    // and not a byte differs.
    EXPECT_NE(out().find("0 ENTRIES ADDED"), std::string::npos) << out();
    EXPECT_EQ(out().find("ADD "), std::string::npos) << out();
    EXPECT_EQ(Files(), once);
    EXPECT_EQ(Run({"verify"}), 0) << out();
  }
}

// Goes down the sources of a code, one case for each step, to show which wins when several could
// answer.
TEST_F(BankCsvTest, TheLedgerCodeComesFromTheFirstThatPlacesTheRow) {
  // CORNER MARKET's last entry is on 2000.
  struct Case {
    const char* payee;
    const char* csv_rules;   // added to the rules file
    const char* book_rules;  // checkbook.rules
    // Given as 7000 in all the cases, so each result other than 7000 shows a source that comes
    // before the option.
    const char* option;      // --ledger
    const char* ledger;
  };
  // In the first case both files have a block that fits, and the CSV's own wins with 3000. In the
  // second the book's block turns the payee into CORNER MARKET, whose last entry is on 2000, yet
  // the block's 3100 counts. In the third the block does not fit the payee, so the last entry's
  // 2000 comes before the ledger rule's 8000. The new shop has no history and falls to that rule,
  // and without one to the option.
  const Case cases[] = {
      {"CORNER MARKET #7", "if corner\n  ledger 3000\n", "if CORNER\n  ledger 3100\n", "7000",
       "3000"},
      {"CORNER MARKET #7", "", "if CORNER\n  payee CORNER MARKET\n  ledger 3100\n", "7000", "3100"},
      {"CORNER MARKET", "ledger 8000\n", "if SAFEWAY\n  ledger 3100\n", "7000", "2000"},
      {"NEW SHOP", "ledger 8000\n", "", "7000", "8000"},
      {"NEW SHOP", "", "", "7000", "7000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.payee) + " / " + c.csv_rules + " / " + c.book_rules);
    Use(RegisterBook());
    GiveBookRules(c.book_rules);
    // The amount has its minus sign at the end, a form some banks use; it is read as -12.00.
    const std::string csv = GiveCsv("03/01/2026,12.00-," + std::string(c.payee) + "\n",
                                    std::string("fields date, amount, payee\n") + c.csv_rules);
    ASSERT_EQ(Run({"import", "csv", csv, "--ledger", c.option}), 0) << err();
    EXPECT_EQ(Entry(20).ledger_account(), c.ledger) << out();
  }
}

TEST_F(BankCsvTest, RowsThatNothingPlacesAreAllNamedAndNothingChanges) {
  const std::string csv = GiveCsv(
      "Date,Amount,Payee\n"
      "03/01/2026,-5.00,NEW SHOP\n"
      "03/02/2026,-7.00,CORNER MARKET\n"
      "03/03/2026,9.00,OTHER SHOP\n",
      "skip 1\nfields date, amount, payee\n");
  const FileSnapshot before = Files();
  // The empty string stands for the real import: a dry run has to refuse the same rows in the same
  // words.
  for (const char* dry : {"--dry-run", ""}) {
    std::vector<std::string> args = {"import", "csv", csv};
    if (*dry) args.push_back(dry);
    EXPECT_EQ(Run(args), 1) << dry;
    EXPECT_EQ(err(),
              "checkbook import: no ledger code for 2 rows: line 2 (2026-03-01 -5.00 NEW SHOP), "
              "line 4 (2026-03-03 9.00 OTHER SHOP); give them an if block, a ledger rule or "
              "--ledger CODE. NOTHING WAS CHANGED.\n")
        << dry;
    EXPECT_EQ(Files(), before);
  }
}

// A row already in the register needs no ledger code: the deposit of
// 06/24/87, whose payee the bank writes longer, is that entry.
TEST_F(BankCsvTest, ARowAlreadyInTheRegisterNeedsNoCode) {
  // Neither the rules nor the command line gives a code. If codes were asked for before the row
  // was matched with the register, this import would be refused.
  const std::string csv =
      GiveCsv("06/24/1987,400.00,SMITH & SONS INC\n", "fields date, amount, payee\n");
  ASSERT_EQ(Run({"import", "csv", csv, "--dry-run"}), 0) << err();
  EXPECT_NE(out().find("MATCH 1987-06-24 400.00 SMITH & SONS INC: RECORD 12"), std::string::npos)
      << out();
  ASSERT_EQ(Run({"import", "csv", csv}), 0) << err();
  // The match adds no record, and the row counts as already entered.
  EXPECT_NE(out().find("0 ENTRIES ADDED, 1 ALREADY IN THE REGISTER."), std::string::npos) << out();
}

// Each case has one mistake, in the CSV or in its rules file, and the message must name the file
// and line where it stands, or else the row itself.
TEST_F(BankCsvTest, MistakesAreRefusedWithTheirFileAndLine) {
  struct Case {
    // A string with its own length and not a pointer, since the UTF-16 case holds zero bytes, at
    // which a plain literal would end. Its length, 6, is given for the same reason.
    std::string csv;
    const char* rules;
    // Without the command's name in front and the closing words, which the loop adds.
    const char* error;
  };
  const Case cases[] = {
      {"2026-03-01,-5.00,X\n", "fields date, amount, payee\nledger 7000\n",
       "export.csv line 1, column 1 (date): the date '2026-03-01' does not fit the date format."},
      {"03/01/2026,-5.00\n", "fields date, amount, payee\n",
       "export.csv line 1: the row has 2 fields, the rules name 3."},
      {"03/01/2026,five,X\n", "fields date, amount, payee\n",
       "export.csv line 1, column 2 (amount): the amount 'five' is no amount of up to two "
       "decimals."},
      // A reason that is a sentence of its own keeps its one full stop.
      {"02/30/2026,-5.00,X\n", "fields date, amount, payee\n",
       "export.csv line 1, column 1 (date): the date '02/30/2026': FEBRUARY 2026 HAS 28 DAYS."},
      {"03/01/2026,-5.00,X,Q\n", "fields date, amount, payee, kind\n",
       "export.csv line 1, column 4 (kind): THE KIND IS ONE OF C D P W S G."},
      {"03/01/2026,-5.00,X\n", "fields date, amount, payee\nledger 70000\n",
       "export.csv.rules line 2: A LEDGER CODE HAS AT MOST 4 CHARACTERS."},
      {std::string("\xFF\xFE"
                   "0\0"
                   "3\0",
                   6),
       "fields date, amount, payee\n",
       "export.csv line 1: the file is UTF-16 text; save it as CSV in UTF-8."},
      // Bytes the rules' encoding has no character for, in any column.
      {"Date,Payee\n03/01/2026,-5.00,CAF\xC9\n", "skip 1\nfields date, amount, payee\n",
       "export.csv line 2, column 3 (payee): THE BYTE C9 (HEXADECIMAL) IS NOT UTF-8: THE FILE IS "
       "NOT UTF-8 (SAY \"encoding windows-1252\" IN THE RULES FILE IF IT IS)."},
      {"03/01/2026,-5.00,X,\xE9t\xE9\n", "fields date, amount, payee\n",
       "export.csv line 1, column 4: THE BYTE E9 (HEXADECIMAL) IS NOT UTF-8: THE FILE IS NOT "
       "UTF-8 (SAY \"encoding windows-1252\" IN THE RULES FILE IF IT IS)."},
      {"03/01/2026,-5.00,\xC5\x81\xC3\xB3"
       "D\xC5\xB9\n",
       "fields date, amount, payee\nencoding windows-1252\n",
       "export.csv line 1, column 3 (payee): THE BYTE 81 (HEXADECIMAL) IS NOT WINDOWS-1252: THE "
       "FILE IS NOT WINDOWS-1252 (SAY \"encoding utf-8\" IN THE RULES FILE IF IT IS UTF-8)."},
      {"\xEF\xBB\xBF"
       "03/01/2026,-5.00,CAF\xC3\x89\n",
       "fields date, amount, payee\nencoding windows-1252\n",
       "export.csv line 1: THE FILE BEGINS AS UTF-8 DOES, WITH ITS BYTE ORDER MARK (SAY "
       "\"encoding utf-8\" IN THE RULES FILE)."},
      {"03/01/2026,-5.00,X,C\n", "fields date, amount, payee, kind\nledger 7000\n",
       "export.csv line 1: a check (kind C) needs its number, 1-99999."},
      {"03/01/2026,-5.00,X,9999\n", "fields date, amount, payee, ledger\n",
       "line 1 (2026-03-01 -5.00 X): there is no ledger account 9999."},
      {"03/01/2026,-5.00,X\n", "fields date, amount, payee\nseparator |\n",
       "export.csv.rules line 2: the separator is , or ; or tab."},
      {"03/01/2026,-5.00,X\n", "fields date, amount, payee\nif X\n  ledger 9999\n",
       "export.csv.rules line 2: there is no ledger account 9999."},
  };
  // The cases share one book: a refusal leaves it as it was, which is checked after each.
  for (const Case& c : cases) {
    const std::string csv = GiveCsv(c.csv, c.rules);
    // Taken after the CSV and its rules are in place, so that they cannot count as a change.
    const FileSnapshot before = Files();
    EXPECT_EQ(Run({"import", "csv", csv}), 1) << c.error;
    EXPECT_EQ(err(), "checkbook import: " + std::string(c.error) + " NOTHING WAS CHANGED.\n")
        << c.csv;
    EXPECT_EQ(Files(), before);
  }
  // A file with no rules beside it and no --rules option is refused, since nothing says what its
  // columns are.
  Give("/bank/alone.csv", "03/01/2026,-5.00,X\n");
  EXPECT_EQ(Run({"import", "csv", "/bank/alone.csv"}), 1);
  EXPECT_NE(err().find("a bank CSV needs its rules file"), std::string::npos) << err();
}

// A bank's text is taken whatever it holds: what the book's character set
// lacks becomes the nearest character it has, named once in one note, at
// most ten of them by name.
TEST_F(BankCsvTest, ACharacterTheBookLacksBecomesTheNearestWithOneNote) {
  // Both encodings must lead to the same kind of result. The book can hold ó and é, which stay as
  // the single bytes A2 and 82, while Ł and ź become L and z and the euro sign E. One character
  // can also become several: the ellipsis turns into three full stops.
  struct Case {
    const char* what;
    std::string csv;
    const char* rules;
    std::string payee, description;  // of record 20, as the files hold them
    // One note for the whole file. In the first case the two rows have 6 and 10 such characters,
    // 16 in all; the first ten are named, which takes four from the second row and leaves 6 to be
    // counted.
    const char* note;
  } cases[] = {
      {"UTF-8",
       "03/01/2026,-5.00,\u0141\u00f3d\u017a Caf\u00e9,\u201cDeli\u201d \u2013 10\u20ac\n"
       "03/02/2026,-7.00,\u0100\u0102\u0104\u0106\u0108\u010a\u010c\u010e\u0110\u0112,\n",
       "fields date, amount, payee, description\nledger 7000\n",
       "L\xA2"
       "dz Caf\x82",
       "\"Deli\" - 10E",
       "NOTE 16 CHARACTERS THAT THE BOOK'S CHARACTER SET LACKS WERE REPLACED OR DROPPED: \u0141, "
       "\u017a, \u201c, \u201d, \u2013, \u20ac, \u0100, \u0102, \u0104, \u0106 AND 6 MORE.\n"},
      {"Windows-1252",
       "03/01/2026;5.00;\x93"
       "Caf\xE9\x94 \x96 \x80"
       "5;\x85\n",
       "separator ;\nencoding windows-1252\namount-sign out-positive\n"
       "fields date, amount, payee, description\nledger 7000\n",
       "\"Caf\x82\" - E5", "...",
       "NOTE 5 CHARACTERS THAT THE BOOK'S CHARACTER SET LACKS WERE REPLACED OR DROPPED: \u201c, "
       "\u201d, \u2013, \u20ac, \u2026.\n"},
  };
  for (const Case& c : cases) {
    // A new book for each case, so that its first row is record 20 again.
    Use(RegisterBook());
    const std::string csv = GiveCsv(c.csv, c.rules);
    ASSERT_EQ(Run({"import", "csv", csv}), 0) << c.what << ": " << err();
    EXPECT_NE(out().find(c.note), std::string::npos) << c.what << ": " << out();
    // Compared at the field's full width, so the blanks that fill it are checked too.
    EXPECT_EQ(Entry(20).payee(), Field(c.payee, CheckEntry::kPayeeWidth)) << c.what;
    EXPECT_EQ(Entry(20).description(), Field(c.description, CheckEntry::kDescriptionWidth))
        << c.what;
  }
}

TEST_F(BankCsvTest, ShowPrintsTheFirstRowsAndChangesNothing) {
  const FileSnapshot before = Files();
  Fixture("checking.csv.rules");
  ASSERT_EQ(Run({"import", "csv", Fixture("checking.csv"), "--show"}), 0) << err();
  EXPECT_EQ(out(),
            "LINE 2: 2026-01-05    1042 CORNER MARKET            -62.40 2000 \n"
            "LINE 3: 2026-01-06         SAFEWAY STORE 1234 OAKLAND CA     -45.10 7000 \n"
            "LINE 4: 2026-01-15         ACME WIDGET CO PAYROLL DEPOSIT    1450.00 7000 \n"
            "LINE 5: 2026-01-20         ATM WITHDRAWAL           -60.00 7000 \n"
            "LINE 6: 2026-01-20         ATM WITHDRAWAL           -60.00 7000 \n"
            "LINE 7: 2026-01-31 S       MONTHLY SERVICE FEE       -3.50 4200 \n"
            "6 ROWS. NOTHING WAS CHANGED.\n");
  EXPECT_EQ(Files(), before);
}

TEST_F(BankCsvTest, AnOverlappingExportAddsOnlyWhatIsNew) {
  // One account's exports under two names: the account rule makes them one.
  const std::string rules = "fields date, amount, payee\naccount checking\nledger 7000\n";
  // The two rows of 01/31 are alike and get the counts 1 and 2, so this file fills records 20 to
  // 22.
  Give("/bank/jan.csv", "01/30/2026,-60.00,ATM\n01/31/2026,-60.00,ATM\n01/31/2026,-60.00,ATM\n");
  Give("/bank/jan.csv.rules", rules);
  ASSERT_EQ(Run({"import", "csv", "/bank/jan.csv"}), 0) << err();
  // The next export repeats the last day.
  Give("/bank/feb.csv",
       "01/31/2026,-60.00,ATM\n01/31/2026,-60.00,ATM\n02/01/2026,-60.00,ATM\n"
       "02/01/2026,-60.00,ATM\n");
  Give("/bank/feb.csv.rules", rules);
  ASSERT_EQ(Run({"import", "csv", "/bank/feb.csv"}), 0) << err();
  // The counting starts again with each file, so the two rows of 01/31 get the same ids as in
  // January and are skipped. The two of 02/01 are new and become records 23 and 24. Without the
  // account rule, the names jan and feb would stand for two accounts.
  EXPECT_NE(out().find("2 ENTRIES ADDED: RECORDS 23 TO 24, 2 ALREADY IN THE REGISTER.\n"),
            std::string::npos)
      << out();
  EXPECT_EQ(Run({"verify"}), 0) << out();
}

TEST_F(BankCsvTest, TheRulesFileCanBeNamed) {
  Give("/bank/march.csv", "03/01/2026;-5.00;NEW SHOP\n");
  // Neither in the CSV's folder nor under its name, so the import can find these rules through the
  // option alone.
  Give("/rules/bank.rules", "separator ;\nfields date, amount, payee\nledger 7000\n");
  ASSERT_EQ(Run({"import", "csv", "/bank/march.csv", "--rules", "/rules/bank.rules"}), 0) << err();
  EXPECT_EQ(Entry(20).payee(), Field("NEW SHOP", CheckEntry::kPayeeWidth));
}

TEST_F(BankCsvTest, TheBooksPayeeRulesPlaceADownloadsTransactionsToo) {
  // The payee rules work for OFX downloads as they do for CSV. The block is written in small
  // letters and must still fit the bank's text; it sets both the payee and the code, while
  // --ledger serves the transactions it does not fit.
  GiveBookRules("if shell station\n  payee SHELL\n  ledger 4000\n");
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank.ofx"), "--ledger", "7000"}), 0) << err();
  EXPECT_NE(out().find("ADD  W       01/16/26 SHELL                     24.10 4000\n"),
            std::string::npos)
      << out();
  GiveBookRules("# fuel\nif shell\n  ledger 4100\n");
  EXPECT_EQ(Run({"import", "ofx", Fixture("bank.ofx")}), 1);
  EXPECT_EQ(err(),
            "checkbook import: checkbook.rules line 2: there is no ledger account 4100. "
            "NOTHING WAS CHANGED.\n");
  // A split's codes are checked as the rule's own.
  GiveBookRules("if shell\n  ledger 4000\n  split 4100=10.00\n");
  // The block's own code 4000 exists, so it is the code of the split part that stops the import.
  EXPECT_EQ(Run({"import", "ofx", Fixture("bank.ofx")}), 1);
  EXPECT_EQ(err(),
            "checkbook import: checkbook.rules line 1: there is no ledger account 4100. "
            "NOTHING WAS CHANGED.\n");
}

// A rule's fixed parts split off the entry, the rest on the code it would
// have had; parts of the whole amount are the entry; parts of more are not
// applied.
TEST_F(BankCsvTest, APayeeRulesSplitTakesItsFixedPartsOffTheEntry) {
  const std::string csv = GiveCsv(
      "01/06/2026,-45.10,SAFEWAY STORE\n01/07/2026,-5.00,SAFEWAY\n01/08/2026,12.50,SAFEWAY\n",
      "fields date, amount, payee\naccount checking\nledger 7000\n"
      "if SAFEWAY\n  ledger 2000\n  split 3000=10.00=SOAP\n  split 8000=2.50\n");
  ASSERT_EQ(Run({"import", "csv", csv}), 0) << err();
  EXPECT_EQ(out(),
            "ADD  W       01/06/26 SAFEWAY STORE             45.10 2000\n"
            "     SPLIT BY export.csv.rules line 4: 3000 10.00, 8000 2.50, THE REST 32.60 ON "
            "2000\n"
            "ADD  W       01/07/26 SAFEWAY                    5.00 2000\n"
            "     THE SPLIT OF export.csv.rules line 4 COMES TO 12.50, MORE THAN THE 5.00 OF "
            "THE TRANSACTION: NOT APPLIED\n"
            "ADD  D       01/08/26 SAFEWAY                   12.50 2000\n"
            "     SPLIT BY export.csv.rules line 4: 3000 10.00, 8000 2.50\n"
            "3 ENTRIES ADDED: RECORDS 20 TO 25, 0 ALREADY IN THE REGISTER.\n");
  std::string records;
  // Records 20 to 22 are the first row, 23 the second, 24 and 25 the third.
  for (int r = 20; r <= 25; ++r) {
    const CheckEntry e = Entry(r);
    // The plus sign in the kind marks the records that belong to the entry before them. It shows
    // here that an entry without a rest begins with a plain D, on the first part's code.
    records += e.kind() + " " + e.ledger_account() + " " + PlainAmount(EntryAmount(e)) + " " +
               Trim(e.description()) + "|";
  }
  EXPECT_EQ(records,
            "W  2000 32.60 |W+ 3000 10.00 SOAP|W+ 8000 2.50 |W  2000 5.00 |D  3000 10.00 SOAP|"
            "D+ 8000 2.50 |");
  EXPECT_EQ(Files(), RebuiltCopy(Files()));
  // Again: the split entries are the rows' own, matched by their sums.
  ASSERT_EQ(Run({"import", "csv", csv}), 0) << err();
  // Three rows are counted, not six records: a split entry answers for its row as one.
  EXPECT_NE(out().find("0 ENTRIES ADDED, 3 ALREADY IN THE REGISTER."), std::string::npos) << out();
  EXPECT_EQ(Run({"verify"}), 0) << out();
}

// A split entry typed before is its bank transaction by its sum, at its
// first record; a part of it is no transaction. The payee's code from its
// history is the entry's first record's, not its last part's.
TEST_F(BankCsvTest, ASplitEntryIsMatchedByItsSum) {
  std::string said, why;
  // Typed by hand, so it has no bank id. It fills records 20 and 21 and comes to 30.00 + 15.10 =
  // 45.10.
  ASSERT_EQ(EntryCommand(fake_->platform,
                         {"add", "W", "--date", "2026-01-06", "--payee", "SAFEWAY", "--split",
                          "2000=30.00", "--split", "3000=15.10"},
                         &said, &why),
            0)
      << why;
  const std::string rules = "fields date, amount, payee\nledger 7000\n";
  const std::string csv = GiveCsv("01/06/2026,-15.10,SAFEWAY\n01/06/2026,-45.10,SAFEWAY\n", rules);
  ASSERT_EQ(Run({"import", "csv", csv}), 0) << err();
  // The row of 15.10 has the same day, payee and amount as record 21, but that is a part and does
  // not match, so the row becomes record 22. Its code is 2000, from the first record of the split.
  // The row of 45.10 is matched by the sum and reported at record 20.
  EXPECT_EQ(out(),
            "ADD  W       01/06/26 SAFEWAY                   15.10 2000\n"
            "MATCH 2026-01-06 -45.10 SAFEWAY: RECORD 20 (SAME AMOUNT AND PAYEE, SAME DAY)\n"
            "1 ENTRY ADDED: RECORD 22, 1 ALREADY IN THE REGISTER.\n");
  // The entry is tied to that transaction: another account's of the same
  // day, amount and payee is another entry.
  const std::string other = GiveCsv("01/06/2026,-45.10,SAFEWAY\n", rules + "account savings\n");
  ASSERT_EQ(Run({"import", "csv", other}), 0) << err();
  // The same row now comes from the account savings. Record 20 already belongs to the other
  // account's transaction, so it is not matched again, and the row is entered as record 23.
  EXPECT_EQ(out(),
            "ADD  W       01/06/26 SAFEWAY                   45.10 2000\n"
            "1 ENTRY ADDED: RECORD 23, 0 ALREADY IN THE REGISTER.\n");
}

}  // namespace
}  // namespace checkbook::exchange
