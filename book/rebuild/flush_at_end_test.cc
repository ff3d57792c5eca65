/*
 * Checks that flushes are held back until FlushAll by recording which calls reach the files
 * underneath. NotedFiles sits between the files under test and the fake ones, and the files it
 * opens add to one shared list, so the list gives the order of calls across files. Each test
 * writes small files through WriteOne, then calls FlushAll and compares the list.
 */
#include "book/rebuild/flush_at_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/fake_faults.h"
#include "foundation/fake_platform.h"

namespace checkbook::rebuild {
namespace {

// Files that note every start, flush and close that reaches them.
class NotedFiles : public FaultyFiles {
 public:
  using FaultyFiles::FaultyFiles;
  Status Open(std::string_view name, int record_length, OpenMode mode,
              std::unique_ptr<RecordFile>* file) override {
    std::unique_ptr<RecordFile> base;
    CHECKBOOK_RETURN_IF_ERROR(FaultyFiles::Open(name, record_length, mode, &base));
    *file = std::make_unique<Noted>(std::move(base), notes);
    return Status::Ok();
  }
  // The opened files hold a reference to this list, so they must be gone before this object is.
  std::vector<std::string> notes;

 private:
  class Noted : public ForwardingRecordFile {
   public:
    Noted(std::unique_ptr<RecordFile> base, std::vector<std::string>& notes)
        : ForwardingRecordFile(std::move(base)), notes_(notes) {}
    // Noted but not passed on, so a fault set for a flush can show up only in Flush.
    void StartFlush() override { notes_.push_back("start " + name()); }
    Status Flush() override {
      notes_.push_back("flush " + name());
      return base_->Flush();
    }
    Status Close() override {
      notes_.push_back("close " + name());
      return base_->Close();
    }

   private:
    std::vector<std::string>& notes_;
  };
};

// Records are 4 bytes long, so a flushed file ends as ABCDEFGH and an unflushed one as ABCD.
Status WriteOne(Files& files, const char* name, bool flush) {
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.Open(name, 4, Files::OpenMode::kCreate, &file));
  CHECKBOOK_RETURN_IF_ERROR(file->Write(1, "ABCD"));
  if (flush) CHECKBOOK_RETURN_IF_ERROR(file->Flush());
  // Written after its flush: the flush at the end must cover this too.
  if (flush) CHECKBOOK_RETURN_IF_ERROR(file->Write(2, "EFGH"));
  return file->Close();
}

TEST(FlushAtEndTest, FlushesWaitOpenUntilFlushAllAndUnflushedFilesCloseAtOnce) {
  FakeFiles fake;
  NotedFiles noted(fake);
  FlushAtEndFiles files(noted);
  ASSERT_TRUE(WriteOne(files, "A:ONE.TXT", true).ok());
  ASSERT_TRUE(WriteOne(files, "A:WORK.TXT", false).ok());
  ASSERT_TRUE(WriteOne(files, "A:TWO.TXT", true).ok());
  // The two flushed files show no close yet, although WriteOne closed them: they are held open for
  // FlushAll.
  EXPECT_EQ(noted.notes,
            (std::vector<std::string>{"start A:ONE.TXT", "close A:WORK.TXT", "start A:TWO.TXT"}));
  noted.notes.clear();
  ASSERT_TRUE(files.FlushAll().ok());
  EXPECT_EQ(noted.notes, (std::vector<std::string>{"flush A:ONE.TXT", "close A:ONE.TXT",
                                                   "flush A:TWO.TXT", "close A:TWO.TXT"}));
  EXPECT_EQ(fake.Contents("ONE.TXT"), "ABCDEFGH");
  noted.notes.clear();
  ASSERT_TRUE(files.FlushAll().ok());
  EXPECT_TRUE(noted.notes.empty()) << "each file is flushed once";
}

TEST(FlushAtEndTest, AFailedFlushIsSaidAndTheOthersAreStillFlushed) {
  FakeFiles fake;
  NotedFiles noted(fake);
  noted.FailFlush("A:ONE.TXT");
  FlushAtEndFiles files(noted);
  ASSERT_TRUE(WriteOne(files, "A:ONE.TXT", true).ok()) << "the failure waits for the end";
  ASSERT_TRUE(WriteOne(files, "A:TWO.TXT", true).ok());
  // Drops the notes of the writing, so the list below holds the calls of FlushAll alone.
  noted.notes.clear();
  Status s = files.FlushAll();
  EXPECT_TRUE(s.IsIOError());
  EXPECT_NE(s.message().find("ONE.TXT"), std::string::npos) << s.message();
  // The file whose flush failed is closed as well, and A:TWO.TXT still gets its turn after it.
  EXPECT_EQ(noted.notes, (std::vector<std::string>{"flush A:ONE.TXT", "close A:ONE.TXT",
                                                   "flush A:TWO.TXT", "close A:TWO.TXT"}));
}

}  // namespace
}  // namespace checkbook::rebuild
