// Wrappers over Files and RecordFile that pass every call on, for a layer
// that changes one or two of them.
#ifndef CHECKBOOK_FOUNDATION_FORWARDING_FILES_H_
#define CHECKBOOK_FOUNDATION_FORWARDING_FILES_H_

#include <memory>
#include <string>
#include <string_view>

#include "foundation/platform.h"

namespace checkbook {

// Owns the file it wraps and hands each call to it. A derived class overrides the calls it changes
// and reaches the wrapped file through base_ for the rest of the work.
class ForwardingRecordFile : public RecordFile {
 public:
  // The base must not be null: every method uses it without a check.
  explicit ForwardingRecordFile(std::unique_ptr<RecordFile> base) : base_(std::move(base)) {}
  int record_length() const override { return base_->record_length(); }
  const std::string& name() const override { return base_->name(); }
  Status CountRecords(int64_t* count) override { return base_->CountRecords(count); }
  Status ReadRange(int first, int count, std::string* bytes) override {
    return base_->ReadRange(first, count, bytes);
  }
  Status WriteRange(int first, std::string_view bytes) override {
    return base_->WriteRange(first, bytes);
  }
  Status Flush() override { return base_->Flush(); }
  void StartFlush() override { base_->StartFlush(); }
  Status Close() override { return base_->Close(); }
  Status Truncate(int64_t records) override { return base_->Truncate(records); }

 protected:
  std::unique_ptr<RecordFile> base_;
};

// Unlike the record wrapper it only refers to its base, which the caller owns and must keep alive
// as long as the wrapper.
class ForwardingFiles : public Files {
 public:
  explicit ForwardingFiles(Files& base) : base_(base) {}
  Status Open(std::string_view name, int record_length, OpenMode mode,
              std::unique_ptr<RecordFile>* file) override {
    // The record file handed back is the base's own. A layer that changes reading, writing or
    // flushing has to override Open as well and put the result in a ForwardingRecordFile of its
    // own, or its changes are never reached.
    return base_.Open(name, record_length, mode, file);
  }
  Status Exists(std::string_view name, bool* exists) override { return base_.Exists(name, exists); }
  Status Delete(std::string_view name) override { return base_.Delete(name); }
  Status Replace(std::string_view from, std::string_view to) override {
    return base_.Replace(from, to);
  }
  Status CreateLike(std::string_view name, std::string_view like) override {
    return base_.CreateLike(name, like);
  }
  Status FlushDirectory(std::string_view name) override { return base_.FlushDirectory(name); }
  Status Stamp(std::string_view name, std::string* stamp) override {
    return base_.Stamp(name, stamp);
  }
  std::string DriveDirectory(char drive) override { return base_.DriveDirectory(drive); }
  Status ReadOutside(const std::string& path, std::string* bytes) override {
    return base_.ReadOutside(path, bytes);
  }
  Status WriteOutside(const std::string& path, std::string_view bytes) override {
    return base_.WriteOutside(path, bytes);
  }
  Status Lock(std::string_view name, LockMode mode, std::string_view holder, int wait_ms,
              std::unique_ptr<FileLock>* lock, std::string* held_by) override {
    // The lock too comes straight from the base; nothing in the wrapper keeps track of it.
    return base_.Lock(name, mode, holder, wait_ms, lock, held_by);
  }

 protected:
  Files& base_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_FORWARDING_FILES_H_
