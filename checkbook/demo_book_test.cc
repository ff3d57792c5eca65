#include "checkbook/demo_book.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/bytes_testing.h"
#include "foundation/check_file.h"
#include "foundation/fake_platform.h"
#include "foundation/fresh_book.h"
#include "foundation/help_file.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"
#include "foundation/index_file.h"
#include "foundation/int16.h"
#include "foundation/ledger_file.h"

namespace checkbook::checks {
namespace {

class DemoBookTest : public testing::Test {
 protected:
  DemoBookTest() { fake_.clock.set_today("031587"); }
  std::string HelpRecord(int n) { return HelpImage::Of(fake_.files).Record(n); }
  FakePlatform fake_;
};

TEST_F(DemoBookTest, ABookReadyToUse) {
  ASSERT_TRUE(WriteDemoBook(fake_.platform).ok());
  AccountRecord r3(HelpRecord(kAccountRecord));
  EXPECT_EQ(r3.current_account(), "HOME   ");
  EXPECT_EQ(r3.toggle(), '1');
  EXPECT_EQ(AccountListRecord(HelpRecord(kAccountListRecord)).slot(1), "HOME   1");

  auto entries = SplitRecords(fake_.files.Contents("CHOME.TXT"), kCheckRecordLength);
  ASSERT_GT(entries.size(), 100u);
  EXPECT_EQ(EofRecord(HelpRecord(22)).eof_pointer(), static_cast<int>(entries.size()));
  EXPECT_EQ(DriveRecord(HelpRecord(kDriveRecord)).current_date(), "031587");
  EXPECT_EQ(CheckEntry(entries.back()).date().substr(0, 2), "03") << "dated up to today";
  EXPECT_EQ(CheckEntry(entries[1]).date(), "040186") << "a year back";

  // What REBUILD leaves: balances of every entry but ghosts, every entry on a
  // chain and in its ledger total, the indices filled.
  double balance = 0, reconciled = 0, posted = 0;
  for (size_t r = 1; r < entries.size(); ++r) {
    CheckEntry e(entries[r]);
    posted += e.amount();
    if (e.IsGhost()) continue;
    balance += e.Sign() * e.amount();
    if (e.IsReconciled()) reconciled += e.Sign() * e.amount();
  }
  CheckHeader header(entries[0]);
  EXPECT_EQ(header.balance_date(), "031587");
  EXPECT_NEAR(header.balance(), balance, 1e-6);
  EXPECT_NEAR(header.reconcile_balance(), reconciled, 1e-6);
  EXPECT_NE(header.balance(), header.reconcile_balance());
  double totals = 0;
  for (const auto& l : SplitRecords(fake_.files.Contents("LHOME.TXT"), kLedgerRecordLength)) {
    LedgerRecord ledger(l);
    EXPECT_GT(ledger.ledger_pointer(), 1) << ledger.code();
    totals += ledger.total();
  }
  EXPECT_NEAR(totals, posted, 1e-6);
  for (IndexKind k : {IndexKind::kLedger, IndexKind::kCheck, IndexKind::kGhost, IndexKind::kPhone,
                      IndexKind::kDeposit}) {
    std::string index = fake_.files.Contents(IndexFileName(k, "A", "HOME"));
    IndexHeader h(k, index.substr(0, static_cast<size_t>(GetIndexLayout(k).record_length)));
    EXPECT_GT(h.pointer(), 1) << GetIndexLayout(k).screen_line;
  }
  for (const char* work : {"LIX.TXT", "CIX.TXT", "GIX.TXT", "PIX.TXT", "DIX.TXT"}) {
    EXPECT_FALSE(fake_.files.Has(work)) << work;
  }
}

TEST_F(DemoBookTest, RefusesWhereABookExists) {
  ASSERT_TRUE(WriteFreshHelpFile(fake_.files, "010101").ok());
  std::string before = fake_.files.Contents("HELP.DAT");
  EXPECT_FALSE(WriteDemoBook(fake_.platform).ok());
  EXPECT_EQ(fake_.files.Contents("HELP.DAT"), before);
  EXPECT_EQ(fake_.files.Paths().size(), 1u);
}

TEST_F(DemoBookTest, FullDiskIsSaid) {
  fake_.files.SetCapacity(6000);
  Status s = WriteDemoBook(fake_.platform);
  EXPECT_TRUE(s.IsIOError());
  EXPECT_NE(s.message().find("is incomplete"), std::string::npos) << s.message();
}

}  // namespace
}  // namespace checkbook::checks
