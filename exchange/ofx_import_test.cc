#include "exchange/ofx_import.h"

#include <gtest/gtest.h>

#include "exchange/exchange_testing.h"
#include "foundation/files_testing.h"
#include "foundation/text.h"

namespace checkbook::exchange {
namespace {

constexpr char kCheck[] = "/data/CHOME.TXT";
constexpr char kBankIds[] = "/data/CHOME.BID";

class OfxImportTest : public DataTest {
 protected:
  OfxImportTest() { Use(RegisterBook()); }
  CheckEntry Entry(int record) const {
    return CheckEntry(fake_->files.Contents(kCheck).substr(
        static_cast<size_t>(record - 1) * kCheckRecordLength, kCheckRecordLength));
  }
  int Entries() const {
    return static_cast<int>(fake_->files.Contents(kCheck).size() / kCheckRecordLength) - 1;
  }
};

TEST_F(OfxImportTest, ABankDownloadBecomesEntriesOfTheirKinds) {
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank.ofx"), "--ledger", "7000"}), 0) << err();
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
      "8 ENTRIES ADDED: RECORDS 20 TO 27, 0 ALREADY IN THE REGISTER.\n");
  EXPECT_EQ(err(), "");
  EXPECT_EQ(Entries(), 26);  // the stale record 20 was written over
  CheckEntry deposit = Entry(21);
  EXPECT_EQ(deposit.payee(), "ACME WIDGET CO PAYRO");
  EXPECT_EQ(deposit.description(), "SALARY JANUARY 2026 REF 998877");
  EXPECT_EQ(deposit.reconcile_mark(), "  ");
  EXPECT_EQ(Entry(20).check_number(), " 1042");
  // The ledger code of the payee's last entry wins over --ledger.
  EXPECT_EQ(Entry(20).ledger_account(), "2000");
  EXPECT_EQ(Files(), RebuiltCopy(Files()));
  EXPECT_EQ(fake_->files.Contents(kBankIds).size(), 8u * kBankIdRecordLength);
  EXPECT_EQ(fake_->files.Contents(kBankIds).substr(0, kBankIdRecordLength),
            Field("021000021  0001112223 202601050001", kBankIdRecordLength));
}

TEST_F(OfxImportTest, ImportingTheSameDownloadAgainAddsNothing) {
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank.ofx"), "--ledger", "7000"}), 0) << err();
  const FileSnapshot once = Files();
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank.ofx"), "--ledger", "7000"}), 0) << err();
  EXPECT_NE(out().find("SKIP 2026-01-05 -62.40 CORNER MARKET: ALREADY IMPORTED (BANK ID "
                       "202601050001)\n"),
            std::string::npos)
      << out();
  EXPECT_NE(out().find("0 ENTRIES ADDED, 8 ALREADY IN THE REGISTER.\n"), std::string::npos);
  EXPECT_EQ(Files(), once);

  // The next month's download repeats two transactions.
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank2.qfx")}), 0) << err();
  EXPECT_NE(out().find("ADD  W       02/03/26 CORNER MARKET             71.85 2000\n"),
            std::string::npos)
      << out();
  EXPECT_NE(out().find("1 ENTRY ADDED: RECORD 28, 2 ALREADY IN THE REGISTER.\n"), std::string::npos)
      << out();

  // Without the bank ids, the number, date and amount still find each one.
  fake_->files.SetContents(kBankIds, "");
  const FileSnapshot before = Files();
  ASSERT_EQ(Run({"import", "ofx", Fixture("bank.ofx"), "--ledger", "7000"}), 0) << err();
  EXPECT_NE(out().find("MATCH 2026-01-15 1450.00 ACME WIDGET CO PAYROLL DEPOSIT: RECORD 21 "
                       "(SAME AMOUNT AND PAYEE, SAME DAY)\n"),
            std::string::npos)
      << out();
  EXPECT_NE(out().find("0 ENTRIES ADDED, 8 ALREADY IN THE REGISTER.\n"), std::string::npos);
  EXPECT_EQ(Snapshot(fake_->files).at("/data/CHOME.TXT"), before.at("/data/CHOME.TXT"));
  // ... and their ids are recorded again.
  EXPECT_EQ(fake_->files.Contents(kBankIds).size(), 8u * kBankIdRecordLength);
}

TEST_F(OfxImportTest, ADryRunShowsAndChangesNothing) {
  const FileSnapshot before = Files();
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
    std::FILE* f = std::fopen(garbage.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("this is no statement\n", f);
    std::fclose(f);
  }
  Give(garbage, "this is no statement\n");
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"import", "ofx", Fixture("bank.ofx")},
       "checkbook import: TRANSACTION 2 (2026-01-15 1450.00 ACME WIDGET CO PAYROLL DEPOSIT): "
       "THE PAYEE HAS NO ENTRY BEFORE: GIVE A LEDGER CODE WITH --ledger CODE. NOTHING WAS "
       "CHANGED.\n"},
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
  const FileSnapshot before = Files();
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 1) << c.args[2];
    EXPECT_EQ(err(), c.error);
    EXPECT_EQ(out(), "");
    EXPECT_EQ(Files(), before) << c.args[2];
  }
}

TEST_F(OfxImportTest, ARegisterWithoutEntriesGetsItsBalanceForwardFirst) {
  Use(EmptyBook());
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

}  // namespace
}  // namespace checkbook::exchange
