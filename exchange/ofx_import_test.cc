/*
 * Runs the `import ofx` command on downloads against a fake file system and checks what it prints,
 * its exit code and the bytes it leaves in the account's files. A usual test sets up a book, runs
 * the import, reads the added entries back by record number, then imports again to see that
 * nothing is added twice. Snapshots of the files are the measure of "nothing was changed", for dry
 * runs and refusals as for repeats. Three files of the account matter here: the check file, the
 * bank id file and the reconcile file, and emptying the bank id file between two runs forces
 * matching by the entries themselves.
 */
#include "exchange/ofx_import.h"

#include <gtest/gtest.h>

#include "book/entry_rules.h"
#include "book/reconcile_file.h"
#include "exchange/entry_command.h"
#include "exchange/exchange_testing.h"
#include "foundation/files_testing.h"
#include "foundation/text.h"

namespace checkbook::exchange {
namespace {

// The book's account is HOME, so its files are `CHOME` with an extension of their own. They are
// paths in the fake file system, read and overwritten through `fake_->files`.
constexpr char kCheck[] = "/data/CHOME.TXT";
constexpr char kBankIds[] = "/data/CHOME.BID";

// Starts each test on a fresh register book and reads the check file's raw records, so that a test
// sees what was written and not what the program would say of it.
class OfxImportTest : public DataTest {
 protected:
  // The register's last entry is record 19, so the first entry an import adds is record 20; the
  // record numbers expected below rest on this. A test that wants another book, or a fresh one
  // halfway, calls `Use` again.
  OfxImportTest() { Use(RegisterBook()); }
  // Records are numbered from 1 and have a fixed length: record 20 starts at 19 times
  // `kCheckRecordLength`. Record 1 is no entry, so the first that makes sense here is 2. A record
  // beyond the end of the file makes `substr` throw or gives a short text.
  CheckEntry Entry(int record) const {
    return CheckEntry(fake_->files.Contents(kCheck).substr(
        static_cast<size_t>(record - 1) * kCheckRecordLength, kCheckRecordLength));
  }
  // Counts by the size of the file, less record 1, and so takes in stale records past the
  // register's end as well. It tells the number of entries only when the file ends with the last
  // one: 27 records are 26 entries.
  int Entries() const {
    return static_cast<int>(fake_->files.Contents(kCheck).size() / kCheckRecordLength) - 1;
  }
};

TEST_F(OfxImportTest, ABankDownloadBecomesEntriesOfTheirKinds) {
  // Two of the eight transactions get their code from the payee's earlier entries, CORNER MARKET
  // 2000 and BELL TELEPHONE 3100; the other six fall back on 7000.
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank.ofx"), "--ledger", "7000"}), 0) << err();
  // The whole report is compared, so its columns, the order of its lines and the notes under an
  // entry are fixed here. The sum at its end is the reconciled $2951.70 and the eight entries' net
  // $1383.80, which make $4335.50; less the bank's $1384.10 that is $2951.40 more.
  EXPECT_EQ(
      out(),
      "ADD  C  1042 01/05/26 CORNER MARKET             62.40 2000\n"
      "ADD  D       01/15/26 ACME WIDGET CO PAYRO    1450.00 7000\n"
      "     PAYEE CUT TO 20 CHARACTERS FROM \"ACME WIDGET CO PAYROLL DEPOSIT\"\n"
      "     MEMO CUT TO 30 CHARACTERS FROM \"SALARY JANUARY 2026 REF 99887766 EMPLOYER 4411\"\n"
      "ADD  W       01/16/26 SHELL STATION 0042        24.10 7000\n"
      "ADD  D       01/18/26 TRANSFER FROM SAVING     200.00 7000\n"
      "     PAYEE CUT TO 20 CHARACTERS FROM \"TRANSFER FROM SAVINGS\"\n"
      "ADD  W       01/20/26 ATM WITHDRAWAL            60.00 7000\n"
      "ADD  P       01/22/26 BELL TELEPHONE            31.20 3100\n"
      "ADD  W       01/25/26 CHECK                     85.00 7000\n"
      "     A CHECK WITHOUT A NUMBER 1-99999, ENTERED AS A WITHDRAWAL (W)\n"
      "ADD  S       01/31/26 MONTHLY SERVICE FEE        3.50 7000\n"
      "8 ENTRIES ADDED: RECORDS 20 TO 27, 0 ALREADY IN THE REGISTER.\n"
      // The bank's account is not the test book's.
      "THE BANK'S BALANCE ON 01/31/26 IS $1384.10: THE RECONCILED ENTRIES AND THE 8 ENTRIES OF "
      "THE DOWNLOAD COME TO $4335.50, $2951.40 MORE. RECONCILE (IN REGISTER) OFFERS THEM AS A "
      "STATEMENT.\n");
  EXPECT_EQ(err(), "");
  // Eight entries from record 20 on end at record 27. Had the stale record been kept and the
  // entries put after it, the file would hold one more.
  EXPECT_EQ(Entries(), 26);  // the stale record 20 was written over
  CheckEntry deposit = Entry(21);
  EXPECT_EQ(deposit.payee(), "ACME WIDGET CO PAYRO");
  EXPECT_EQ(deposit.description(), "SALARY JANUARY 2026 REF 998877");
  // An imported entry comes in with a blank mark. That the bank has cleared it is only offered to
  // the next reconcile and not written into the entry.
  EXPECT_EQ(deposit.reconcile_mark(), "  ");
  // The number is set to the right of a field of five characters, which is why a check number goes
  // no higher than 99999.
  EXPECT_EQ(Entry(20).check_number(), " 1042");
  // The ledger code of the payee's last entry wins over --ledger.
  EXPECT_EQ(Entry(20).ledger_account(), "2000");
  EXPECT_EQ(Files(), RebuiltCopy(Files()));
  // An id of each transaction, and the tie of the entry it became.
  EXPECT_EQ(fake_->files.Contents(kBankIds).size(), 16u * kBankIdRecordLength);
  // The bank's and the account's numbers stand before the transaction's id in the record, so the
  // same id in a download of another account is a different record.
  EXPECT_EQ(fake_->files.Contents(kBankIds).substr(0, kBankIdRecordLength),
            Field("021000021  0001112223 202601050001", kBankIdRecordLength));
}

TEST_F(OfxImportTest, ImportingTheSameDownloadAgainAddsNothing) {
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank.ofx"), "--ledger", "7000"}), 0) << err();
  // Taken after the first import, so it holds the bank id file too: the second run may not append
  // an id again, nor change the reconcile offer.
  const FileSnapshot once = Files();
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank.ofx"), "--ledger", "7000"}), 0) << err();
  EXPECT_NE(out().find("SKIP 2026-01-05 -62.40 CORNER MARKET: ALREADY IMPORTED (BANK ID "
                       "202601050001)\n"),
            std::string::npos)
      << out();
  EXPECT_NE(out().find("0 ENTRIES ADDED, 8 ALREADY IN THE REGISTER.\n"), std::string::npos);
  EXPECT_EQ(Files(), once);

  // The next month's download repeats two transactions.
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank2.qfx"), "--dry-run"}), 0) << err();
  EXPECT_NE(out().find("SKIP 2026-01-31 -3.50 MONTHLY SERVICE FEE: ALREADY IMPORTED (BANK ID "
                       "202601310008)\n"),
            std::string::npos)
      << out();
  EXPECT_EQ(Files(), once);
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank2.qfx")}), 0) << err();
  EXPECT_NE(out().find("ADD  W       02/03/26 CORNER MARKET             71.85 2000\n"),
            std::string::npos)
      << out();
  EXPECT_NE(out().find("1 ENTRY ADDED: RECORD 28, 2 ALREADY IN THE REGISTER.\n"), std::string::npos)
      << out();
  // The second import of this download must find three known transactions, the two repeated from
  // January and the one just added as record 28.
  const FileSnapshot next_month = Files();
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank2.qfx")}), 0) << err();
  EXPECT_NE(out().find("0 ENTRIES ADDED, 3 ALREADY IN THE REGISTER.\n"), std::string::npos)
      << out();
  EXPECT_EQ(Files(), next_month);
  EXPECT_EQ(Run({"verify"}), 0) << out();

  // Without the bank ids, the number, date and amount still find each one.
  fake_->files.SetContents(kBankIds, "");
  const FileSnapshot before = Files();
  // The ids are gone, so each transaction is judged against the register again. Record 21 holds
  // the payee cut to ACME WIDGET CO PAYRO, yet the download's full name must still agree with it;
  // otherwise a long payee would be added a second time.
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank.ofx"), "--ledger", "7000"}), 0) << err();
  EXPECT_NE(out().find("MATCH 2026-01-15 1450.00 ACME WIDGET CO PAYROLL DEPOSIT: RECORD 21 "
                       "(SAME AMOUNT AND PAYEE, SAME DAY)\n"),
            std::string::npos)
      << out();
  EXPECT_NE(out().find("0 ENTRIES ADDED, 8 ALREADY IN THE REGISTER.\n"), std::string::npos);
  // Only the check file is compared, since the bank id file was emptied before the snapshot and
  // this run fills it again.
  EXPECT_EQ(Snapshot(fake_->files).at("/data/CHOME.TXT"), before.at("/data/CHOME.TXT"));
  // ... and their ids (with their entries' ties) are recorded again.
  EXPECT_EQ(fake_->files.Contents(kBankIds).size(), 16u * kBankIdRecordLength);
}

TEST_F(OfxImportTest, ADryRunShowsAndChangesNothing) {
  const FileSnapshot before = Files();
  // The report gives the same ADD lines as a real import, while the snapshot covers the bank id
  // and reconcile files along with the register.
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank.ofx"), "--ledger", "7000", "--dry-run"}), 0)
      << err();
  EXPECT_NE(out().find("ADD  C  1042 01/05/26 CORNER MARKET"), std::string::npos) << out();
  EXPECT_NE(out().find("DRY RUN: 8 ENTRIES WOULD BE ADDED, 0 ALREADY IN THE REGISTER. NOTHING "
                       "WAS CHANGED.\n"),
            std::string::npos)
      << out();
  EXPECT_EQ(Files(), before);
}

TEST_F(OfxImportTest, RefusalsChangeNothing) {
  TempDir dir;
  const std::string garbage = dir.path() + "/garbage.ofx";
  {
    // The file is written to the real disk, where libofx reads it, and the same text is handed to
    // `Give` below. The path of `none.ofx` gets neither, which makes it the unreadable case.
    std::FILE* f = std::fopen(garbage.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("this is no statement\n", f);
    std::fclose(f);
  }
  Give(garbage, "this is no statement\n");
  // The first case leaves out `--ledger`: six of the eight transactions have no earlier entry of
  // their payee, and all six are named in one message, numbered by their place in the download.
  // Transactions 1 and 6 are missing from it because their payees place them.
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"import", "ofx", Fixture("bank.ofx")},
       "checkbook import: NO LEDGER CODE FOR 6 TRANSACTIONS: TRANSACTION 2 (2026-01-15 1450.00 "
       "ACME WIDGET CO PAYROLL DEPOSIT), TRANSACTION 3 (2026-01-16 -24.10 SHELL STATION 0042), "
       "TRANSACTION 4 (2026-01-18 200.00 TRANSFER FROM SAVINGS), TRANSACTION 5 (2026-01-20 "
       "-60.00 ATM WITHDRAWAL), TRANSACTION 7 (2026-01-25 -85.00 CHECK), TRANSACTION 8 "
       "(2026-01-31 -3.50 MONTHLY SERVICE FEE): NO PAYEE RULE (checkbook.rules) PLACES THEM AND "
       "THEIR PAYEES HAVE NO ENTRY BEFORE: GIVE THEM A RULE, OR A LEDGER CODE WITH --ledger "
       "CODE. NOTHING WAS CHANGED.\n"},
      {{"import", "ofx", Fixture("bank.ofx"), "--ledger", "9999"},
       "checkbook import: --ledger: THERE IS NO LEDGER ACCOUNT 9999. NOTHING WAS CHANGED.\n"},
      {{"import", "ofx", Fixture("broken.ofx"), "--ledger", "7000"},
       "checkbook import: " + TestData("broken.ofx") +
           " is refused: it ends before its closing </OFX>, cut off. NOTHING WAS CHANGED.\n"},
      {{"import", "ofx", garbage, "--ledger", "7000"},
       "checkbook import: " + garbage +
           " is no bank statement download (OFX or QFX) libofx can read. NOTHING WAS "
           "CHANGED.\n"},
      {{"import", "ofx", dir.path() + "/none.ofx"},
       "checkbook import: " + dir.path() + "/none.ofx cannot be read. NOTHING WAS CHANGED.\n"},
  };
  // One snapshot serves all the cases, as a refusal must leave the book as it was for the next
  // one. A refusal exits with 1, speaks on standard error alone and leaves the report empty, even
  // when it comes after the transactions were read.
  const FileSnapshot before = Files();
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 1) << c.args[2];
    EXPECT_EQ(err(), c.error);
    EXPECT_EQ(out(), "");
    EXPECT_EQ(Files(), before) << c.args[2];
  }
}

// The balance forward takes record 2 and the date of the download's earliest transaction. It is in
// the range of records but not in the count: records 2 to 5 are four, of which three are entries
// of the download.
TEST_F(OfxImportTest, ARegisterWithoutEntriesGetsItsBalanceForwardFirst) {
  Use(EmptyBook());
  // The ledger accounts have to be in the book before the import, because `--ledger` is refused
  // when its code names no account. With no earlier entries to go by, all three transactions
  // depend on that 2000.
  ImportFixture("ledger");
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank2.qfx"), "--ledger", "2000"}), 0) << err();
  EXPECT_NE(out().find("ADD  D       01/25/26 BALANCE FORWARD            0.00 \n"
                       "     THE BALANCE FORWARD, RECORD 2: CHANGE IT IN REGISTER\n"),
            std::string::npos)
      << out();
  EXPECT_NE(out().find("3 ENTRIES ADDED: RECORDS 2 TO 5, 0 ALREADY IN THE REGISTER.\n"),
            std::string::npos)
      << out();
  EXPECT_EQ(Entry(2).payee(), Field("BALANCE FORWARD", 20));
  EXPECT_EQ(Entry(3).kind(), "W ");  // a check without its number
  EXPECT_EQ(Files(), RebuiltCopy(Files()));
}

// Each download as some bank sends it, against the register of June and July
// 1987: what the dry run and the import say of it; the second import of it
// adds nothing, and the book stays whole.
TEST_F(OfxImportTest, DownloadsAsBanksSendThemImportOnce) {
  // The lines are looked for one by one, so a case lists only what it is about, and their order is
  // not tested. Where `--ledger` is left out, the payee's history must place whatever is added, or
  // the run would be refused: SHELL STATION takes 2000 that way. In near.ofx OAK STREET APTS gets
  // 3000 from its history although `--ledger` says 3100.
  struct Case {
    std::vector<std::string> args;  // the fixture first
    std::vector<std::string> lines;
  } cases[] = {
      {{"accounts.ofx", "--from-account", "2", "--ledger", "7000"},
       {"ADD  D       07/31/87 INTEREST PAID              4.12 7000\n",
        "ADD  W       07/06/87 TRANSFER TO CHECKING     200.00 7000\n"}},
      {{"accounts.ofx", "--from-account-id", "0001112223"},
       // 19 days from the register's: too far to be it.
       {"ADD  W       07/05/87 SHELL STATION             24.10 2000\n"}},
      // A charge is money out, a payment to the card money in.
      {{"card.ofx", "--from-account", "1", "--ledger", "2000"},
       {"ADD  W       07/06/87 CORNER MARKET             45.00 2000\n",
        "ADD  D       07/20/87 PAYMENT THANK YOU        200.00 2000\n"}},
      {{"invest.ofx", "--from-account", "1", "--ledger", "7000"},
       {"ADD  D       07/10/87 CASH DEPOSIT             500.00 7000\n"}},
      {{"recoverable.ofx"},
       {"NOTE libofx found an error in the file and read past it: 2 transactions read\n",
        "ADD  W       07/06/87 CORNER MARKET             12.00 2000\n",
        "ADD  W       07/07/87 CORNER MARKET              8.00 2000\n"}},
      {{"decimals.ofx"},
       {"NOTE transaction 1 (bank id 87070601): amount -12.3456 rounded to the cent\n",
        "ADD  W       07/06/87 CORNER MARKET             12.35 2000\n"}},
      {{"noname.ofx"},
       {"NOTE transaction 1 (bank id 87070601): no NAME, the memo is its payee\n",
        "ADD  W       07/06/87 COMPUTER STORE            19.99 6000\n"}},
      // Nothing new: no ledger code is wanted.
      {{"late_check.ofx"},
       {"MATCH 1987-07-24 -1250.00 CHECK 110: RECORD 19 (CHECK 110 OF THE SAME AMOUNT)\n",
        "CONFLICT 1987-07-10 -58.02 CHECK 108: CHECK 108 IS RECORD 17 FOR 58.20, LEFT OUT\n",
        "MATCH 1987-06-18 -24.10 SHELL OIL 1234 SPRINGFIELD: RECORD 9 (SAME AMOUNT AND PAYEE, 2 "
        "DAYS APART)\n",
        "0 ENTRIES WOULD BE ADDED, 2 ALREADY IN THE REGISTER, 1 LEFT OUT AS CONFLICTS."}},
      // At the window's edges, payees that agree and one that does not.
      {{"near.ofx", "--ledger", "3100"},
       {"MATCH 1987-07-10 -58.20 CORNER MARKET #12: RECORD 17 (SAME AMOUNT AND PAYEE, 7 DAYS "
        "APART)\n",
        "ADD  W       07/10/87 OAK STREET APTS          650.00 3000\n",
        "MATCH 1987-06-09 -48.75 Power Company: RECORD 6 (SAME AMOUNT AND PAYEE, 1 DAY APART)\n",
        "ADD  P       06/12/87 PACIFIC BELL              31.20 3100\n",
        // Check 108 of the same amount is another check.
        "ADD  C   111 07/05/87 CHECK 111                 58.20 3100\n"}},
      // A ghost entry is no bank's transaction: the check goes in beside it.
      {{"planned_check.ofx", "--ledger", "4000"},
       {"ADD  C   109 07/15/87 CHECK 109                300.00 4000\n"
        "     RECORD 18 IS A GHOST ENTRY OF THIS NUMBER AND AMOUNT: IT STAYS AS IT IS\n"}},
      {{"unknown_tag.ofx", "--ledger", "2000"},
       {"NOTE transaction 2 (bank id 87070602), line 20: libofx: element \"BOGUS\" undefined\n"}},
      {{"coffees.ofx", "--ledger", "2000"},
       {"ADD  W       07/06/87 BEAN THERE COFFEE          3.75 2000\n",
        "DRY RUN: 3 ENTRIES WOULD BE ADDED, 0 ALREADY IN THE REGISTER."}},
  };
  for (const Case& c : cases) {
    const std::string name = c.args[0];
    // A fresh book for each case: an entry added by one download could otherwise be matched by the
    // next, as several hold a CORNER MARKET purchase on nearly the same day.
    Use(RegisterBook());
    std::vector<std::string> args = {"import", "ofx", Fixture(name)};
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    std::vector<std::string> dry = args;
    dry.push_back("--dry-run");
    const FileSnapshot before = Files();
    ASSERT_EQ(Run(dry), 0) << name << ": " << err();
    // What the download itself holds wrong is told on standard error.
    for (const std::string& line : c.lines) {
      // Notes on the download go to standard error after the command's name, while the report is
      // on standard output. The table therefore marks them by their first word, and the prefix is
      // put before them here.
      const bool note = line.starts_with("NOTE ");
      const std::string& said = note ? err() : out();
      EXPECT_NE(said.find(note ? "checkbook import: " + line : line), std::string::npos)
          << name << ": " << line << "\n"
          << said;
    }
    EXPECT_EQ(Files(), before) << name;

    // The real import runs on the same book as the dry run, which left nothing behind, so it must
    // judge the transactions the same and print the same lines.
    ASSERT_EQ(Run(args), 0) << name << ": " << err();
    for (const std::string& line : c.lines) {
      // The counts are worded differently in a dry run ("WOULD BE ADDED"), so these lines cannot
      // be found in a real report. The notes are passed over as well, because only standard output
      // is searched here.
      if (line.starts_with("DRY RUN") || line.find("WOULD BE") != std::string::npos) continue;
      if (line.starts_with("NOTE ")) continue;
      EXPECT_NE(out().find(line), std::string::npos) << name << ": " << line << "\n" << out();
    }
    const FileSnapshot once = Files();
    // What was added or matched the first time now has its id recorded, and a conflict is still
    // left out, so this run has nothing to write.
    ASSERT_EQ(Run(args), 0) << name << ": " << err();
    EXPECT_NE(out().find("0 ENTRIES ADDED"), std::string::npos) << name << ": " << out();
    EXPECT_EQ(Files(), once) << name;
    EXPECT_EQ(Run({"verify"}), 0) << name << ": " << out();
  }
}

// statement.ofx clears the outstanding June entries 12 to 14 and July's pay
// (15) by 07/03/87, when the bank's balance is the book's reconciled
// $2951.70 with them and a new purchase of $12.00: $4701.20.
TEST_F(OfxImportTest, TheBanksBalanceIsOfferedToTheNextReconcile) {
  // A file that does not decode fails the test but still gives back a `ReconcileFile`, so the
  // caller must assert that there is an offer before reading through it.
  const auto offer = [&] {
    ReconcileFile side;
    Status s = DecodeReconcileFile(fake_->files.Contents("/data/CHOME.RCN"), &side);
    EXPECT_TRUE(s.ok()) << s.message();
    return side;
  };
  const std::vector<std::string> args = {"import", "ofx", Fixture("statement.ofx"), "--ledger",
                                         "2000"};
  ASSERT_EQ(Run(args), 0) << err();
  // Four transactions match records 12 to 15 and two are added as 20 and 21. The five entries up
  // to 07/03 bring $1749.50, the $12.00 purchase already taken off, and with the reconciled
  // $2951.70 that is the bank's $4701.20.
  EXPECT_NE(out().find("2 ENTRIES ADDED: RECORDS 20 TO 21, 4 ALREADY IN THE REGISTER.\n"
                       "THE BANK'S BALANCE ON 07/03/87 IS $4701.20: THE RECONCILED ENTRIES AND "
                       "THE 5 ENTRIES OF THE DOWNLOAD COME TO $4701.20, THE SAME. RECONCILE (IN "
                       "REGISTER) OFFERS THEM AS A STATEMENT.\n"),
            std::string::npos)
      << out();
  ReconcileFile side = offer();
  ASSERT_TRUE(side.offer);
  // An offer is not an open statement: it stands beside the session in the reconcile file, and an
  // import must not start one.
  EXPECT_FALSE(side.session);
  EXPECT_EQ(side.offer->statement_date, "070387");
  EXPECT_EQ(PlainAmount(side.offer->statement_balance), "4701.20");
  std::vector<int> ticked;
  for (const TickedEntry& t : side.offer->ticked) ticked.push_back(t.record);
  // The purchase of 07/08, after the balance, is not cleared by it.
  EXPECT_EQ(ticked, (std::vector<int>{12, 13, 14, 15, 20}));
  EXPECT_EQ(Run({"verify"}), 0) << out();

  const FileSnapshot once = Files();
  // Skipped transactions count among the cleared entries just as added ones do, so a run that adds
  // nothing still works out the same balance and the same ticks.
  ASSERT_EQ(Run(args), 0) << err();
  EXPECT_NE(out().find("0 ENTRIES ADDED, 6 ALREADY IN THE REGISTER.\nTHE BANK'S BALANCE ON "
                       "07/03/87 IS $4701.20"),
            std::string::npos)
      << out();
  EXPECT_EQ(Files(), once) << "the same offer";

  // A statement left open in reconcile keeps its place; the offer waits.
  Use(RegisterBook());
  // Starts from an empty `ReconcileFile`, so that it holds an open statement and no offer; the
  // offer found after the import can then only be the import's own.
  side = ReconcileFile();
  side.session = StatementSession{"063087", Amount(), false, {}};
  fake_->files.SetContents("/data/CHOME.RCN", EncodeReconcileFile(side, "HOME"));
  ASSERT_EQ(Run(args), 0) << err();
  EXPECT_NE(out().find("RECONCILE OFFERS THEM ONCE THE STATEMENT OF 06/30/87 LEFT OPEN IS "
                       "FINISHED.\n"),
            std::string::npos)
      << out();
  // Both must be there: the import may not end or replace the statement the user left open, nor
  // lose its own offer because of it.
  side = offer();
  EXPECT_TRUE(side.session);
  EXPECT_TRUE(side.offer);
}

// A check written as a split entry is matched by its sum, and the offer
// ticks every part of it.
TEST_F(OfxImportTest, ASplitCheckIsClearedWhole) {
  // The parts, 62.40 and 22.60, make the 85.00 of the bank's check; neither part alone has that
  // amount. The entry is dated three days before the bank's, which does not matter for a check,
  // matched by number and amount at any date.
  ASSERT_EQ(EntryCommand(fake_->platform,
                         {"add", "C", "--number", "111", "--date", "070587", "--payee", "SAFEWAY",
                          "--split", "2000=62.40", "--split", "3000=22.60"},
                         &out_, &err_),
            0)
      << err_;
  // No ledger code is given or needed, because the one transaction is matched and nothing is
  // added.
  ASSERT_EQ(Run({"import", "ofx", Fixture("split_check.ofx")}), 0) << err();
  EXPECT_NE(out().find("MATCH 1987-07-08 -85.00 CHECK 111: RECORD 20 (CHECK 111 OF THE SAME "
                       "AMOUNT)"),
            std::string::npos)
      << out();
  ReconcileFile side;
  ASSERT_TRUE(DecodeReconcileFile(fake_->files.Contents("/data/CHOME.RCN"), &side).ok());
  ASSERT_TRUE(side.offer);
  std::vector<int> ticked;
  for (const TickedEntry& t : side.offer->ticked) ticked.push_back(t.record);
  // The match is made at record 20, the first of the two. If the offer ticked that one alone,
  // reconcile would count 62.40 of the 85.00 as cleared.
  EXPECT_EQ(ticked, (std::vector<int>{20, 21}));
}

TEST_F(OfxImportTest, AnAccountOfSeveralOrNotABanksIsImportedOnlyWhenChosen) {
  // The account is settled before ledger codes are: the first case has no `--ledger` either, and
  // is refused for its accounts. An id must be the same to the last digit, as 0001112224 against
  // 0001112223 shows, and a card or investment statement has to be chosen even when it is the only
  // one. The errors may be just a beginning, since they are searched for and not compared whole.
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"accounts.ofx"},
       "THE DOWNLOAD HOLDS 2 ACCOUNTS (1. BANK 021000021 ACCOUNT 0001112223 CHECKING, 1 "
       "TRANSACTION; 2. BANK 021000021 ACCOUNT 0009998887 SAVINGS, 2 TRANSACTIONS): CHOOSE ONE "
       "WITH --from-account N OR --from-account-id ID. NOTHING WAS CHANGED.\n"},
      {{"accounts.ofx", "--from-account", "3"},
       "--from-account 3: THE DOWNLOAD HOLDS 2 ACCOUNTS (1. BANK"},
      {{"accounts.ofx", "--from-account-id", "0001112224"},
       "--from-account-id 0001112224: THE DOWNLOAD HAS NO SUCH ACCOUNT (1. BANK"},
      {{"card.ofx", "--ledger", "2000"},
       "THE DOWNLOAD IS A CREDIT CARD STATEMENT (1. BANK - ACCOUNT 4000123412341234 CREDITCARD, "
       "2 TRANSACTIONS), NO BANK ACCOUNT'S: IMPORT IT WITH --from-account 1. NOTHING WAS "
       "CHANGED.\n"},
      {{"invest.ofx", "--ledger", "2000"},
       "THE DOWNLOAD IS AN INVESTMENT STATEMENT (1. BANK - ACCOUNT 77001 INVESTMENT, 1 "
       "TRANSACTION), NO BANK ACCOUNT'S: IMPORT IT WITH --from-account 1. NOTHING WAS "
       "CHANGED.\n"},
  };
  const FileSnapshot before = Files();
  for (const Case& c : cases) {
    std::vector<std::string> args = {"import", "ofx", Fixture(c.args[0])};
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    const std::string name = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(Run(args), 1) << name;
    EXPECT_NE(err().find("checkbook import: " + c.error), std::string::npos)
        << name << ": " << err();
    EXPECT_EQ(Files(), before) << name;
  }
  // Accounts are numbered from 1, so these are mistakes in the command line and exit with 2. The
  // number 3 above is a proper one that this download does not have, and exits with 1.
  for (const char* bad : {"0", "x", "-1", ""}) {
    EXPECT_EQ(Run({"import", "ofx", Fixture("accounts.ofx"), "--from-account", bad}), 2) << bad;
  }
}

TEST_F(OfxImportTest, IdenticalPurchasesTakeOneEntryEach) {
  // The three purchases share day, payee and amount and differ only in their bank ids. They must
  // not be matched with one another's new entries within the same import.
  ASSERT_EQ(Run({"import", "ofx", Fixture("coffees.ofx"), "--ledger", "2000"}), 0) << err();
  ASSERT_NE(out().find("3 ENTRIES ADDED: RECORDS 20 TO 22"), std::string::npos) << out();
  // Without the bank ids, each finds an entry of its own, and no more.
  fake_->files.SetContents(kBankIds, "");
  const std::string check_file = fake_->files.Contents(kCheck);
  ASSERT_EQ(Run({"import", "ofx", Fixture("coffees.ofx")}), 0) << err();
  // Each match uses up its entry, so the three transactions take records 20, 21 and 22. If an
  // entry could serve twice, all three would settle on record 20.
  for (const char* line : {"MATCH 1987-07-06 -3.75 BEAN THERE COFFEE: RECORD 20 (",
                           "MATCH 1987-07-06 -3.75 BEAN THERE COFFEE: RECORD 21 (",
                           "MATCH 1987-07-06 -3.75 BEAN THERE COFFEE: RECORD 22 (",
                           "0 ENTRIES ADDED, 3 ALREADY IN THE REGISTER."}) {
    EXPECT_NE(out().find(line), std::string::npos) << line << "\n" << out();
  }
  EXPECT_EQ(fake_->files.Contents(kCheck), check_file);
  EXPECT_EQ(fake_->files.Contents(kBankIds).size(), 6u * kBankIdRecordLength);  // ids, ties
  EXPECT_EQ(Run({"verify"}), 0) << out();
}

// An entry a download added is tied to its transaction: next week's coffee,
// of the same amount and payee within the match window, is a coffee of its
// own, not this week's again.
TEST_F(OfxImportTest, ADownloadsEntryIsNoLaterTransactions) {
  // Adds records 20 to 22, each tied to the transaction it came from. The tie in the bank id file
  // is what keeps them out of the matching below.
  ASSERT_EQ(Run({"import", "ofx", Fixture("coffees.ofx"), "--ledger", "2000"}), 0) << err();
  std::string next = ReadFile(TestData("coffees.ofx"));
  for (const char* fitid : {"87070601", "87070602", "87070603"}) {
    // Turns 87070601 into 97070601: the length stays 8 and the id is new, so the transaction is
    // not skipped as already imported.
    next.replace(next.find(fitid), 8, std::string("9") + (fitid + 1));
  }
  // The tag's ten characters and the date's eight are the 18 replaced. The new text no longer
  // matches what is searched for, so the search moves on and the loop ends. 07/09 is three days
  // after 07/06, well within the seven of the match window, so without the ties these would be
  // taken for the old entries.
  for (size_t at = 0; (at = next.find("<DTPOSTED>19870706", at)) != std::string::npos;) {
    next.replace(at, 18, "<DTPOSTED>19870709");
  }
  TempDir dir;  // libofx reads the download from the disk
  const std::string path = dir.path() + "/next.ofx";
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(next.c_str(), f);
    std::fclose(f);
  }
  Give(path, next);
  ASSERT_EQ(Run({"import", "ofx", path, "--ledger", "2000"}), 0) << err();
  EXPECT_NE(out().find("3 ENTRIES ADDED: RECORDS 23 TO 25, 0 ALREADY IN THE REGISTER."),
            std::string::npos)
      << out();
  EXPECT_EQ(Run({"verify"}), 0) << out();
}

// What the book's character set lacks becomes the nearest character it has,
// cut to the field after; one note names each such character once.
TEST_F(OfxImportTest, ACharacterTheBookLacksBecomesTheNearestWithOneNote) {
  const std::string ofx = Fixture("accents.ofx");
  ASSERT_EQ(Run({"import", "ofx", ofx, "--ledger", "7000"}), 0) << err();
  // The ellipsis becomes three dots before the payee is cut: PHO SAIGON BISTROT and three dots are
  // 21 characters, and the cut to 20 drops one. Cutting first would let the 19 characters through
  // and overfill the field afterwards. The two accented letters that the book does have are kept
  // and are not in the note.
  EXPECT_EQ(out(),
            "ADD  W       07/06/87 L\u00f3dz Caf\u00e9 \"Deli\"          19.99 7000\n"
            "ADD  W       07/07/87 PHO SAIGON BISTROT..       8.50 7000\n"
            "     PAYEE CUT TO 20 CHARACTERS FROM \"PHO SAIGON BISTROT...\"\n"
            "NOTE 9 CHARACTERS THAT THE BOOK'S CHARACTER SET LACKS WERE REPLACED OR DROPPED: "
            "\u0141, \u017a, \u201c, \u201d, \u20ac, \u2013, \u2713, \u1ede, \u2026.\n"
            "2 ENTRIES ADDED: RECORDS 20 TO 21, 0 ALREADY IN THE REGISTER.\n"
            "THE BANK'S BALANCE ON 07/31/87 IS $0.00: THE RECONCILED ENTRIES AND THE 2 ENTRIES "
            "OF THE DOWNLOAD COME TO $2923.21, $2923.21 MORE. RECONCILE (IN REGISTER) OFFERS THEM "
            "AS A STATEMENT.\n");
  // The literal is split after `\xA2` because a hex escape takes in all the hex digits that
  // follow, and the `d` of the name is one.
  EXPECT_EQ(Entry(20).payee(), Field("L\xA2"
                                     "dz Caf\x82 \"Deli\"",
                                     CheckEntry::kPayeeWidth));
  // The euro sign becomes E and the dash a hyphen, while the check mark has no near character and
  // is dropped, which leaves two spaces side by side.
  EXPECT_EQ(Entry(20).description(), Field("10E -  thanks", CheckEntry::kDescriptionWidth));
  EXPECT_EQ(Entry(21).payee(), "PHO SAIGON BISTROT..");
  EXPECT_EQ(Entry(21).description(), Field("L\xA2"
                                           "dz",
                                           CheckEntry::kDescriptionWidth));
  // Again: the payee as the entry holds it, in UTF-8; nothing added, no note.
  ASSERT_EQ(Run({"import", "ofx", ofx}), 0) << err();
  // A skipped transaction shows its payee with the characters replaced but not cut, all 21 of
  // them. The balance is unchanged: $2951.70 less 19.99 and 8.50 is $2923.21.
  EXPECT_EQ(out(),
            "SKIP 1987-07-06 -19.99 L\u00f3dz Caf\u00e9 \"Deli\": ALREADY IMPORTED (BANK ID "
            "87070601)\n"
            "SKIP 1987-07-07 -8.50 PHO SAIGON BISTROT...: ALREADY IMPORTED (BANK ID 87070701)\n"
            "0 ENTRIES ADDED, 2 ALREADY IN THE REGISTER.\n"
            "THE BANK'S BALANCE ON 07/31/87 IS $0.00: THE RECONCILED ENTRIES AND THE 2 ENTRIES "
            "OF THE DOWNLOAD COME TO $2923.21, $2923.21 MORE. RECONCILE (IN REGISTER) OFFERS THEM "
            "AS A STATEMENT.\n");
}

}  // namespace
}  // namespace checkbook::exchange
