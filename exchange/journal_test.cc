#include "exchange/journal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "book/account_session.h"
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
  std::string Export() {
    EXPECT_EQ(Run({"export", "journal"}), 0) << err();
    return out();
  }
};

TEST_F(JournalTest, OneTransactionAnEntry) {
  const std::string journal = Export();
  for (const char* block : {
           // The balance forward, reconciled, with no ledger account.
           "; entry 2\n"
           "2026-01-01 * BALANCE FORWARD\n"
           "    ; OPENING BALANCE\n"
           "    Equity:Balance Forward                               12.50\n"
           "    Assets:Checking:HOME                                -12.50\n",
           // A check: the code, money out of the account into the expense.
           "; entry 5\n"
           "2026-01-05 * (102) CORNER MARKET\n"
           "    ; GROCERIES, MILK\n"
           "    Expenses:FD:2000 GROCERIES                           62.40\n"
           "    Assets:Checking:HOME                                -62.40\n",
           // An outstanding deposit with its customer account.
           "; entry 8\n"
           "2026-01-24 SMITH & SONS\n"
           "    ; CONSULTING\n"
           "    ; customer: 2001\n"
           "    Income:DP:1000 SALARY                              -400.00\n"
           "    Assets:Checking:HOME                                400.00\n",
           // A ghost entry, as comments.
           "; entry 12, a ghost entry (not counted):\n"
           "; 2026-01-28 (105) MAIN ST GARAGE\n"
           ";     ; BRAKES, PLANNED\n"
           ";     Expenses:AU:4000 CAR REPAIRS                        300.00\n"
           ";     Assets:Checking:HOME                               -300.00\n",
       }) {
    EXPECT_NE(journal.find(block), std::string::npos) << block << "\nnot in\n" << journal;
  }
}

TEST_F(JournalTest, NamesAreSafeForTheTools) {
  LedgerRecord odd;
  odd.set_code("A:B");
  odd.set_name("ODD;  NAME (X)");
  odd.set_class_code("C3");
  EXPECT_EQ(JournalAccount(odd), "Capital:C3:A B ODD NAME X");
  EXPECT_EQ(JournalAccount(LedgerRecord()), "Expenses:-:- -");
}

// Runs `command`; its standard output and error together.
std::string Output(const std::string& command, int* status) {
  std::string text;
  std::FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return "";
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  *status = pclose(p);
  return text;
}

bool Installed(const char* tool) {
  int status = 0;
  Output(std::string("command -v ") + tool, &status);
  return status == 0;
}

TEST_F(JournalTest, ALedgerToolReadsItAndAgreesWithRebuild) {
  const bool ledger = Installed("ledger"), hledger = Installed("hledger");
  if (!ledger && !hledger) GTEST_SKIP() << "neither ledger nor hledger is installed";
  TempDir dir;
  const std::string path = dir.path() + "/home.journal";
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    const std::string journal = Export();
    std::fwrite(journal.data(), 1, journal.size(), f);
    std::fclose(f);
  }
  int status = 0;
  if (hledger) {
    const std::string said = Output("hledger -f " + path + " check", &status);
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said, "");
  }
  if (!ledger) return;
  // Each account's balance, as the tool sums it.
  auto balances = [&](const std::string& options) {
    std::map<std::string, double> out;
    const std::string text =
        Output("ledger -f " + path + " " + options +
                   " --flat --no-total bal --format '%(account)|%(quantity(display_total))\\n'",
               &status);
    EXPECT_EQ(status, 0) << text;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at), bar = text.find('|', at);
      EXPECT_TRUE(bar < end) << "ledger said: " << text.substr(at, end - at);
      if (bar < end)
        out[text.substr(at, bar - at)] = std::stod(text.substr(bar + 1, end - bar - 1));
      at = end + 1;
    }
    return out;
  };
  AccountSession session(fake_->platform);
  ASSERT_TRUE(session.Open().ok());
  const AccountRecords& book = session.records();
  const double balance =
      Amount::FromMbf(book.header.bytes(), CheckHeader::kBalanceOffset).ToDouble();
  const double reconciled =
      Amount::FromMbf(book.header.bytes(), CheckHeader::kReconcileBalanceOffset).ToDouble();
  EXPECT_NEAR(balances("")["Assets:Checking:HOME"], balance, 0.005);
  EXPECT_NEAR(balances("--cleared")["Assets:Checking:HOME"], reconciled, 0.005);

  // A ledger total is the plain sum of the account's Amounts, ghosts
  // included; the journal's is double-entry, signed, without the ghosts.
  std::map<std::string, double> all = balances("");
  for (const LedgerRecord& account : book.ledger) {
    double signed_sum = 0;
    bool one_way = true, ghost = false;
    int debits = 0, credits = 0;
    for (const CheckEntry& e : book.entries) {
      if (e.ledger_account() != account.code()) continue;
      ghost = ghost || e.IsGhost();
      if (e.IsGhost()) continue;
      (e.IsDebit() ? debits : credits)++;
      signed_sum += SignedAmount(e).ToDouble();
    }
    one_way = debits == 0 || credits == 0;
    const double journal = all[JournalAccount(account)];
    EXPECT_NEAR(journal, -signed_sum, 0.005) << account.code();
    if (one_way && !ghost) {
      EXPECT_NEAR(std::fabs(journal), account.total().ToDouble(), 0.005) << account.code();
    }
  }
}

}  // namespace
}  // namespace checkbook::exchange
