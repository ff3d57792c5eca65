// Drives and record files on a real file system. Each drive letter is a
// directory (DriveMap); names are created in upper case, and an existing file
// whose name differs only in case (copied from an old disk) is found and used.
#ifndef CHECKBOOK_FOUNDATION_FILES_POSIX_H_
#define CHECKBOOK_FOUNDATION_FILES_POSIX_H_

#include <string>

#include "foundation/file_name.h"
#include "foundation/platform.h"

namespace checkbook {

class PosixFiles : public Files {
 public:
  explicit PosixFiles(DriveMap drives) : drives_(std::move(drives)) {}

  Status Open(std::string_view name, int record_length, OpenMode mode,
              std::unique_ptr<RecordFile>* file) override;
  Status Exists(std::string_view name, bool* exists) override;
  Status Delete(std::string_view name) override;
  Status Replace(std::string_view from, std::string_view to) override;
  Status CreateLike(std::string_view name, std::string_view like) override;
  Status FlushDirectory(std::string_view name) override;
  // Its inode, size and times of change.
  Status Stamp(std::string_view name, std::string* stamp) override;
  std::string DriveDirectory(char drive) override { return drives_.Directory(drive); }
  Status ReadOutside(const std::string& path, std::string* bytes) override;
  // Truncated and written in place, so that a path such as /dev/stdout
  // serves too.
  Status WriteOutside(const std::string& path, std::string_view bytes) override;
  Status Lock(std::string_view name, LockMode mode, std::string_view holder, int wait_ms,
              std::unique_ptr<FileLock>* lock, std::string* held_by) override;

 private:
  // The path a name stands for: an existing file of any case, or the
  // upper-case name; `*exists` tells which.
  Status Resolve(std::string_view name, std::string* path, bool* exists);

  DriveMap drives_;
};

// errno of a failed call as a Status naming what was being done.
Status ErrnoStatus(const std::string& context, int err);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_FILES_POSIX_H_
