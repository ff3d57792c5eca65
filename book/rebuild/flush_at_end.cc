/*
 * Wraps each opened file so that Flush reports ok before the outcome is known. Closing a file
 * whose flush has begun hands the underlying file to its owner's waiting list, where FlushAll
 * finds it; closing another closes it at once. Files must therefore be closed before FlushAll and
 * must not outlive their owner.
 */
#include "book/rebuild/flush_at_end.h"

namespace checkbook::rebuild {

class FlushAtEndFiles::File final : public ForwardingRecordFile {
 public:
  File(std::unique_ptr<RecordFile> base, FlushAtEndFiles& owner)
      : ForwardingRecordFile(std::move(base)), owner_(owner) {}
  ~File() override { (void)Close(); }

  Status Flush() override {
    if (!base_) return Status::IOError(name_ + " is closed");
    base_->StartFlush();
    flush_waits_ = true;
    return Status::Ok();
  }
  const std::string& name() const override { return name_; }
  Status Close() override {
    if (!base_) return Status::Ok();
    if (!flush_waits_) {
      // Moved out first, so a second Close, such as the destructor's, finds nothing to do even
      // after a failure.
      std::unique_ptr<RecordFile> file = std::move(base_);
      return file->Close();
    }
    // Written after its flush began: the flush at the end covers it too.
    owner_.waiting_.push_back(std::move(base_));
    return Status::Ok();
  }

 private:
  FlushAtEndFiles& owner_;
  // Copied because base_ is empty after Close, yet name() must still answer.
  const std::string name_ = base_->name();
  bool flush_waits_ = false;
};

Status FlushAtEndFiles::Open(std::string_view name, int record_length, OpenMode mode,
                             std::unique_ptr<RecordFile>* file) {
  std::unique_ptr<RecordFile> opened;
  CHECKBOOK_RETURN_IF_ERROR(base_.Open(name, record_length, mode, &opened));
  *file = std::make_unique<File>(std::move(opened), *this);
  return Status::Ok();
}

Status FlushAtEndFiles::FlushAll() {
  Status first = Status::Ok();
  for (std::unique_ptr<RecordFile>& file : waiting_) {
    Status s = file->Flush();
    Status closed = file->Close();
    // A flush failure outranks a close failure of the same file.
    if (s.ok()) s = closed;
    if (first.ok() && !s.ok()) first = s;
  }
  waiting_.clear();
  return first;
}

}  // namespace checkbook::rebuild
