/*
 * Tests the rebuild mark on fake files, checking both the names read back and the exact bytes
 * stored. The first test follows one mark from creation to removal, the second starts from odd
 * contents, and the third makes writes and deletions fail and looks at what is left behind.
 */
#include "foundation/rebuild_mark.h"

#include <gtest/gtest.h>

#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"

namespace checkbook {
namespace {

constexpr char kPath[] = "/data/REBUILD.UNFINISHED";

// A failed read is recorded as a test failure, yet the test goes on with whatever was read.
std::vector<std::string> Named(Files& files) {
  std::vector<std::string> accounts;
  EXPECT_TRUE(ReadRebuildMark(files, &accounts).ok());
  return accounts;
}

TEST(RebuildMarkTest, AccountsComeAndGo) {
  FakeFiles files;
  EXPECT_TRUE(Named(files).empty());
  EXPECT_TRUE(TakeFromRebuildMark(files, "HOME").ok()) << "no mark: nothing to take";
  EXPECT_FALSE(files.Has(kPath));

  // Starts as true, so the false expected below must have been set by the call.
  bool already = true;
  ASSERT_TRUE(AddToRebuildMark(files, "HOME", &already).ok());
  EXPECT_FALSE(already);
  EXPECT_EQ(files.Contents(kPath), "HOME   \n");
  ASSERT_TRUE(AddToRebuildMark(files, "HOME", &already).ok());
  EXPECT_TRUE(already) << "an earlier rebuild of HOME did not finish";
  EXPECT_EQ(files.Contents(kPath), "HOME   \n");

  ASSERT_TRUE(AddToRebuildMark(files, "CASH", &already).ok());
  EXPECT_FALSE(already);
  EXPECT_EQ(Named(files), (std::vector<std::string>{"HOME", "CASH"}));
  // CASH is still named, so record 1 is blanked and CASH keeps record 2.
  ASSERT_TRUE(TakeFromRebuildMark(files, "HOME").ok());
  EXPECT_EQ(files.Contents(kPath), "       \nCASH   \n");
  EXPECT_EQ(Named(files), std::vector<std::string>{"CASH"});
  ASSERT_TRUE(AddToRebuildMark(files, "IX", &already).ok());
  EXPECT_EQ(files.Contents(kPath), "IX     \nCASH   \n") << "the blank record taken again";
  // IX is still named here, so the file stays; the next call finds no other name and deletes it.
  ASSERT_TRUE(TakeFromRebuildMark(files, "CASH").ok());
  ASSERT_TRUE(TakeFromRebuildMark(files, "IX").ok());
  EXPECT_FALSE(files.Has(kPath)) << "removed once it names no account";
}

TEST(RebuildMarkTest, MarksFromElsewhere) {
  // The partial record is 3 bytes of 8 and names nobody. Without line feeds the names still come
  // out, as the eighth byte of a record is not looked at.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> named;
  } cases[] = {
      {"empty: cut off while it was made", "", {}},
      {"blank records", "       \n       \n", {}},
      {"a partial record at the end", "HOME   \nCAS", {"HOME"}},
      {"an account whose name begins with a blank", " HOME  \n", {" HOME"}},
      {"no line feeds", "HOME   XCASH   X", {"HOME", "CASH"}},
  };
  for (const Case& c : cases) {
    FakeFiles files;
    files.SetContents(kPath, c.bytes);
    EXPECT_EQ(Named(files), c.named) << c.what;
    for (const std::string& account : c.named) {
      ASSERT_TRUE(TakeFromRebuildMark(files, account).ok()) << c.what;
    }
    // For the cases naming nobody this call does the removing; for the others the mark has already
    // gone, which is no error.
    ASSERT_TRUE(TakeFromRebuildMark(files, "OTHER").ok()) << c.what;
    EXPECT_FALSE(files.Has(kPath)) << c.what;
  }
}

TEST(RebuildMarkTest, FailuresAreSaid) {
  FakeFiles base;
  bool already = false;
  {
    // The faults are set on the wrapper, while `base` shows what really reached the files.
    FaultyFiles files(base);
    files.FailWriteOfRecord(kRebuildMarkFile, 1);
    EXPECT_FALSE(AddToRebuildMark(files, "HOME", &already).ok()) << "the mark not written";
    EXPECT_FALSE(base.Has(kPath)) << "nor left begun";
  }
  base.SetContents(kPath, "HOME   \n");
  {
    FaultyFiles files(base);
    // With the deletion failing, the name is blanked and the error still returned, so the file
    // stays but names nobody.
    files.FailDelete(kRebuildMarkFile);
    EXPECT_FALSE(TakeFromRebuildMark(files, "HOME").ok()) << "the mark not removed";
    EXPECT_TRUE(Named(files).empty()) << "blanked before the removal failed";
  }
  base.SetReadOnly("/data", true);
  base.SetContents(kPath, "HOME   \n");
  // The mark already held a record, so the failed write does not delete it and HOME stays named.
  EXPECT_FALSE(AddToRebuildMark(base, "CASH", &already).ok());
  EXPECT_EQ(base.Contents(kPath), "HOME   \n");
}

}  // namespace
}  // namespace checkbook
