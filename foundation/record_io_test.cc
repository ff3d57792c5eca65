/*
 * Tests the record functions against an in-memory file system, and against a FaultyFiles wrapper
 * that makes a chosen open, write, flush or delete fail. Most file tests start from the fixture's
 * FILE.TXT or set up contents of their own, call one function, then compare the status, the
 * returned bytes and what the fake file now holds. Failure cases also check which records were
 * reported as written, since callers show that as progress.
 */
#include "foundation/record_io.h"

#include <gtest/gtest.h>

#include "foundation/check_file.h"
#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"
#include "foundation/ledger_file.h"
#include "foundation/text.h"

namespace checkbook {
namespace {

// Must match the width of what Records() makes, or the record boundaries in these tests shift.
constexpr int kLength = 4;

// Records "r001", "r002", ... of 4 bytes each.
std::string Records(int from, int to) {
  // A range with `to` below `from` gives an empty string. Numbers up to 999 keep each record at 4
  // bytes.
  std::string out;
  for (int r = from; r <= to; ++r) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "r%03d", r);
    out += buf;
  }
  return out;
}

class RecordIoTest : public testing::Test {
 protected:
  RecordIoTest() {
    files_.AddDirectory("/data/b");
    files_.MapDrive('B', "/data/b");
    // Drive Q maps to a directory that was not added, so using it is a drive fault and not a
    // missing file.
    files_.MapDrive('Q', "/nowhere");
    // 22 bytes: five whole records of 4, then 2 bytes that no count or read may include.
    files_.SetContents("/data/b/FILE.TXT", Records(1, 5) + "xy");  // a partial record at the end
  }
  FileSpec File(const char* name = "B:FILE.TXT") { return {name, kLength}; }

  FakeFiles files_;
};

TEST(ScanEndTest, HeldWithinTheFile) {
  // In turn: the pointer is the smallest, the file is shorter, the pointer is negative, the record
  // limit cuts in, and the file is empty.
  struct Case {
    int eof;
    int64_t physical;
    int end;
  } cases[] = {
      {40, 100, 40}, {400, 100, 100}, {-3, 100, 0}, {32767, 40000, 32767}, {5, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanEnd(c.eof, c.physical), c.end) << c.eof;
}

TEST_F(RecordIoTest, ReadsTheRangeHeldToTheRealEnd) {
  // The last three cases are empty ranges: one starts past the end, one has its end before its
  // start, and one has a negative end. Each must succeed with no bytes.
  struct Case {
    int first, last;
    std::string bytes;
  } cases[] = {
      {1, 5, Records(1, 5)},
      {2, 3, Records(2, 3)},
      {4, 99, Records(4, 5)},
      {1, 32767, Records(1, 5)},
      {6, 9, ""},
      {3, 2, ""},
      {1, -1, ""},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so that an empty range proves the output is cleared and not merely left
    // alone.
    std::string bytes = "stale";
    int64_t physical = -1;
    ASSERT_TRUE(
        ReadRecords(files_, File(), c.first, c.last, IfMissing::kEmpty, &bytes, &physical).ok());
    EXPECT_EQ(bytes, c.bytes) << c.first << ".." << c.last;
    EXPECT_EQ(physical, 5) << "the partial record does not count";
  }
}

TEST_F(RecordIoTest, WhatAMissingFileMeansIsTheCallers) {
  std::string bytes = "stale";
  ASSERT_TRUE(ReadRecords(files_, File("B:NONE.TXT"), 1, 5, IfMissing::kEmpty, &bytes).ok());
  EXPECT_EQ(bytes, "");
  Status s = ReadRecords(files_, File("B:NONE.TXT"), 1, 5, IfMissing::kNotFound, &bytes);
  EXPECT_TRUE(s.IsNotFound());
  // The message must carry the name as the caller gave it, drive letter included, not the mapped
  // path.
  EXPECT_NE(s.message().find("B:NONE.TXT"), std::string::npos) << s.message();
  int64_t count = -1;
  // Starts at -1, so the 0 below must come from the call itself.
  ASSERT_TRUE(CountRecords(files_, File("B:NONE.TXT"), IfMissing::kEmpty, &count).ok());
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(CountRecords(files_, File("B:NONE.TXT"), IfMissing::kNotFound, &count).IsNotFound());
  EXPECT_FALSE(files_.Has("/data/b/NONE.TXT")) << "a reader never creates a file";
  // A drive that cannot be used is a fault whatever a missing file means.
  for (IfMissing missing : {IfMissing::kEmpty, IfMissing::kNotFound}) {
    s = ReadRecords(files_, File("Q:FILE.TXT"), 1, 5, missing, &bytes);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("drive Q:"), std::string::npos) << s.message();
  }
}

TEST_F(RecordIoTest, ReadsAFileOnReadOnlyMedia) {
  // Reading works here only because the readers open with kReadOnly.
  files_.SetReadOnly("/data/b", true);
  std::string bytes;
  ASSERT_TRUE(ReadRecords(files_, File(), 1, 2, IfMissing::kNotFound, &bytes).ok());
  EXPECT_EQ(bytes, Records(1, 2));
  int64_t count = 0;
  ASSERT_TRUE(CountRecords(files_, File(), IfMissing::kEmpty, &count).ok());
  EXPECT_EQ(count, 5);
}

TEST_F(RecordIoTest, WritesARangeAndKeepsTheRestOfTheFile) {
  // Records 2 and 3 are overwritten in place; record 1, records 4 and 5 and the partial tail must
  // survive.
  ASSERT_TRUE(WriteRecords(files_, File(), 2, Records(7, 8)).ok());
  EXPECT_EQ(files_.Contents("/data/b/FILE.TXT"),
            Records(1, 1) + Records(7, 8) + Records(4, 5) + "xy");
  ASSERT_TRUE(WriteRecords(files_, File("B:NEW.TXT"), 1, "").ok());
  EXPECT_TRUE(files_.Has("/data/b/NEW.TXT")) << "created, though empty";
  std::vector<int> shown;
  bool opened = false;
  // NEW.TXT is empty by now, so writing from record 3 takes the path for records past the end, and
  // the progress names records 3 and 4.
  ASSERT_TRUE(
      WriteRecords(
          files_, File("B:NEW.TXT"), 3, Records(1, 2), [&](int r) { shown.push_back(r); }, &opened)
          .ok());
  EXPECT_TRUE(opened);
  EXPECT_EQ(shown, (std::vector<int>{3, 4}));
  // The skipped records 1 and 2 read as zeros: 2 records of 4 bytes make the 8 nulls.
  EXPECT_EQ(files_.Contents("/data/b/NEW.TXT"), std::string(8, '\0') + Records(1, 2));
}

TEST_F(RecordIoTest, AFailedWriteOrFlushIsTheError) {
  // FILE.TXT already holds records 1 to 5 and the write starts at 1, so the overload with progress
  // goes record by record in these cases.
  struct Case {
    const char* what;
    std::function<void(FaultyFiles*)> fault;
    const char* said;
    bool opened;
  } cases[] = {
      {"full disk", [](FaultyFiles* f) { f->FailWriteOfRecord("B:FILE.TXT", 2); }, "disk is full",
       true},
      {"lost flush", [](FaultyFiles* f) { f->FailFlush("B:FILE.TXT"); }, "to disk", true},
      {"missing drive", [](FaultyFiles* f) { f->FailOpen("B:FILE.TXT"); }, "cannot use", false},
  };
  for (const Case& c : cases) {
    // Both overloads of WriteRecords must report the same fault; only the one with a callback can
    // also check `shown` and `opened`.
    for (bool one_at_a_time : {false, true}) {
      FaultyFiles faulty(files_);
      c.fault(&faulty);
      std::vector<int> shown;
      bool opened = false;
      Status s = one_at_a_time ? WriteRecords(
                                     faulty, File(), 1, Records(6, 8),
                                     [&](int r) { shown.push_back(r); }, &opened)
                               : WriteRecords(faulty, File(), 1, Records(6, 8));
      EXPECT_FALSE(s.ok()) << c.what;
      EXPECT_NE(s.message().find(c.said), std::string::npos) << c.what << ": " << s.message();
      if (one_at_a_time) {
        // Only a failed open leaves `opened` false; after a failed write or flush there is a file
        // to remove.
        EXPECT_EQ(opened, c.opened) << c.what;
        // A full disk at the second record: only the first was shown as written.
        if (std::string(c.what) == "full disk") {
          EXPECT_EQ(shown, std::vector<int>{1});
        }
      }
    }
  }
}

// Past the end of a file the records go out in one write; the progress that
// follows ends where the records written end.
TEST_F(RecordIoTest, RecordsPastTheEndGoInOneWrite) {
  for (int fail_at : {0, 1, 3}) {
    // Set again for each round, because the writes through `faulty` land in files_.
    files_.SetContents("/data/b/NEW.TXT", Records(1, 2));
    FaultyFiles faulty(files_);
    // The number counts records within the write, not in the file: 3 stops at the third one
    // written, which is record 5.
    if (fail_at) faulty.FailWriteOfRecord("B:NEW.TXT", fail_at);
    std::vector<int> shown;
    Status s = WriteRecords(faulty, File("B:NEW.TXT"), 3, Records(3, 7),
                            [&](int r) { shown.push_back(r); });
    EXPECT_EQ(s.ok(), fail_at == 0) << fail_at;
    const std::vector<int> all = {3, 4, 5, 6, 7};
    // With fail_at 3, two records got through: 3 and 4 are shown, and the file ends at record 4.
    // With fail_at 1 nothing is shown and the file keeps its 2 records.
    EXPECT_EQ(shown, std::vector<int>(all.begin(), all.begin() + (fail_at ? fail_at - 1 : 5)))
        << fail_at;
    EXPECT_EQ(files_.Contents("/data/b/NEW.TXT"), Records(1, fail_at ? fail_at + 1 : 7)) << fail_at;
  }
}

TEST_F(RecordIoTest, DeleteIfPresent) {
  ASSERT_TRUE(DeleteIfPresent(files_, "B:FILE.TXT").ok());
  EXPECT_FALSE(files_.Has("/data/b/FILE.TXT"));
  EXPECT_TRUE(DeleteIfPresent(files_, "B:FILE.TXT").ok()) << "not there: no error";
  FaultyFiles faulty(files_);
  files_.SetContents("/data/b/FILE.TXT", Records(1, 1));
  // A failure other than NotFound has to reach the caller, even though a missing file counts as
  // success.
  faulty.FailDelete("B:FILE.TXT");
  EXPECT_FALSE(DeleteIfPresent(faulty, "B:FILE.TXT").ok());
}

TEST_F(RecordIoTest, TypedLoaders) {
  CheckEntry a, b;
  a.set_payee("FIRST");
  b.set_payee("SECOND");
  files_.SetContents("CHOME.TXT", CheckHeader().bytes() + a.bytes() + b.bytes());
  std::vector<CheckEntry> entries;
  // Record 1 is the header, so loading starts at 2; the end of 99 is held to the 3 records
  // present, which leaves two entries.
  ASSERT_TRUE(
      LoadRecords(files_, {"CHOME.TXT", kCheckRecordLength}, 2, 99, IfMissing::kEmpty, &entries)
          .ok());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].payee(), Field("FIRST", 20));
  EXPECT_EQ(entries[1].bytes(), b.bytes());
}

TEST_F(RecordIoTest, AnIndexIsReadToItsOwnPointerHeldToTheFile) {
  // Each file has 4 records, a header and three entries. Pointer 3 loads records 2 and 3, pointer
  // 9 is held to 4, and pointers 1 and -4 load no entry.
  struct Case {
    int pointer;
    size_t entries;
    int end;
  } cases[] = {{1, 0, 1}, {3, 2, 3}, {9, 3, 4}, {-4, 0, 0}};
  for (const Case& c : cases) {
    IndexHeader header = IndexHeader::Fresh(IndexKind::kLedger);
    header.set_pointer(c.pointer);
    std::string bytes = header.bytes();
    for (const char* code : {"AAAA", "BBBB", "CCCC"}) {
      bytes += IndexEntry(IndexKind::kLedger, code, 7).Encode();
    }
    files_.SetContents("LHOME.NDX", bytes);
    IndexContents index;
    ASSERT_TRUE(
        LoadIndex(files_, {"LHOME.NDX", 6}, IndexKind::kLedger, IfMissing::kEmpty, &index).ok());
    ASSERT_TRUE(index.header.has_value());
    // The header keeps the pointer as stored, even when it is out of range; only `end` is held to
    // the file.
    EXPECT_EQ(index.header->pointer(), c.pointer);
    EXPECT_EQ(index.entries.size(), c.entries) << c.pointer;
    EXPECT_EQ(index.end, c.end) << c.pointer;
  }
  // GHOME.NDX does not exist, so under kEmpty the load succeeds and leaves no header, which sets
  // it apart from an index that has a header but no entries.
  IndexContents none;
  ASSERT_TRUE(
      LoadIndex(files_, {"GHOME.NDX", 7}, IndexKind::kGhost, IfMissing::kEmpty, &none).ok());
  EXPECT_FALSE(none.header.has_value());
  EXPECT_EQ(none.end, 0);
}

}  // namespace
}  // namespace checkbook
