/*
 * Checks the link file against in-memory files: the exact bytes of a record, the records that
 * reading refuses, what an entry's key depends on, and which links survive a write. Expected
 * records are spelled out in the first test and built with EncodeTransferLink in the later ones,
 * so a change of layout shows up in the first.
 */
#include "book/transfer_links.h"

#include <gtest/gtest.h>

#include "book/store_testing.h"

namespace checkbook {
namespace {

const AccountBook kHome("HOME", {"B", "C", "C"});

TEST(TransferLinksTest, ALinkRecordByteByByte) {
  const TransferLink link{"0123456789abcdef", "SAVINGS", "fedcba9876543210"};
  const std::string record = EncodeTransferLink(link);
  // The type is at 0, the key at 1 to 16, the account at 17 to 23, the other key at 24 to 39, and
  // 8 blanks fill the record to 48. SAVINGS takes up its whole field.
  EXPECT_EQ(record, "T0123456789abcdefSAVINGSfedcba9876543210        ");
  EXPECT_EQ(record.size(), static_cast<size_t>(kTransferLinkRecordLength));
  TransferLink back;
  ASSERT_TRUE(DecodeTransferLink(record, &back));
  EXPECT_EQ(back, link);
  // A shorter account name is blank-filled and read back without its blanks.
  ASSERT_TRUE(DecodeTransferLink(EncodeTransferLink({link.key, "CASH", link.other_key}), &back));
  EXPECT_EQ(back.other_account, "CASH");
}

TEST(TransferLinksTest, ARecordThatIsNoLinkIsPassedOver) {
  const std::string good = EncodeTransferLink({"0123456789abcdef", "SAVINGS", "fedcba9876543210"});
  // Each case spoils one thing in a good record. The first three keep the full length, so it is
  // not the length that refuses them; the last holds both keys and lacks just the closing blanks.
  struct Case {
    const char* what;
    std::string record;
  } cases[] = {
      {"another type", "X" + good.substr(1)},
      {"a key of capitals", "T0123456789ABCDEF" + good.substr(17)},
      {"no account", good.substr(0, 17) + "       " + good.substr(24)},
      {"cut short", good.substr(0, 40)},
  };
  for (const Case& c : cases) {
    TransferLink link;
    EXPECT_FALSE(DecodeTransferLink(c.record, &link)) << c.what;
  }
  FakeFiles files;
  // The bad record is exactly one record long, so the good one starts on a boundary and must still
  // be read.
  files.SetContents("B:CHOME.TRF", std::string(48, 'X') + good);
  std::vector<TransferLink> links;
  ASSERT_TRUE(ReadTransferLinks(files, kHome, &links).ok());
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].other_account, "SAVINGS");
  // No file, no links.
  FakeFiles none;
  // `links` still holds the link read above, so this also shows that reading clears it.
  ASSERT_TRUE(ReadTransferLinks(none, kHome, &links).ok());
  EXPECT_TRUE(links.empty());
}

TEST(TransferLinksTest, AnEntrysKeyIsItsBytesButTheLinkAndTheMark) {
  const CheckEntry e = RegisterEntries()[12].Record();
  const std::string key = EntryKey({e});
  EXPECT_EQ(key.size(), 16u);
  CheckEntry rebuilt = e, reconciled = e, other = e;
  rebuilt.set_chain_link(17);
  reconciled.set_reconcile_mark("R ");
  // A field that is not blanked before hashing must change the key.
  other.set_description("CHECK-UP, SECOND");
  EXPECT_EQ(EntryKey({rebuilt}), key);
  EXPECT_EQ(EntryKey({reconciled}), key);
  EXPECT_NE(EntryKey({other}), key);
  // Every record of an entry counts, so the same record twice is a different entry.
  EXPECT_NE(EntryKey({e, e}), key);
}

TEST(TransferLinksTest, WritingKeepsTheLinksOfEntriesStillThere) {
  AccountRecords records;
  for (int i = 0; i < 4; ++i)
    records.entries.push_back(RegisterEntries()[static_cast<size_t>(i)].Record());
  // Check 111 is not among the four entries, so its key matches nothing in the register. The other
  // keys below are made up, which does not matter: writing looks up only a link's own key.
  const std::string there = EntryKey({records.entries[2]}), gone = EntryKey({NewCheck111()});
  const TransferLink kept{there, "SAVINGS", "0000000000000001"},
      dropped{gone, "SAVINGS", "0000000000000002"};
  FakeFiles files;
  // The link to be dropped comes first, to show that the one after it is still written.
  ASSERT_TRUE(WriteTransferLinks(files, kHome, records, {dropped, kept}).ok());
  EXPECT_EQ(files.Contents("B:CHOME.TRF"), EncodeTransferLink(kept));
  // One entry, one link: a second link of the same key is a second entry's.
  ASSERT_TRUE(WriteTransferLinks(files, kHome, records, {kept, kept}).ok());
  EXPECT_EQ(files.Contents("B:CHOME.TRF"), EncodeTransferLink(kept));
  // A copy of the third entry puts the same key in the register twice, so both links now find an
  // entry.
  records.entries.push_back(records.entries[2]);
  ASSERT_TRUE(WriteTransferLinks(files, kHome, records, {kept, kept}).ok());
  EXPECT_EQ(files.Contents("B:CHOME.TRF"), EncodeTransferLink(kept) + EncodeTransferLink(kept));
  // With none left the file goes.
  ASSERT_TRUE(WriteTransferLinks(files, kHome, records, {dropped}).ok());
  EXPECT_FALSE(files.Has("B:CHOME.TRF"));
  EXPECT_FALSE(files.Has("B:CHOME.TRW"));
}

}  // namespace
}  // namespace checkbook
