/*
 * Checks the account summaries against a small book whose accounts are stored out of code order.
 * The loaded files can be altered by a callback, which lets a test plant a total or a broken index
 * entry and see what the summary makes of it. The period summaries are not exercised here.
 */
#include "book/account_summary.h"

#include <gtest/gtest.h>

#include "book/account_files_testing.h"
#include "foundation/amount_testing.h"
#include "foundation/int16.h"

namespace checkbook {
namespace {

// Accounts of every class out of code order, two of them deductions.
TestBook SummaryBook() {
  TestBook b;
  // File order matters to the tests below: MEDICAL is the first ledger record, and it becomes the
  // fourth account once sorted by code.
  b.accounts = {{"4000", "MEDICAL", "TX"},    {"1000", "SALARY", "DP"},
                {"4100", "TAXES PAID", "TX"}, {"2000", "GROCERIES", "FD"},
                {"6000", "COMPUTER", "C2"},   {"3000", "CHARITY", "tx"}};
  b.entries = {{"D ", "", "010187", "BALANCE FORWARD", 0.0, "", "", "  ", ""},
               {"D ", "00001", "010587", "ACME CORP", 2500.00, "1000"},
               {"P ", "00101", "011287", "DR. SMITH", 120.00, "4000"},
               {"X ", "00102", "021187", "IRS", 300.00, "4100"},
               {"P ", "00103", "021287", "DR. JONES", 40.25, "4000"}};
  return b;
}

std::vector<std::string> Described(const AccountSummary& summary) {
  std::vector<std::string> out;
  for (const AccountLine& a : summary.accounts) {
    // Names are padded with blanks in the record. For a name of blanks only, find_last_not_of
    // gives npos, and npos + 1 is 0, so the name becomes empty.
    out.push_back(a.name.substr(0, a.name.find_last_not_of(' ') + 1) + " " +
                  a.amount.DecimalText());
  }
  return out;
}

TEST(AccountSummaryTest, EveryAccountOrTheDeductionsInCodeOrderWithTheirTotals) {
  LoadedAccountFiles loaded(SummaryBook());
  const AccountSummary all = BuildAccountSummary(loaded.files());
  EXPECT_FALSE(all.index_empty);
  // MEDICAL is 120.00 + 40.25 = 160.25; accounts without entries are listed with 0.
  EXPECT_EQ(Described(all),
            (std::vector<std::string>{"SALARY 2500", "GROCERIES 0", "CHARITY 0", "MEDICAL 160.25",
                                      "TAXES PAID 300", "COMPUTER 0"}));
  // The class code compares exactly: "tx" is no deduction.
  const AccountSummary deductions = BuildDeductionSummary(loaded.files());
  EXPECT_FALSE(deductions.index_empty);
  EXPECT_EQ(Described(deductions), (std::vector<std::string>{"MEDICAL 160.25", "TAXES PAID 300"}));
}

TEST(AccountSummaryTest, TheTotalsAreTheOnesStored) {
  const TestBook book = SummaryBook();
  const std::string ledger = book.Book().ledger_file().name;
  LoadedAccountFiles loaded(book, [&](FakeFiles& f) {
    std::string bytes = f.Contents(ledger);
    // Offset 0 is MEDICAL's record. Its entries still add up to 160.25, so seeing 999.5 shows that
    // the summary reads the stored total and does not add up the register.
    LedgerRecord medical(bytes.substr(0, kLedgerRecordLength));
    medical.set_total(Exactly(999.5));
    bytes.replace(0, kLedgerRecordLength, medical.bytes());
    f.SetContents(ledger, bytes);
  });
  EXPECT_EQ(Described(BuildDeductionSummary(loaded.files())),
            (std::vector<std::string>{"MEDICAL 999.5", "TAXES PAID 300"}));
}

TEST(AccountSummaryTest, AnEmptyIndexAndAnIndexEntryTheLedgerLacks) {
  TestBook none = SummaryBook();
  // The entries stay and now post to codes that no account has; only the accounts decide whether
  // the index is empty.
  none.accounts.clear();
  LoadedAccountFiles empty(none);
  for (const AccountSummary& s :
       {BuildAccountSummary(empty.files()), BuildDeductionSummary(empty.files())}) {
    EXPECT_TRUE(s.index_empty);
    EXPECT_TRUE(s.accounts.empty());
  }
  const TestBook book = SummaryBook();
  const FileSpec index = book.Book().index_file(IndexKind::kLedger);
  LoadedAccountFiles damaged(book, [&](FakeFiles& f) {
    std::string bytes = f.Contents(index.name);
    // Index record 5, the code 4000, after its key: ledger record 99.
    EncodeInt16(99, &bytes, static_cast<size_t>(index.record_length) * 4 + 4);
    f.SetContents(index.name, bytes);
  });
  EXPECT_EQ(Described(BuildDeductionSummary(damaged.files())),
            (std::vector<std::string>{"TAXES PAID 300"}));
  // Six accounts less MEDICAL, whose index entry now leads nowhere.
  EXPECT_EQ(BuildAccountSummary(damaged.files()).accounts.size(), 5u);
}

}  // namespace
}  // namespace checkbook
