/*
 * Runs a set of sample file changes through `BookFiles` and compares snapshots of the fake disk to
 * see whether each one is kept whole or taken back whole. The same changes serve the tests of
 * abort, commit, a cut at many moments, and a rollback whose renames are refused. The other tests
 * cover the journal's encoding, the lock between two writers and a reader, nested changes, a
 * journal that cannot be written, a store rebuild that fails, and the CRC. Most cases begin a
 * change, apply writes, end it by commit, abort or scope exit, and then compare with the snapshot
 * taken at the start.
 */
#include "book/journal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "book/store_testing.h"
#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"
#include "foundation/invariants_testing.h"
#include "foundation/record_io.h"

namespace checkbook {
namespace {

// With a record length of 1, `first` is a byte number counted from 1: on the ten bytes of
// CHOME.TXT, 3 overwrites the "2" and 11 appends. The file is closed even after a failed write,
// and the write's error is returned ahead of the one from closing.
Status Write(Files& files, std::string_view name, int first, std::string_view bytes) {
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.Open(name, 1, Files::OpenMode::kCreate, &file));
  Status s = file->WriteRange(first, bytes);
  if (s.ok()) s = file->Flush();
  Status closed = file->Close();
  return s.ok() ? closed : s;
}

// The book's files with a few of every kind a change meets.
class JournalTest : public testing::Test {
 protected:
  JournalTest() {
    fake_.files.SetContents("CHOME.TXT", "0123456789");
    fake_.files.SetContents("LHOME.TXT", "ledger");
    fake_.files.SetContents("HELP.DAT", "help");
    // Taken once the three files are set, so it is the state that every rollback in the fixture's
    // tests must reproduce.
    before_ = Snapshot(fake_.files);
  }

  FakePlatform fake_;
  FileSnapshot before_;
};

struct Mutation {
  const char* what;
  std::function<Status(Files&)> apply;
};

// The changes take a plain `Files&`, so the same one can run over `BookFiles` or straight on the
// fake files. Their offsets count on the contents the fixture sets: 10 bytes in CHOME.TXT, 6 in
// LHOME.TXT, 4 in HELP.DAT.
const std::vector<Mutation>& Mutations() {
  static const std::vector<Mutation> all = {
      {"a write within the file", [](Files& f) { return Write(f, "CHOME.TXT", 3, "ab"); }},
      {"a write past its end", [](Files& f) { return Write(f, "CHOME.TXT", 11, "tail"); }},
      {"an append, then a write within",
       [](Files& f) {
         // The order matters: the append needs only the old length, 10, in the journal, but the
         // write after it overwrites "012", which must then be kept as a part. Restoring takes
         // both: those three bytes put back and the file cut to 10.
         CHECKBOOK_RETURN_IF_ERROR(Write(f, "CHOME.TXT", 11, "tail"));
         return Write(f, "CHOME.TXT", 1, "XYZ");
       }},
      {"a new file", [](Files& f) { return Write(f, "CHOME.BID", 1, "new"); }},
      {"a file deleted", [](Files& f) { return f.Delete("LHOME.TXT"); }},
      {"a file rewritten aside and renamed",
       [](Files& f) {
         // Leaves two things to undo: CHOME.TXT now has 5 bytes in place of its 10, and CHOME.NEW,
         // which did not exist before, has been made and renamed away.
         CHECKBOOK_RETURN_IF_ERROR(f.CreateLike("CHOME.NEW", "CHOME.TXT"));
         CHECKBOOK_RETURN_IF_ERROR(Write(f, "CHOME.NEW", 1, "short"));
         return f.Replace("CHOME.NEW", "CHOME.TXT");
       }},
      {"several files",
       [](Files& f) {
         // Mixes three kinds of undoing in one change: "help" overwritten from its second byte,
         // "ledger" extended from byte 7, just past its end, and a file removed outright.
         CHECKBOOK_RETURN_IF_ERROR(Write(f, "HELP.DAT", 2, "ELP"));
         CHECKBOOK_RETURN_IF_ERROR(Write(f, "LHOME.TXT", 7, "+more"));
         return f.Delete("CHOME.TXT");
       }},
  };
  return all;
}

// All the changes run on the same `fake_`, which works only because each abort brings the files
// back to `before_` for the next round.
TEST_F(JournalTest, AChangeTakenBackLeavesEveryFileAsItWas) {
  for (const Mutation& m : Mutations()) {
    BookFiles files(fake_.files, "TEST");
    ASSERT_TRUE(files.Begin("TEST CHANGE").ok()) << m.what;
    ASSERT_TRUE(m.apply(files).ok()) << m.what;
    EXPECT_NE(Snapshot(fake_.files), before_) << m.what;
    ASSERT_TRUE(files.Abort().ok()) << m.what;
    EXPECT_EQ(Snapshot(fake_.files), before_) << m.what;
    EXPECT_FALSE(files.Commit().ok()) << m.what << ": a change taken back was committed";
  }
}

TEST_F(JournalTest, ACommittedChangeStaysAndLeavesNoJournal) {
  for (const Mutation& m : Mutations()) {
    // The same change made without a journal gives the expected contents, so no result is written
    // out by hand. Both platforms are new in each round, because a committed change stays.
    FakePlatform expected;
    for (const auto& [path, bytes] : before_) expected.files.SetContents(path, bytes);
    ASSERT_TRUE(m.apply(expected.files).ok()) << m.what;
    FakePlatform run;
    for (const auto& [path, bytes] : before_) run.files.SetContents(path, bytes);
    BookFiles files(run.files, "TEST");
    ASSERT_TRUE(files.Begin("TEST CHANGE").ok()) << m.what;
    ASSERT_TRUE(m.apply(files).ok()) << m.what;
    ASSERT_TRUE(files.Commit().ok()) << m.what;
    EXPECT_EQ(Snapshot(run.files), Snapshot(expected.files)) << m.what;
    EXPECT_FALSE(run.files.Has(kJournalFile)) << m.what;
  }
}

// A kill at any instant of a change leaves what the files held then: the
// next start puts them back as they were.
TEST_F(JournalTest, TheNextStartTakesBackAChangeCutOffAnywhere) {
  for (const Mutation& m : Mutations()) {
    // Every state the change passes through, each write of a file taken as
    // the moment of the kill.
    std::vector<FileSnapshot> states;
    {
      FakePlatform run;
      for (const auto& [path, bytes] : before_) run.files.SetContents(path, bytes);
      struct WatchedFile : ForwardingRecordFile {
        WatchedFile(std::unique_ptr<RecordFile> base, FakeFiles& fake,
                    std::vector<FileSnapshot>* states)
            : ForwardingRecordFile(std::move(base)), fake_(fake), states_(states) {}
        Status WriteRange(int first, std::string_view bytes) override {
          // One snapshot on each side of the write stands for a kill just before it and one just
          // after it.
          states_->push_back(Snapshot(fake_));
          Status s = base_->WriteRange(first, bytes);
          states_->push_back(Snapshot(fake_));
          return s;
        }
        FakeFiles& fake_;
        std::vector<FileSnapshot>* states_;
      };
      // Sits beneath `BookFiles`, so it sees what `BookFiles` itself sends down, the journal's own
      // writes as well as those of the change. Files are wrapped as they are opened, which is how
      // their writes come to be recorded.
      struct Watching : ForwardingFiles {
        Watching(Files& base, FakeFiles& fake, std::vector<FileSnapshot>* states)
            : ForwardingFiles(base), fake_(fake), states_(states) {}
        Status Open(std::string_view name, int record_length, OpenMode mode,
                    std::unique_ptr<RecordFile>* file) override {
          std::unique_ptr<RecordFile> opened;
          CHECKBOOK_RETURN_IF_ERROR(base_.Open(name, record_length, mode, &opened));
          *file = std::make_unique<WatchedFile>(std::move(opened), fake_, states_);
          return Status::Ok();
        }
        Status Replace(std::string_view from, std::string_view to) override {
          states_->push_back(Snapshot(fake_));
          Status s = base_.Replace(from, to);
          states_->push_back(Snapshot(fake_));
          return s;
        }
        Status Delete(std::string_view name) override {
          states_->push_back(Snapshot(fake_));
          Status s = base_.Delete(name);
          states_->push_back(Snapshot(fake_));
          return s;
        }
        FakeFiles& fake_;
        std::vector<FileSnapshot>* states_;
      } watching(run.files, run.files, &states);
      BookFiles files(watching, "TEST");
      ASSERT_TRUE(files.Begin("TEST CHANGE").ok()) << m.what;
      states.push_back(Snapshot(run.files));
      ASSERT_TRUE(m.apply(files).ok()) << m.what;
      states.push_back(Snapshot(run.files));
      // The watchers are still recording here, so the states also include moments within the
      // taking back: a kill during a rollback must be recoverable too.
      ASSERT_TRUE(files.Abort().ok());
    }
    int journaled = 0;
    for (size_t i = 0; i < states.size(); ++i) {
      FakePlatform next;
      // Each state is loaded into a new platform, as a program starting after the kill would find
      // the disk.
      for (const auto& [path, bytes] : states[i]) next.files.SetContents(path, bytes);
      std::string said;
      ASSERT_TRUE(RecoverBook(next.files, &said).ok()) << m.what << " state " << i;
      FileSnapshot now = Snapshot(next.files);
      EXPECT_EQ(now, before_) << m.what << ", cut off at state " << i;
      // A state without a journal must equal `before_` with nothing to take back; only one that
      // holds a journal has to report a change taken back.
      if (states[i].count("/data/" + std::string(kJournalFile))) {
        ++journaled;
        EXPECT_NE(said.find("DID NOT FINISH: IT WAS TAKEN BACK"), std::string::npos) << said;
      }
    }
    EXPECT_GT(journaled, 2) << m.what << ": the states seen hold no journal";
  }
}

TEST(JournalCodecTest, AJournalCutShortEndsAtItsLastWholeEntry) {
  JournalEntry whole{JournalEntry::Kind::kWhole, "B:CHOME.TXT", 5, "abcde"};
  JournalEntry length{JournalEntry::Kind::kLength, "C:LHOME.TXT", 46, ""};
  JournalEntry absent{JournalEntry::Kind::kAbsent, "B:CHOME.NEW", 0, ""};
  const std::string header = EncodeJournalHeader("IMPORT CHECKS");
  // `ends[k]` is the length of the journal with k whole entries, `ends[0]` being the header alone.
  // A cut one byte short of `ends[2]` must therefore decode to one entry, and a cut exactly there
  // to two.
  std::vector<size_t> ends = {header.size()};
  std::string bytes = header;
  for (const JournalEntry& e : {whole, length, absent}) {
    bytes += EncodeJournalEntry(e);
    ends.push_back(bytes.size());
  }
  for (size_t cut = header.size(); cut <= bytes.size(); ++cut) {
    Journal journal;
    ASSERT_TRUE(DecodeJournal(bytes.substr(0, cut), &journal).ok()) << cut;
    size_t whole_entries = 0;
    while (whole_entries + 1 < ends.size() && ends[whole_entries + 1] <= cut) ++whole_entries;
    EXPECT_EQ(journal.entries.size(), whole_entries) << "cut at " << cut;
    EXPECT_EQ(journal.what, "IMPORT CHECKS") << cut;
  }
  Journal journal;
  ASSERT_TRUE(DecodeJournal(bytes, &journal).ok());
  ASSERT_EQ(journal.entries.size(), 3u);
  EXPECT_EQ(journal.entries[0].bytes, "abcde");
  EXPECT_EQ(journal.entries[1].length, 46);
  EXPECT_EQ(journal.entries[2].name, "B:CHOME.NEW");
  // A byte changed inside an entry ends the journal before it.
  std::string damaged = bytes;
  // Falls inside the first entry, whose name and contents alone take 16 bytes. The two entries
  // after it are undamaged but must be dropped as well, since decoding stops at the first bad
  // checksum.
  damaged[header.size() + 10] ^= 1;
  ASSERT_TRUE(DecodeJournal(damaged, &journal).ok());
  EXPECT_TRUE(journal.entries.empty());
  EXPECT_FALSE(DecodeJournal("NOT A JOURNAL", &journal).ok());
}

TEST_F(JournalTest, ASecondWriterIsRefusedWithWhoHoldsTheBook) {
  BookFiles first(fake_.files, "REGISTER");
  BookFiles second(fake_.files, "checkbook add");
  ASSERT_TRUE(first.Begin("ENTRY 5 CHANGED").ok());
  std::string noticed;
  second.set_waiting_notice([&](const std::string& line) { noticed = line; });
  // Everything runs on one thread, so `first` cannot let go during the wait: the notice comes, the
  // wait runs out and the refusal names the holder.
  Status s = second.Begin("ENTRIES ADDED");
  EXPECT_EQ(s.message(), "THE BOOK IS IN USE BY REGISTER (PROCESS 1, SINCE 12:00:00).");
  EXPECT_EQ(noticed, "WAITING FOR THE BOOK: REGISTER (PROCESS 1, SINCE 12:00:00) HAS IT.");
  std::unique_ptr<FileLock> reading;
  EXPECT_FALSE(second.BeginReading(&reading).ok()) << "a reader saw a change half made";
  ASSERT_TRUE(first.Commit().ok());
  EXPECT_TRUE(second.BeginReading(&reading).ok());
  EXPECT_FALSE(first.Begin("ENTRY 6 CHANGED").ok()) << "a writer came in under a reader";
  // The shared lock lives as long as this pointer, so a writer can begin only after the reset.
  reading.reset();
  EXPECT_TRUE(second.Begin("ENTRIES ADDED").ok());
  EXPECT_TRUE(second.Commit().ok());
}

TEST_F(JournalTest, ChangesWithinAChangeAreOne) {
  BookFiles files(fake_.files, "TEST");
  {
    Change outer(files, "IMPORT CHECKS");
    ASSERT_TRUE(outer.begun().ok());
    {
      Change inner(files, "ENTRIES ADDED");
      ASSERT_TRUE(Write(files, "CHOME.TXT", 11, "row").ok());
      ASSERT_TRUE(inner.Commit().ok());
    }
    EXPECT_TRUE(fake_.files.Has(kJournalFile)) << "an inner change ended the outer one";
    // Written after the inner commit, yet still part of the outer change, so it must be journaled
    // and taken back with the inner row.
    ASSERT_TRUE(Write(files, "LHOME.TXT", 1, "L").ok());
    // `outer` ends without a commit: both go back.
  }
  EXPECT_EQ(Snapshot(fake_.files), before_);
  {
    Change outer(files, "IMPORT CHECKS");
    {
      Change inner(files, "ENTRIES ADDED");
      ASSERT_TRUE(Write(files, "CHOME.TXT", 11, "row").ok());
      // `inner` ends without a commit: the whole change goes back.
    }
    // Checked while `outer` is still in scope: the inner destructor aborts the whole change at
    // once, and does not wait for the outer one to end.
    EXPECT_EQ(Snapshot(fake_.files), before_);
    EXPECT_FALSE(outer.Commit().ok());
  }
}

// A journal that cannot be written stops the change before it writes.
TEST_F(JournalTest, AFullDiskWhileJournalingChangesNothing) {
  // Three rounds, for the header and then an entry ahead of the first write to each of the two
  // files. The first failure skips the later steps, and the abort must cope even when `Begin` was
  // what failed.
  for (int nth = 1; nth <= 3; ++nth) {
    FaultyFiles faulty(fake_.files);
    faulty.FailWriteOfRecord(kJournalFile, nth);
    BookFiles files(faulty, "TEST");
    Status s = files.Begin("TEST CHANGE");
    if (s.ok()) s = Write(files, "CHOME.TXT", 1, "X");
    if (s.ok()) s = Write(files, "LHOME.TXT", 1, "Y");
    EXPECT_FALSE(s.ok()) << "journal write " << nth;
    (void)files.Abort();
    EXPECT_EQ(Snapshot(fake_.files), before_) << "journal write " << nth;
  }
}

// A change whose taking back fails (every rename refused) leaves its journal:
// the next change cannot begin while it stands and leaves it too, so that a
// program that can take it back still finds it.
TEST_F(JournalTest, AJournalThatCannotBeTakenBackStaysForTheNext) {
  for (const Mutation& m : Mutations()) {
    FakePlatform run;
    for (const auto& [path, bytes] : before_) run.files.SetContents(path, bytes);
    FaultyFiles faulty(run.files);
    faulty.FailReplace();
    {
      // The block destroys `files` and the lock it owns, so what stops `next` below is the journal
      // left behind and not a lock still held.
      BookFiles files(faulty, "TEST");
      ASSERT_TRUE(files.Begin("TEST CHANGE").ok()) << m.what;
      (void)m.apply(files);
      (void)files.Abort();
    }
    // A new file, for instance, is undone by deleting it, which needs no rename.
    if (!run.files.Has(kJournalFile)) {
      // Nothing to put back by a rename: taken back whole already.
      EXPECT_EQ(Snapshot(run.files), before_) << m.what;
      continue;
    }
    BookFiles next(faulty, "TEST");
    EXPECT_FALSE(next.Begin("NEXT CHANGE").ok()) << m.what;
    EXPECT_TRUE(run.files.Has(kJournalFile)) << m.what << ": the journal is gone";
    std::string said;
    ASSERT_TRUE(RecoverBook(run.files, &said).ok()) << m.what;
    FileSnapshot now = Snapshot(run.files);
    // A refused rename can leave the copy written aside, so names ending in .RBK are left out of
    // the comparison.
    for (auto it = now.begin(); it != now.end();) {
      it = it->first.ends_with(".RBK") ? now.erase(it) : std::next(it);
    }
    EXPECT_EQ(now, before_) << m.what;
  }
}

// The store's changes are whole: a rebuild that fails takes the entry back.
TEST(StoreChangeTest, AnEntryWhoseRebuildFailsIsNotSaved) {
  FakePlatform fake;
  WriteTestBook(fake.platform);
  const FileSnapshot before = Snapshot(fake.files);
  FaultyFiles faulty(fake.files);
  faulty.FailWriteOfRecord("A:LHOME.TXT", 1);  // the ledger totals
  StoreFor store(faulty);
  const CheckEntry entry = RegisterEntries()[3].Record();
  int first = 0;
  Status s = store->AddEntries({entry}, &first);
  // `rfind` from position 0 tests for a prefix; the reason that follows it is left open.
  EXPECT_EQ(s.message().rfind("NOTHING WAS SAVED: THE REBUILD STOPPED:", 0), 0u) << s.message();
  EXPECT_EQ(Snapshot(fake.files), before);
}

}  // namespace
}  // namespace checkbook

namespace checkbook {
namespace {

// The CRC-32 of zlib and PNG, whatever the length and the alignment.
TEST(Crc32Test, IsTheCrcOfZlibAndPng) {
  const struct {
    std::string bytes;
    uint32_t crc;
  } cases[] = {
      {"", 0},
      {"a", 0xE8B7BE43u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const auto& c : cases) EXPECT_EQ(Crc32(c.bytes), c.crc) << c.bytes;
  // Every length and offset gives what one byte at a time gives.
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>(i * 37 + 11));
  // Offsets 0 to 8 cover each alignment within an eight-byte word, and the lengths run from empty
  // up to the fortieth byte.
  for (size_t from = 0; from < 9; ++from) {
    for (size_t n = 0; n + from <= 40; ++n) {
      // The reference works bit by bit: start from all ones, shift right, apply the reflected
      // polynomial when the low bit was set, and invert at the end. With no bytes the all ones
      // invert to 0, as in the first case above.
      uint32_t slow = 0xFFFFFFFFu;
      for (unsigned char b : bytes.substr(from, n)) {
        slow ^= b;
        for (int k = 0; k < 8; ++k) slow = slow & 1 ? 0xEDB88320u ^ (slow >> 1) : slow >> 1;
      }
      EXPECT_EQ(Crc32(std::string_view(bytes).substr(from, n)), ~slow) << from << " " << n;
    }
  }
}

}  // namespace
}  // namespace checkbook
