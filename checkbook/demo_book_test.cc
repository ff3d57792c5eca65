/*
 * Writes the demo book to an in-memory platform with a fixed date and reads the files back through
 * the record classes. The main test adds up the entries itself and compares its sums with those
 * the rebuild stored, so it checks the generator and the rebuild together. The other two cover a
 * directory that already has a book and a disk that fills up.
 */
#include "checkbook/demo_book.h"

#include <gtest/gtest.h>

#include <map>

#include "foundation/amount_testing.h"
#include "foundation/bytes_testing.h"
#include "foundation/check_file.h"
#include "foundation/edit_pattern.h"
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
  // March 15, 1987, so the year of entries starts in April 1986 and crosses a year's end.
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
  // Element 0 is the header, so the number of records is also the number of the last one, which
  // the pointer holds.
  EXPECT_EQ(EofRecord(HelpRecord(22)).eof_pointer(), static_cast<int>(entries.size()));
  EXPECT_EQ(DriveRecord(HelpRecord(kDriveRecord)).current_date(), "031587");
  EXPECT_EQ(CheckEntry(entries.back()).date().substr(0, 2), "03") << "dated up to today";
  EXPECT_EQ(CheckEntry(entries[1]).date(), "040186") << "a year back";

  // Every amount is the one its cents typed store, the nearest MBF value of
  // the decimal, not of a double: many have low mantissa bits a double lacks.
  int low_bits = 0;
  for (size_t r = 1; r < entries.size(); ++r) {
    const Amount a = CheckEntry(entries[r]).amount();
    // Formats the amount to two decimals and converts that text again; equality shows that no
    // rounding error was stored.
    EXPECT_EQ(a, Typed(FormatEditPattern("#####.##", {a}))) << "record " << r + 1;
    // The MBF mantissa has 56 bits and a double's 53, so the lowest three can be set only if the
    // value never went through a double.
    if ((a.ToMbf()[0] & 7) != 0) ++low_bits;
  }
  EXPECT_GT(low_bits, 20);

  // What REBUILD leaves: balances of every entry but ghosts, every entry on a
  // chain and in its ledger total, each sum taken in record order to the last
  // bit, the indices filled.
  Amount balance, reconciled;
  std::map<std::string, Amount> posted;
  for (size_t r = 1; r < entries.size(); ++r) {
    CheckEntry e(entries[r]);
    // Posted before ghosts are skipped and without a sign: a ledger total includes ghosts and adds
    // debits and credits alike.
    ASSERT_TRUE(posted[e.ledger_account()].Add(e.amount()).ok());
    if (e.IsGhost()) continue;
    const Amount a = e.IsDebit() ? -e.amount() : e.amount();
    ASSERT_TRUE(balance.Add(a).ok());
    if (e.IsReconciled()) {
      ASSERT_TRUE(reconciled.Add(a).ok());
    }
  }
  CheckHeader header(entries[0]);
  EXPECT_EQ(header.balance_date(), "031587");
  // Compared as stored bytes, so even a difference in the last bit shows.
  EXPECT_EQ(HexOf(header.balance()), HexOf(balance));
  EXPECT_EQ(HexOf(header.reconcile_balance()), HexOf(reconciled));
  // They differ because the latest month is not reconciled; equal sums would hide a mix-up of the
  // two.
  EXPECT_NE(header.balance(), header.reconcile_balance());
  for (const auto& l : SplitRecords(fake_.files.Contents("LHOME.TXT"), kLedgerRecordLength)) {
    LedgerRecord ledger(l);
    // Record 1 is the check file's header, so a pointer to a real entry is at least 2.
    EXPECT_GT(ledger.ledger_pointer(), 1) << ledger.code();
    EXPECT_EQ(HexOf(ledger.total()), HexOf(posted[ledger.code()])) << ledger.code();
  }
  for (IndexKind k : {IndexKind::kLedger, IndexKind::kCheck, IndexKind::kGhost, IndexKind::kPhone,
                      IndexKind::kDeposit}) {
    std::string index = fake_.files.Contents(IndexFileName(k, "A", "HOME"));
    IndexHeader h(k, index.substr(0, static_cast<size_t>(GetIndexLayout(k).record_length)));
    EXPECT_GT(h.pointer(), 1) << GetIndexLayout(k).title;
  }
  // The rebuild must leave none of these names behind.
  for (const char* work : {"LIX.TXT", "CIX.TXT", "GIX.TXT", "PIX.TXT", "DIX.TXT"}) {
    EXPECT_FALSE(fake_.files.Has(work)) << work;
  }
}

TEST_F(DemoBookTest, RefusesWhereABookExists) {
  ASSERT_TRUE(WriteFreshHelpFile(fake_.files, "010101").ok());
  std::string before = fake_.files.Contents("HELP.DAT");
  EXPECT_FALSE(WriteDemoBook(fake_.platform).ok());
  EXPECT_EQ(fake_.files.Contents("HELP.DAT"), before);
  // HELP.DAT is still the only file, so the refusal came before any account file was made.
  EXPECT_EQ(fake_.files.Paths().size(), 1u);
}

TEST_F(DemoBookTest, FullDiskIsSaid) {
  // Room enough for the fresh HELP.DAT, whose own failure would come back without "is incomplete",
  // but not for the whole book.
  fake_.files.SetCapacity(6000);
  Status s = WriteDemoBook(fake_.platform);
  EXPECT_TRUE(s.IsIOError());
  EXPECT_NE(s.message().find("is incomplete"), std::string::npos) << s.message();
}

}  // namespace
}  // namespace checkbook::checks
