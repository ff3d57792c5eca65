/*
 * Tries three of the invariant checks on data whose right answer is known: screen output,
 * REBUILD's changes to a book, and work files left behind. The fixture writes a small book into
 * FakeFiles, then keeps a snapshot of it and the paths PathsOf draws from its HELP.DAT. Tests
 * alter copies of that snapshot, or the fake files themselves, and compare with the kept one. An
 * empty string means a check holds, so tests look at emptiness and not at the wording of a
 * complaint.
 */
#include "foundation/invariants_testing.h"

#include <gtest/gtest.h>

#include "foundation/fresh_book.h"
#include "foundation/help_file.h"

namespace checkbook {
namespace {

TEST(InvariantsTest, OnlyTheSuitesOwnControlsMayReachTheScreen) {
  struct Case {
    std::string output;
    bool sound;
  } cases[] = {
      {"PLAIN TEXT\r\n", true},
      {"\x1b[0;7m TITLE \x1b[0m\x1b[5;7mBLINK", true},
      {"\x1b[12;40fX\x1b[1;1f", true},
      {"\x17\x01"
       "A\x17\x01\x01\x02"
       "B",
       true},  // both codes, one the other's start
      {"AB\x08_\x08 ", true},
      {"\x1b]0;OWNED\a", false},
      {"TEXT\a", false},
      {"\x1b[2J", false},  // not this book's clear code
      {"\x1b[12;40H", false},
      {std::string("A\0B", 3), false},
  };
  // Where both clear codes fit, the longer must win: taking 17 01 01 02 as the short code 17 01
  // would leave 01 02 behind as foreign bytes.
  for (const Case& c : cases) {
    EXPECT_EQ(ForeignScreenControls(c.output, {"\x17\x01", "\x17\x01\x01\x02"}, "\x08").empty(),
              c.sound)
        << c.output;
  }
}

class RebuildChangeTest : public testing::Test {
 protected:
  RebuildChangeTest() {
    EXPECT_TRUE(WriteFreshHelpFile(files_, "031587").ok());
    std::string help = files_.Contents("/data/HELP.DAT");
    // Seven bytes replace seven, and eight replace eight below, so the image keeps its length and
    // later offsets stay true. Counting from 1, the places are record 3 at its byte 56 (image byte
    // 184) and the start of record 22 (image byte 1344).
    help.replace(2 * 64 + 56, 7, "HOME   ");
    help.replace(21 * 64, 8, "CHOME   ");
    files_.SetContents("/data/HELP.DAT", help);
    files_.SetContents("/data/CHOME.TXT", std::string(3 * 85, ' '));
    files_.SetContents("/data/LHOME.TXT", std::string(2 * 46, ' '));
    files_.SetContents("/data/LHOME.GRP", std::string(32, ' '));
    files_.SetContents("/data/LHOME.NDX", std::string(6, ' '));
    before_ = Snapshot(files_);
    book_ = PathsOf(help, files_);
  }
  std::string Change(const std::string& path, size_t at) {
    FileSnapshot after = before_;
    // Flipping the lowest bit always gives a different byte and keeps the length. The path must be
    // in the snapshot and `at` inside the file, as operator[] would add an empty string for an
    // unknown path.
    after[path][at] ^= 1;
    return ForeignRebuildChange(before_, after, book_);
  }
  FakeFiles files_;
  FileSnapshot before_;
  BookPaths book_;
};

TEST_F(RebuildChangeTest, ItsOwnFieldsAndNothingElse) {
  struct Case {
    const char* path;
    size_t at;
    bool own;
  } cases[] = {
      {"/data/CHOME.TXT", 85 + 77, true},       // a chain link
      {"/data/CHOME.TXT", 2 * 85 + 78, true},   // another
      {"/data/CHOME.TXT", 6, true},             // the header's balance
      {"/data/CHOME.TXT", 23, true},            // its reconcile date
      {"/data/CHOME.TXT", 14, false},           // reserved header bytes
      {"/data/CHOME.TXT", 85 + 13, false},      // a payee
      {"/data/CHOME.TXT", 85 + 33, false},      // an amount
      {"/data/LHOME.TXT", 46 + 24, true},       // a ledger pointer
      {"/data/LHOME.TXT", 46 + 30, true},       // a total
      {"/data/LHOME.TXT", 46 + 4, false},       // a name
      {"/data/LHOME.NDX", 0, true},             // indices are REBUILD's whole
      {"/data/LHOME.GRP", 3, false},            // the groups are not
      {"/data/HELP.DAT", 21 * 64 + 9, true},    // an EOF pointer
      {"/data/HELP.DAT", 21 * 64 + 17, true},   // its date
      {"/data/HELP.DAT", 21 * 64 + 13, false},  // its availability
      {"/data/HELP.DAT", 0, false},             // a title
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Change(c.path, c.at).empty(), c.own) << c.path << " byte " << c.at;
  }
  FileSnapshot after = before_;
  after.erase("/data/LHOME.GRP");
  EXPECT_NE(ForeignRebuildChange(before_, after, book_), "") << "a deleted file";
  after = before_;
  after["/data/CHOME.TXT"] += std::string(85, ' ');
  EXPECT_NE(ForeignRebuildChange(before_, after, book_), "") << "a register grown";
}

TEST_F(RebuildChangeTest, WorkFilesLeftAndAccountsThatAreWorkFiles) {
  EXPECT_EQ(WorkFileLeft(before_, files_, book_), "");
  files_.SetContents("/data/GIX.TXT", "x");
  EXPECT_NE(WorkFileLeft(before_, files_, book_), "");
  EXPECT_EQ(WorkFileLeft(Snapshot(files_), files_, book_), "") << "there before the run";
  // Taken with GIX.TXT already present, so the next check can only be answering for the rebuild
  // mark.
  const FileSnapshot with_work_file = Snapshot(files_);
  files_.SetContents("/data/REBUILD.UNFINISHED", "HOME   \n");
  EXPECT_NE(WorkFileLeft(with_work_file, files_, book_), "") << "the rebuild mark";
  // Account IX: its check file is CIX.TXT, which REBUILD must not touch as
  // its work file.
  std::string help = files_.Contents("/data/HELP.DAT");
  help.replace(2 * 64 + 56, 7, "IX     ");
  const BookPaths ix = PathsOf(help, files_);
  FileSnapshot before = before_, after = before_;
  before["/data/CIX.TXT"] = after["/data/CIX.TXT"] = std::string(2 * 85, 'c');
  // Byte 105 is offset 20 of the second 85-byte record, within the payee.
  after["/data/CIX.TXT"][85 + 20] = 'x';
  EXPECT_NE(ForeignRebuildChange(before, after, ix), "") << "a payee";
  after.erase("/data/CIX.TXT");
  EXPECT_NE(ForeignRebuildChange(before, after, ix), "") << "the register deleted";
  // GIX.TXT is new in `after` but must pass, while the register is put back unchanged so that
  // nothing else differs.
  after["/data/GIX.TXT"] = "work";
  after["/data/CIX.TXT"] = before["/data/CIX.TXT"];
  EXPECT_EQ(ForeignRebuildChange(before, after, ix), "") << "a work file of its own";
}

}  // namespace
}  // namespace checkbook
