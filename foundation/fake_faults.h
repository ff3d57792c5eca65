// Fault injection over the forwarding wrappers, so a test overrides one call
// (a full disk, a missing drive, a failed write on the Nth record), and
// FaultyFiles with the common faults ready to switch on.
#ifndef CHECKBOOK_FOUNDATION_FAKE_FAULTS_H_
#define CHECKBOOK_FOUNDATION_FAKE_FAULTS_H_

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/forwarding_files.h"
#include "foundation/platform.h"

namespace checkbook {

// Files whose writes fail on demand. A name matches when it equals the name a
// program opens, compared without regard to case.
class FaultyFiles : public ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;

  // The nth record written to `name` (counting from 1, across opens) fails
  // with a full disk, and so does every later one.
  void FailWriteOfRecord(std::string name, int nth) {
    fail_name_ = std::move(name);
    fail_at_ = nth;
  }
  // The same, but the nth write is torn: the first half of its record reaches
  // the disk (over what the record held, zeros past the end) before it fails.
  void TearWriteOfRecord(std::string name, int nth) {
    FailWriteOfRecord(std::move(name), nth);
    tear_ = true;
  }
  // Opening `name` fails as a missing drive would.
  void FailOpen(std::string name) { fail_open_ = std::move(name); }
  // Opening `name` for writing fails as a write-protected file would;
  // reading it still works.
  void FailOpenForWriting(std::string name) { fail_open_writing_ = std::move(name); }
  // Every Replace fails.
  void FailReplace() { fail_replace_ = true; }
  // Flushing `name` fails as a disk that lost the write would.
  void FailFlush(std::string name) { fail_flush_ = std::move(name); }
  // Deleting `name` fails.
  void FailDelete(std::string name) { fail_delete_ = std::move(name); }
  int records_written(const std::string& name) const;

  Status Open(std::string_view name, int record_length, OpenMode mode,
              std::unique_ptr<RecordFile>* file) override;
  Status Replace(std::string_view from, std::string_view to) override;
  Status Delete(std::string_view name) override;

 private:
  friend class CountingFile;
  std::string fail_name_, fail_open_, fail_open_writing_, fail_flush_, fail_delete_;
  int fail_at_ = 0;
  bool fail_replace_ = false, tear_ = false;
  std::map<std::string, int> written_;
};

// Files that see every write, delete and rename of the disk below: before
// each, `at_write` is called with its number (from 1); a non-ok answer is
// that write's failure, as a full disk gives it.
class EveryWriteFiles : public ForwardingFiles {
 public:
  EveryWriteFiles(Files& base, std::function<Status(int)> at_write)
      : ForwardingFiles(base), at_write_(std::move(at_write)) {}
  Status Open(std::string_view name, int record_length, OpenMode mode,
              std::unique_ptr<RecordFile>* file) override {
    // Making a file is a write; reading one is not.
    if (mode == OpenMode::kCreate) CHECKBOOK_RETURN_IF_ERROR(Next());
    CHECKBOOK_RETURN_IF_ERROR(base_.Open(name, record_length, mode, file));
    *file = std::make_unique<Watched>(std::move(*file), *this);
    return Status::Ok();
  }
  Status Delete(std::string_view name) override {
    CHECKBOOK_RETURN_IF_ERROR(Next());
    return base_.Delete(name);
  }
  Status Replace(std::string_view from, std::string_view to) override {
    CHECKBOOK_RETURN_IF_ERROR(Next());
    return base_.Replace(from, to);
  }
  Status CreateLike(std::string_view name, std::string_view like) override {
    CHECKBOOK_RETURN_IF_ERROR(Next());
    return base_.CreateLike(name, like);
  }
  int writes() const { return writes_; }

 private:
  class Watched : public ForwardingRecordFile {
   public:
    Watched(std::unique_ptr<RecordFile> f, EveryWriteFiles& files)
        : ForwardingRecordFile(std::move(f)), files_(files) {}
    Status WriteRange(int first, std::string_view bytes) override {
      CHECKBOOK_RETURN_IF_ERROR(files_.Next());
      return ForwardingRecordFile::WriteRange(first, bytes);
    }

   private:
    EveryWriteFiles& files_;
  };
  Status Next() { return at_write_(++writes_); }

  std::function<Status(int)> at_write_;
  int writes_ = 0;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_FAKE_FAULTS_H_
