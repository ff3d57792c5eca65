// Files that read through to others and keep every change in memory: a
// program run over them changes nothing on disk. Verify runs REBUILD's
// complete rebuild over them to learn what REBUILD would make of a book.
#ifndef CHECKBOOK_EXCHANGE_OVERLAY_FILES_H_
#define CHECKBOOK_EXCHANGE_OVERLAY_FILES_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "foundation/platform.h"

namespace checkbook::exchange {

class OverlayFiles : public Files {
 public:
  // `base` outlives the overlay and is only read.
  explicit OverlayFiles(Files& base) : base_(base) {}

  // The bytes of a file as the overlay holds it now (changed or not), valid
  // until the file is changed again; NotFound when it does not exist.
  Status Contents(std::string_view name, int record_length, std::string_view* bytes);
  // Takes `bytes` as the file `name` as the base holds it, its whole
  // records, which a caller has read already: so it is not read twice.
  void Adopt(std::string_view name, std::string bytes);

  Status Open(std::string_view name, int record_length, OpenMode mode,
              std::unique_ptr<RecordFile>* file) override;
  Status Exists(std::string_view name, bool* exists) override;
  Status Delete(std::string_view name) override;
  Status Replace(std::string_view from, std::string_view to) override;
  // Nothing of the overlay is on a disk to be pushed.
  Status FlushDirectory(std::string_view) override { return Status::Ok(); }
  std::string DriveDirectory(char drive) override { return base_.DriveDirectory(drive); }
  Status ReadOutside(const std::string& path, std::string* bytes) override {
    return base_.ReadOutside(path, bytes);
  }
  // The real book's lock: the overlay is read from it.
  Status Lock(std::string_view name, LockMode mode, std::string_view holder, int wait_ms,
              std::unique_ptr<FileLock>* lock, std::string* held_by) override {
    return base_.Lock(name, mode, holder, wait_ms, lock, held_by);
  }

 private:
  using Bytes = std::shared_ptr<std::string>;
  // The file's identity: its drive's directory and its name in capitals.
  std::string Key(std::string_view name);
  // The file as the overlay holds it, read from the base on first use; null
  // when it does not exist.
  Status Load(std::string_view name, int record_length, Bytes* bytes);

  Files& base_;
  std::map<std::string, Bytes> files_;  // null: deleted
};

}  // namespace checkbook::exchange

#endif  // CHECKBOOK_EXCHANGE_OVERLAY_FILES_H_
