/*
 * Checks the fresh book byte by byte on in-memory files, then its refusals and failures. The
 * fixture writes one good book for the tests that need it; the others wrap a FakeFiles in a
 * FaultyFiles that fails one chosen operation, and look at the FakeFiles underneath to see what
 * really remains.
 */
#include "foundation/fresh_book.h"

#include <gtest/gtest.h>

#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"

namespace checkbook {
namespace {

// A fresh book's HELP.DAT on the in-memory files.
class FreshBookTest : public testing::Test {
 protected:
  // EXPECT, because the ASSERT macros return from the function and cannot be used in a
  // constructor.
  FreshBookTest() { EXPECT_TRUE(WriteFreshHelpFile(files_, "122226").ok()); }
  std::string Help() { return files_.Contents("HELP.DAT"); }
  FakeFiles files_;
};

TEST_F(FreshBookTest, FreshBookHoldsWhatEveryProgramReads) {
  const HelpImage help = HelpImage::Of(files_);
  // Record 63 would start right after record 62, so its offset, 62 * 64 = 3968, is the size of the
  // book.
  ASSERT_EQ(help.bytes().size(), HelpOffset(63));
  // The title has 24 characters; the three blanks after it show that the field is padded.
  EXPECT_EQ(help.Record(1).substr(0, 27), "CHECKBOOK & LEDGER SUITE   ");
  AccountRecord r3(help.Record(3));
  EXPECT_EQ(r3.version(), "1.0  ");
  EXPECT_EQ(r3.current_account(), "       ");
  EXPECT_EQ(r3.toggle(), '0');
  DriveRecord r6(help.Record(6));
  EXPECT_EQ(help.Record(6).substr(1, 3), "AAA");
  EXPECT_EQ(r6.current_date(), "122226");
  EXPECT_EQ(r6.second_first(), 58);
  EXPECT_EQ(r6.second_last(), 62);
  // The length byte 4, the four bytes of the clear code, then backspace 8.
  EXPECT_EQ(help.Record(7).substr(0, 6), std::string("\x04\x1b[2J\x08", 6));
  AccountListRecord r11(help.Record(11));
  // Seven blanks for the name, then the flag '0'.
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(r11.slot(k), "       0");
  RangesRecord r12(help.Record(12));
  EXPECT_EQ(r12.first_first(), 22);
  EXPECT_EQ(r12.first_last(), 42);
  EXPECT_EQ(r12.second_first(), 58);
  EXPECT_EQ(r12.second_last(), 62);
  EXPECT_EQ(help.Record(13), std::string(64, '\0'));
  // The percentages have no case of their own in FreshRecord, so they stay all blanks.
  EXPECT_EQ(help.Record(5), std::string(64, ' '));
  // Both ends of each range and one record inside the first, to catch a range that is off by one.
  for (int n : {22, 30, 42, 58, 62}) {
    EofRecord eof(help.Record(n));
    EXPECT_EQ(eof.name(), "        ") << n;
    EXPECT_FALSE(eof.in_use()) << n;
    EXPECT_EQ(eof.eof_pointer(), 0) << n;
  }
  EXPECT_EQ(help.Record(23).substr(23, 3), "R22");
}

TEST_F(FreshBookTest, FreshBookRefusesWhereOneExists) {
  std::string before = Help();
  // A date other than the fixture's, so that a rewritten book would differ from the one saved
  // before.
  Status s = WriteFreshHelpFile(files_, "010101");
  EXPECT_TRUE(s.IsInvalidArgument());
  EXPECT_NE(s.message().find("nothing was changed"), std::string::npos);
  EXPECT_EQ(Help(), before);
}

TEST(HelpFileFreshTest, FailedWriteLeavesNoBook) {
  FakeFiles base;
  FaultyFiles files(base);
  // Record 30 lies in the middle of the book, so the work file may be partly written when the
  // fault comes.
  files.FailWriteOfRecord("HELP.NEW", 30);
  Status s = WriteFreshHelpFile(files, "122226");
  EXPECT_TRUE(s.IsIOError());
  EXPECT_NE(s.message().find("no book was created"), std::string::npos) << s.message();
  // No files at all: neither a HELP.DAT nor the work file.
  EXPECT_TRUE(base.Paths().empty());
}

TEST(HelpFileFreshTest, FailedRenameLeavesNoBook) {
  FakeFiles base;
  FaultyFiles files(base);
  // Here the work file is complete and only the last step fails; it must still be removed.
  files.FailReplace();
  EXPECT_FALSE(WriteFreshHelpFile(files, "122226").ok());
  EXPECT_TRUE(base.Paths().empty());
}

// A HELP.NEW left by an interrupted run, longer than a fresh book: the new
// book must not keep its tail, so a leftover that cannot be removed stops it.
TEST(HelpFileFreshTest, ALeftoverWorkFileThatStaysStopsTheBook) {
  FakeFiles base;
  // 69 * 64 = 4416 bytes, seven records more than a fresh book holds.
  base.SetContents("HELP.NEW", std::string(HelpOffset(70), 'x'));
  FaultyFiles files(base);
  // Fails both the removal before the write and the clean-up after it, which is why the message
  // must report two things.
  files.FailDelete("HELP.NEW");
  Status s = WriteFreshHelpFile(files, "122226");
  EXPECT_TRUE(s.IsIOError());
  EXPECT_NE(s.message().find("no book was created"), std::string::npos) << s.message();
  EXPECT_NE(s.message().find("HELP.NEW is left"), std::string::npos) << s.message();
  EXPECT_FALSE(base.Has("HELP.DAT"));

  // Removable, it is removed first: the book has exactly its own records.
  ASSERT_TRUE(WriteFreshHelpFile(base, "122226").ok());
  EXPECT_EQ(base.Contents("HELP.DAT").size(), HelpOffset(63));
  EXPECT_FALSE(base.Has("HELP.NEW"));
}

}  // namespace
}  // namespace checkbook
