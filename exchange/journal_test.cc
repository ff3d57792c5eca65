/*
 * Checks the exported journal in two ways: as text, against blocks written out by hand, and as
 * data, by what ledger and hledger read from it or sum it to. The fixtures fill an in-memory book,
 * the export subcommand leaves the journal in out(), and helpers save it to a real file and run a
 * tool on it through the shell. Each run clears what the one before it wrote, so a journal needed
 * later is copied or saved first. Where neither tool is installed, the tests that need one are
 * skipped.
 */
#include "exchange/journal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "book/account_session.h"
#include "exchange/csv.h"
#include "exchange/entry_command.h"
#include "exchange/exchange_testing.h"
#include "exchange/tables.h"
#include "foundation/files_testing.h"

namespace checkbook::exchange {
namespace {

class JournalTest : public DataTest {
 protected:
  JournalTest() {
    for (const char* table : {"ledger", "groups", "checks"}) ImportFixture(table);
  }
  // Returns a copy, which outlives the next Run. The check is an EXPECT because a fatal assertion
  // cannot stand in a function that returns a value.
  std::string Export() {
    EXPECT_EQ(Run({"export", "journal"}), 0) << err();
    return out();
  }
};

TEST_F(JournalTest, OneTransactionAnEntry) {
  const std::string journal = Export();
  // Each block begins with its record's comment line, so a match ties the transaction to that
  // record and not to a similar one. The blanks count too: "    Expenses:FD:2000 GROCERIES" is 30
  // characters, 22 blanks fill it to column 52, and "$62.40" takes 4 more to be right-aligned in
  // 10.
  for (const char* block : {
           // The balance forward, reconciled, with no ledger account.
           "; entry 2\n"
           "2026-01-01 * BALANCE FORWARD\n"
           "    ; OPENING BALANCE\n"
           "    Equity:Balance Forward                              $12.50\n"
           "    Assets:Checking:HOME                               $-12.50\n",
           // A check: the code, money out of the account into the expense.
           "; entry 5\n"
           "2026-01-05 * (102) CORNER MARKET\n"
           "    ; GROCERIES, MILK\n"
           "    Expenses:FD:2000 GROCERIES                          $62.40\n"
           "    Assets:Checking:HOME                               $-62.40\n",
           // An outstanding deposit with its customer account.
           "; entry 8\n"
           "2026-01-24 SMITH & SONS\n"
           "    ; CONSULTING\n"
           "    ; customer: 2001\n"
           "    Income:DP:1000 SALARY                             $-400.00\n"
           "    Assets:Checking:HOME                               $400.00\n",
           // A ghost entry, as comments.
           "; entry 12, a ghost entry (not counted):\n"
           "; 2026-01-28 (105) MAIN ST GARAGE\n"
           ";     ; BRAKES, PLANNED\n"
           ";     Expenses:AU:4000 CAR REPAIRS                       $300.00\n"
           ";     Assets:Checking:HOME                              $-300.00\n",
       }) {
    EXPECT_NE(journal.find(block), std::string::npos) << block << "\nnot in\n" << journal;
  }
}

TEST_F(JournalTest, DeclaresTheCommodityAndEveryAccountItPostsTo) {
  // Not the ghost's car repairs: a comment posts to nothing.
  const std::string head =
      "; The register of account HOME, one transaction an entry (record numbers in the "
      "comments).\n"
      "; Ghost entries, which the balances do not count, are comments.\n"
      "\n"
      "commodity $\n"
      "    format $1,000.00\n"
      "tag customer\n"
      "account Assets:Checking:HOME\n"
      "account Deductions:TX:5000 MEDICAL\n"
      "account Equity:Balance Forward\n"
      "account Expenses:FD:2000 GROCERIES\n"
      "account Expenses:HS:3000 RENT\n"
      "account Income:DP:1000 SALARY\n"
      "\n"
      "; entry 2\n";
  // The expected text runs on past the last account to the first entry's comment, so an account
  // too many, one missing or one out of order fails here. A search for each line alone would not
  // notice the first or the last of these.
  EXPECT_EQ(Export().substr(0, head.size()), head);
}

TEST_F(JournalTest, NamesAreSafeForTheTools) {
  LedgerRecord odd;
  odd.set_code("A:B");
  odd.set_name("ODD;  NAME (X)");
  odd.set_class_code("C3");
  // Each character that means something in an account name becomes a blank, runs of blanks become
  // one, and blanks at the end go: "A:B" gives "A B", and "ODD;  NAME (X)" gives "ODD NAME X".
  EXPECT_EQ(JournalAccount(odd), "Capital:C3:A B ODD NAME X");
  // A part with nothing left is written as "-", so that the name keeps its three levels. A record
  // without a class falls to Expenses.
  EXPECT_EQ(JournalAccount(LedgerRecord()), "Expenses:-:- -");
}

// Entries whose payee or notes a tool could take for something else, from
// awkward_checks.csv: each transaction's first lines, and what both tools
// read from them.
struct Awkward {
  // The number in the entry's comment line. The rows begin at 3 because record 2 is the balance
  // forward.
  int record;
  // What follows the comment line, up to the first posting. It must begin with the ten characters
  // of the date, which the tool test cuts off for its own comparison.
  const char* lines;
  // The mark, code and description as a tool should report them, not as the journal spells them:
  // the empty code "()" is "" here.
  const char* mark;
  const char* code;
  const char* description;
};
// Kept in record order, since the tool test compares whole lists in order. In the notes a colon is
// parted only where it ends a word: ":X" stays, while "A::" becomes "A: :" and then "A : :",
// working from the end. A "[" is parted from a digit or "=", as in "[ 1/2]" and "[ =1/3]".
const Awkward kAwkward[] = {
    {3, "2026-01-02\n", "", "", ""},
    {4, "2026-01-03 * (201)\n", "*", "201", ""},
    {5, "2026-01-04 () (ABC\n", "", "", "(ABC"},
    {6, "2026-01-05 (202) (ABC) DEF\n", "", "202", "(ABC) DEF"},
    {7, "2026-01-06 () *STAR\n", "", "", "*STAR"},
    {8, "2026-01-07 * () !BANG\n", "*", "", "!BANG"},
    {9, "2026-01-08 A B\n    ; RE : FOO :X : A : :\n", "", "", "A B"},
    {10, "2026-01-09 * (203) CORNER MARKET\n    ; PAID [ 1/2] [ =1/3]\n    ; customer: [ 4]\n", "*",
     "203", "CORNER MARKET"},
};

class AwkwardJournalTest : public DataTest {
 protected:
  AwkwardJournalTest() {
    ImportFixture("ledger");
    // Spelled out because ImportFixture takes the file's name from the table, and this file is not
    // named checks.csv. A fatal assertion cannot stand in a constructor, hence EXPECT.
    EXPECT_EQ(Run({"import", "checks", Fixture("awkward_checks.csv")}), 0) << err();
  }
};

TEST_F(AwkwardJournalTest, PayeesStayDescriptionsAndNotesStayText) {
  EXPECT_EQ(Run({"export", "journal"}), 0) << err();
  for (const Awkward& c : kAwkward) {
    // The four blanks at the end ask for another indented line, so the transaction has to go on
    // after the lines given.
    const std::string block = "; entry " + std::to_string(c.record) + "\n" + c.lines + "    ";
    EXPECT_NE(out().find(block), std::string::npos) << block << "\nnot in\n" << out();
  }
}

struct Ran {
  // As pclose returns it: 0 for a command that ended with success, -1 when it could not be
  // started.
  int status = 0;
  std::string out, err;
};

// Runs `command` through the shell.
Ran Shell(const std::string& command) {
  TempDir dir;
  // Standard error goes to a file and standard output through the pipe, which keeps the two apart
  // and leaves a single pipe to drain.
  const std::string err = dir.path() + "/err";
  Ran ran;
  std::FILE* p = popen((command + " 2>" + err).c_str(), "r");
  if (!p) return {-1, "", "popen failed"};
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) ran.out.append(buf, n);
  // pclose waits for the command to end, so the error file is complete when it is read next.
  ran.status = pclose(p);
  ran.err = ReadFile(err);
  return ran;
}

// Runs a tool in strict mode; both say what strict mode finds on standard
// error, ledger as warnings with a success status.
std::string Strict(const std::string& command) {
  const Ran ran = Shell(command);
  EXPECT_EQ(ran.status, 0) << command << "\n" << ran.err;
  // A success status alone would let ledger's strict mode warnings through, so anything on
  // standard error fails the test as well.
  EXPECT_EQ(ran.err, "") << command;
  return ran.out;
}

// `command -v` is the shell's own lookup and fails for a name it does not find.
bool Installed(const char* tool) { return Shell(std::string("command -v ") + tool).status == 0; }

// `text` in a file of `dir`; its path.
std::string Saved(const TempDir& dir, const std::string& text) {
  // The name is fixed, so a second journal saved in the same directory replaces the first.
  // Journals needed side by side take a directory each.
  const std::string path = dir.path() + "/home.journal";
  std::FILE* f = std::fopen(path.c_str(), "w");
  EXPECT_NE(f, nullptr);
  if (!f) return path;
  EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
  // Closing writes out what is still buffered; the tool is another process and would otherwise
  // read a short file.
  EXPECT_EQ(std::fclose(f), 0);
  return path;
}

TEST_F(AwkwardJournalTest, BothToolsReadThemSo) {
  const bool ledger = Installed("ledger"), hledger = Installed("hledger");
  if (!ledger && !hledger) GTEST_SKIP() << "neither ledger nor hledger is installed";
  ASSERT_EQ(Run({"export", "journal"}), 0) << err();
  TempDir dir;
  const std::string path = Saved(dir, out());
  // date|mark|code|description of each transaction, as a tool read them.
  std::vector<std::string> wanted = {"2026-01-01|*||BALANCE FORWARD"};
  for (const Awkward& c : kAwkward) {
    // For record 4 this gives "2026-01-03|*|201|", and for record 3, which has nothing but a date,
    // "2026-01-02|||".
    wanted.push_back(std::string(c.lines, 10) + "|" + c.mark + "|" + c.code + "|" + c.description);
  }
  if (ledger) {
    // Limited to the checking account, to which each of these transactions posts once, the
    // register gives one line a transaction.
    const std::string text = Strict(
        "ledger --strict -f " + path +
        " reg Assets:Checking --date-format %Y-%m-%d"
        " --format '%(date)|%(cleared ? \"*\" : (pending ? \"!\" : \"\"))|%(code)|%(payee)\\n'");
    std::vector<std::string> read;
    for (size_t at = 0, end = 0; at < text.size(); at = end + 1) {
      end = text.find('\n', at);
      std::string line = text.substr(at, end - at);
      // Ledger's own name for a transaction without one.
      const std::string none = "<Unspecified payee>";
      // The bar before the name stays, so the line keeps its four fields, the last of them empty.
      // Testing for the bar too makes sure that the name is the whole field.
      if (line.ends_with("|" + none)) line.resize(line.size() - none.size());
      read.push_back(line);
    }
    EXPECT_EQ(read, wanted) << "ledger";
  }
  if (hledger) {
    std::vector<CsvRow> rows;
    ASSERT_TRUE(ReadCsv(Strict("hledger -s -f " + path + " print -O csv"), &rows).ok());
    std::vector<std::string> read;
    for (const CsvRow& row : rows) {
      // txnidx, date, date2, status, code, description, comment, account ...
      ASSERT_GE(row.fields.size(), 8u);
      // The CSV has a row for each posting; the checking account's row stands for the transaction.
      // The row of column names is dropped by the same test.
      if (row.fields[7] != "Assets:Checking:HOME") continue;
      read.push_back(row.fields[1] + "|" + row.fields[3] + "|" + row.fields[4] + "|" +
                     row.fields[5]);
    }
    EXPECT_EQ(read, wanted) << "hledger";
  }
}

// Each account's balance as `tool` sums the journal at `path`, of all
// entries or the cleared only.
std::map<std::string, double> Balances(const std::string& tool, const std::string& path,
                                       bool cleared) {
  std::vector<CsvRow> rows;
  if (tool == "ledger") {
    // The format prints the bare quantity and a bar between the fields, which is why ReadCsv is
    // told of the bar here. It prints no column names, so no row has to go.
    const std::string text =
        Strict("ledger --strict -f " + path + (cleared ? " --cleared" : "") +
               " --flat --no-total bal --format '%(account)|%(quantity(display_total))\\n'");
    EXPECT_TRUE(ReadCsv(text, &rows, '|').ok()) << text;
  } else {
    const std::string text =
        Strict("hledger -s -f " + path + (cleared ? " -C" : "") + " bal --flat -N -O csv");
    EXPECT_TRUE(ReadCsv(text, &rows).ok()) << text;
    if (!rows.empty()) rows.erase(rows.begin());  // the column names
  }
  std::map<std::string, double> out;
  for (const CsvRow& row : rows) {
    EXPECT_EQ(row.fields.size(), 2u) << tool << " said: " << CsvLine(row.fields);
    if (row.fields.size() != 2) continue;
    std::string figure;
    for (char c : row.fields[1]) {
      // The declared format groups thousands, so a figure may read "$-1,599.90". std::stod would
      // throw at the "$" and stop at the comma; without both it reads -1599.90.
      if (c != '$' && c != ',') figure.push_back(c);
    }
    out[row.fields[0]] = std::stod(figure);
  }
  return out;
}

// What each tool installed sums the journal `text` to, against the book REBUILD's
// totals and balances describe.
void ExpectTheToolsAgreeWithRebuild(Platform& platform, const std::string& text) {
  std::vector<std::string> tools;
  for (const char* tool : {"ledger", "hledger"}) {
    if (Installed(tool)) tools.push_back(tool);
  }
  // The skip returns from this function and not from the test that called it, so a test should
  // have nothing to do after the call.
  if (tools.empty()) GTEST_SKIP() << "neither ledger nor hledger is installed";
  TempDir dir;
  const std::string path = Saved(dir, text);
  if (Installed("hledger")) Strict("hledger check -s -f " + path);
  AccountSession session(platform);
  ASSERT_TRUE(session.Open().ok());
  const AccountRecords& book = session.records();
  const double balance =
      Amount::FromMbf(book.header.bytes(), CheckHeader::kBalanceOffset).ToDouble();
  const double reconciled =
      Amount::FromMbf(book.header.bytes(), CheckHeader::kReconcileBalanceOffset).ToDouble();
  for (const std::string& tool : tools) {
    SCOPED_TRACE(tool);
    std::map<std::string, double> all = Balances(tool, path, false);
    // Half a cent of tolerance takes up the rounding of doubles and still catches a difference of
    // one cent.
    EXPECT_NEAR(all["Assets:Checking:HOME"], balance, 0.005);
    EXPECT_NEAR(Balances(tool, path, true)["Assets:Checking:HOME"], reconciled, 0.005);

    // A ledger total is the plain sum of the account's Amounts, ghosts
    // included; the journal's is double-entry, signed, without the ghosts.
    for (const LedgerRecord& account : book.ledger) {
      double signed_sum = 0;
      bool one_way = true, ghost = false;
      int debits = 0, credits = 0;
      for (const CheckEntry& e : book.entries) {
        if (e.ledger_account() != account.code()) continue;
        // Noted before the ghost is passed over: it adds nothing to the signed sum, but its amount
        // is in the account's total, so the comparison with that total has to be left out.
        ghost = ghost || e.IsGhost();
        if (e.IsGhost()) continue;
        (e.IsDebit() ? debits : credits)++;
        signed_sum += SignedAmount(e).ToDouble();
      }
      // The total adds amounts without their sign, so it can match the journal only when the money
      // went one way. A check of 62.40 and a deposit of 10.00 under one code make 52.40 in the
      // journal but 72.40 in the total.
      one_way = debits == 0 || credits == 0;
      // A ledger account that no transaction posts to is missing from the tool's answer;
      // operator[] then gives 0, which is also its signed sum.
      const double journal = all[JournalAccount(account)];
      EXPECT_NEAR(journal, -signed_sum, 0.005) << account.code();
      if (one_way && !ghost) {
        EXPECT_NEAR(std::fabs(journal), account.total().ToDouble(), 0.005) << account.code();
      }
    }
  }
}

TEST_F(JournalTest, ALedgerToolReadsItAndAgreesWithRebuild) {
  ExpectTheToolsAgreeWithRebuild(fake_->platform, Export());
}

// A check over two expense accounts and a paycheck less its tax: one
// transaction each, a posting a record.
class SplitJournalTest : public JournalTest {
 protected:
  // The base fixture has imported its checks by now, so these entries follow record 12: the check
  // takes records 13 and 14, the paycheck 15 to 17.
  SplitJournalTest() {
    for (const std::vector<std::string>& add : {
             // The first list names its type because the range's element type is deduced, and bare
             // nested braces would give nothing to deduce it from.
             std::vector<std::string>{"add", "C", "--number", "106", "--date", "2026-01-29",
                                      "--payee", "SAFEWAY", "--customer", "2001", "--split",
                                      "2000=62.40=FOOD", "--split",
                                      "3000=17.60=SOAP: BROOMS [1/2]"},
             {"add", "D", "--date", "2026-01-30", "--payee", "ACME WIDGET CO", "--split",
              "1000=2000.00=GROSS PAY", "--split", "W:5000=400.00=TAX WITHHELD", "--split",
              "W:5000=0.10"},
         }) {
      std::string out, err;
      EXPECT_EQ(EntryCommand(fake_->platform, add, &out, &err), 0) << err;
    }
  }
};

TEST_F(SplitJournalTest, ASplitEntryIsOneTransactionOfAPostingAPart) {
  const std::string journal = Export();
  // The checking posting is the sum of the parts: -62.40 and -17.60 make -80.00, and 2000.00 less
  // 400.00 less 0.10 makes 1599.90. The customer stands once, under the header, while each
  // description stands under its own posting; the last tax record has none and so gets no comment
  // line.
  for (const char* block : {
           "; entry 13 (records 13 to 14, split)\n"
           "2026-01-29 (106) SAFEWAY\n"
           "    ; customer: 2001\n"
           "    Expenses:FD:2000 GROCERIES                          $62.40\n"
           "        ; FOOD\n"
           "    Expenses:HS:3000 RENT                               $17.60\n"
           "        ; SOAP : BROOMS [ 1/2]\n"
           "    Assets:Checking:HOME                               $-80.00\n"
           "\n",
           "; entry 15 (records 15 to 17, split)\n"
           "2026-01-30 ACME WIDGET CO\n"
           "    Income:DP:1000 SALARY                            $-2000.00\n"
           "        ; GROSS PAY\n"
           "    Deductions:TX:5000 MEDICAL                         $400.00\n"
           "        ; TAX WITHHELD\n"
           "    Deductions:TX:5000 MEDICAL                           $0.10\n"
           "    Assets:Checking:HOME                              $1599.90\n",
       }) {
    EXPECT_NE(journal.find(block), std::string::npos) << block << "\nnot in\n" << journal;
  }
}

TEST_F(SplitJournalTest, TheToolsReadItAndAgreeWithRebuild) {
  ExpectTheToolsAgreeWithRebuild(fake_->platform, Export());
}

// HOME and WORK of the test book in one journal; SAVINGS, not initialized,
// has none to give.
class BookJournalTest : public DataTest {
 protected:
  BookJournalTest() {
    // Takes the place of the platform with an empty HOME that the base constructor made. The new
    // one has a clock of its own, so the date is set again.
    fake_ = std::make_unique<FakePlatform>();
    fake_->clock.set_today(kBookToday);
    WriteThreeAccountBook(fake_->platform);
  }
  // One account's own journal, as `--account` exports it ("" the current).
  std::string OneAccount(const std::string& account) {
    if (!account.empty()) fake_->settings.Set(kAccountSetting, account);
    EXPECT_EQ(Run({"export", "journal"}), 0) << err();
    // Put back to the current account, since an export of all accounts is refused while an account
    // is named.
    fake_->settings.Set(kAccountSetting, "");
    return out();
  }
};

TEST_F(BookJournalTest, EveryAccountOnceWithItsOwnCheckingAccount) {
  ASSERT_EQ(Run({"export", "journal", "--all-accounts"}), 0) << err();
  // A copy, because the exports of the single accounts below overwrite out().
  const std::string journal = out();
  EXPECT_TRUE(journal.starts_with("; The registers of accounts HOME and WORK,")) << journal;
  // Both books post to 2000 GROCERIES: one account of the journal.
  for (const char* declared :
       {"account Assets:Checking:HOME\n", "account Assets:Checking:WORK\n",
        "account Expenses:FD:2000 GROCERIES\n", "tag customer\n", "commodity $\n"}) {
    const size_t at = journal.find(declared);
    EXPECT_NE(at, std::string::npos) << declared;
    // Searching on from just past the first match shows that the accounts' declarations were
    // merged into one.
    EXPECT_EQ(journal.find(declared, at + 1), std::string::npos) << declared << " twice";
  }
  EXPECT_EQ(journal.find("SAVINGS"), std::string::npos);
  // Each account's transactions as its own journal has them.
  for (const char* account : {"", "WORK"}) {
    std::string own = OneAccount(account);
    // The heads differ, as each journal declares its own accounts, so the comparison starts at the
    // blank line before the first entry. From there to its end the account's own journal must
    // appear unbroken in the joint one.
    own = own.substr(own.find("\n; entry 2\n"));
    EXPECT_NE(journal.find(own), std::string::npos) << account;
  }
}

TEST_F(BookJournalTest, ALedgerToolReadsTheSumOfTheAccounts) {
  std::vector<std::string> tools;
  for (const char* tool : {"ledger", "hledger"}) {
    if (Installed(tool)) tools.push_back(tool);
  }
  if (tools.empty()) GTEST_SKIP() << "neither ledger nor hledger is installed";
  TempDir dir;
  ASSERT_EQ(Run({"export", "journal", "--all-accounts"}), 0) << err();
  const std::string all = Saved(dir, out());
  TempDir home_dir, work_dir;
  const std::string home = Saved(home_dir, OneAccount("")),
                    work = Saved(work_dir, OneAccount("WORK"));
  if (Installed("hledger")) Strict("hledger check -s -f " + all);
  for (const std::string& tool : tools) {
    SCOPED_TRACE(tool);
    for (bool cleared : {false, true}) {
      std::map<std::string, double> want = Balances(tool, home, cleared);
      // Adds WORK's balances to HOME's: an account both post to gets the sum, and one that only
      // WORK has starts from 0.
      for (const auto& [account, balance] : Balances(tool, work, cleared)) want[account] += balance;
      const std::map<std::string, double> got = Balances(tool, all, cleared);
      // The loop below goes through the wanted accounts only; the equal count is what rules out an
      // extra one in the joint journal.
      EXPECT_EQ(got.size(), want.size()) << cleared;
      for (const auto& [account, balance] : want) {
        // An account the joint journal lacks counts as 1e9, far from its balance, so it fails with
        // its name shown instead of throwing from at().
        EXPECT_NEAR(got.count(account) ? got.at(account) : 1e9, balance, 0.005)
            << account << (cleared ? ", cleared" : "");
      }
    }
  }
}

TEST_F(BookJournalTest, RefusedWithoutAnAccountToWriteOrWithAnAccountNamed) {
  fake_->settings.Set(kAccountSetting, "WORK");
  // Status 2 is for arguments that do not go together, here a named account with --all-accounts
  // and then a table other than the journal. Status 1, further down, is for a proper command that
  // finds no account to write.
  EXPECT_EQ(Run({"export", "journal", "--all-accounts"}), 2);
  // Cleared so that the next refusal can come only from asking for checks.
  fake_->settings.Set(kAccountSetting, "");
  EXPECT_EQ(Run({"export", "checks", "--all-accounts"}), 2);
  EXPECT_NE(err().find("--all-accounts is for journal only"), std::string::npos) << err();
  Use(TestBook());  // HOME, not in the account list
  EXPECT_EQ(Run({"export", "journal", "--all-accounts"}), 1);
  EXPECT_EQ(err(),
            "checkbook export: THE BOOK HAS NO INITIALIZED ACCOUNT: ALLOCATE (MAIN MENU 4) "
            "INITIALIZES ONE.\n");
}

}  // namespace
}  // namespace checkbook::exchange
