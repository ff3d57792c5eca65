#include "foundation/files_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace checkbook {

// ENOENT alone becomes NotFound, so a caller can tell a missing file from a failing disk; other
// codes become IOError.
Status ErrnoStatus(const std::string& context, int err) {
  std::string why;
  switch (err) {
    case ENOSPC:
      why = "the disk is full";
      break;
    case EDQUOT:
      why = "the disk quota is used up";
      break;
    case EACCES:
    case EPERM:
      why = "permission denied";
      break;
    case EROFS:
      why = "the disk is read-only";
      break;
    case ENOENT:
      why = "no such file or directory";
      break;
    case ENOTDIR:
      why = "a part of the path is not a directory";
      break;
    default:
      why = std::strerror(err);
      break;
  }
  std::string msg = context + ": " + why;
  if (err == ENOENT) return Status::NotFound(msg);
  return Status::IOError(msg);
}

namespace {

// Makes `*bytes` (empty) `n` long, to be overwritten. A large buffer's fresh
// pages are made in one call rather than one fault at a time by the zero
// fill, which costs several times as much.
void SizeForReading(std::string* bytes, size_t n) {
#ifdef MADV_POPULATE_WRITE
  constexpr size_t kPrefaultFrom = 256 * 1024;
  // A buffer with enough capacity already is left alone, since no new allocation is due. With
  // 85-byte records the limit of 262144 bytes is reached at 3085 records.
  if (n >= kPrefaultFrom && bytes->capacity() < n) {
    bytes->reserve(n);
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(bytes->data());
    // madvise needs a page-aligned start, and the range must stay inside the buffer, so the start
    // is rounded up and the end down. With 4096-byte pages, start 4112 and n 262144 give 8192 to
    // 266240.
    const uintptr_t first = (start + page - 1) & ~(page - 1);
    const uintptr_t end = (start + n) & ~(page - 1);
    // Only a hint: where the kernel lacks it, the pages fault in as before.
    if (end > first) {
      (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    }
  }
#endif
  bytes->resize(n);
}

class PosixRecordFile : public RecordFile {
 public:
  PosixRecordFile(int fd, int record_length, std::string name, std::string path)
      : fd_(fd), record_length_(record_length), name_(std::move(name)), path_(std::move(path)) {}
  // A destructor can't report a failed close, so a caller who needs to know must call Close
  // itself.
  ~PosixRecordFile() override { (void)Close(); }

  int record_length() const override { return record_length_; }
  const std::string& name() const override { return name_; }

  // The division drops a partial last record: 7 bytes at length 4 count as 1. The count stays 0 on
  // failure.
  Status CountRecords(int64_t* count) override {
    *count = 0;
    if (fd_ < 0) return Closed();
    struct stat st;
    if (fstat(fd_, &st) != 0) return ErrnoStatus(name_, errno);
    *count = st.st_size / record_length_;
    return Status::Ok();
  }

  // Reading past the end is no error: the result is Ok with fewer records, or none. The contents
  // of `*bytes` mean something only when the status is Ok.
  Status ReadRange(int first, int count, std::string* bytes) override {
    bytes->clear();
    if (fd_ < 0) return Closed();
    if (first < 1 || count < 0) return Status::InvalidArgument(name_ + ": bad record range");
    SizeForReading(bytes, static_cast<size_t>(count) * static_cast<size_t>(record_length_));
    // pread may return less than asked or be interrupted by a signal, so the loop goes on from
    // `done` until the range is full or the file ends.
    size_t done = 0;
    off_t at = Offset(first);
    while (done < bytes->size()) {
      ssize_t n =
          pread(fd_, bytes->data() + done, bytes->size() - done, at + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return ErrnoStatus("reading " + name_, errno);
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    // Cuts the result to whole records: 10 bytes read at length 4 leave 8.
    bytes->resize(done - done % static_cast<size_t>(record_length_));
    return Status::Ok();
  }

  // Takes whole records only. Writing past the end extends the file, and a gap left before `first`
  // reads back as zero bytes. After an error, part of the range may already be written.
  Status WriteRange(int first, std::string_view bytes) override {
    if (fd_ < 0) return Closed();
    if (first < 1 || bytes.size() % static_cast<size_t>(record_length_) != 0) {
      return Status::InvalidArgument(name_ + ": bad record range");
    }
    size_t done = 0;
    off_t at = Offset(first);
    while (done < bytes.size()) {
      ssize_t n =
          pwrite(fd_, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return ErrnoStatus("writing " + name_, errno);
      done += static_cast<size_t>(n);
    }
    return Status::Ok();
  }

  Status Flush() override {
    if (fd_ < 0) return Closed();
    // The data and what it takes to read it back (the file's size), not its
    // times: a record file rewritten in place then costs no journal commit.
    if (fdatasync(fd_) != 0) return ErrnoStatus("writing " + name_ + " to disk", errno);
    return Status::Ok();
  }

  Status Truncate(int64_t records) override {
    if (fd_ < 0) return Closed();
    struct stat st;
    if (fstat(fd_, &st) != 0) return ErrnoStatus(name_, errno);
    const off_t to = static_cast<off_t>(records) * record_length_;
    if (st.st_size <= to) return Status::Ok();
    if (ftruncate(fd_, to) != 0) return ErrnoStatus("cutting " + name_ + " short", errno);
    return Status::Ok();
  }

  // Returns no status and is no substitute for Flush, which alone here waits for the data and
  // reports errors.
  void StartFlush() override {
#ifdef SYNC_FILE_RANGE_WRITE
    // What it writes out, the Flush after it need not wait for.
    if (fd_ >= 0) (void)sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  }

  Status Close() override {
    if (fd_ < 0) return Status::Ok();
    int fd = fd_;
    // Cleared before the close, so that a second Close or the destructor can't close a descriptor
    // number that the system has since given to another file.
    fd_ = -1;
    // Errors of delayed writes surface here; they must not pass as success.
    if (close(fd) != 0 && errno != EINTR) return ErrnoStatus("closing " + name_, errno);
    return Status::Ok();
  }

 private:
  off_t Offset(int record) const {
    // Both factors are widened before the product, which could overflow an int. Record 3 at length
    // 4 starts at byte 8.
    return static_cast<off_t>(record - 1) * static_cast<off_t>(record_length_);
  }
  Status Closed() const { return Status::InvalidArgument(name_ + " is not open"); }

  int fd_;
  int record_length_;
  std::string name_;
  std::string path_;
};

// lstat doesn't follow a symbolic link, so a link counts as no file, like a directory or a device.
// Open's O_NOFOLLOW keeps to the same rule.
bool IsFile(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Status SyncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrnoStatus("opening the directory " + dir, errno);
  int rc = fsync(fd);
  // Saved at once, because close may change errno.
  int err = errno;
  close(fd);
  // EINVAL is let pass: some file systems don't support fsync on a directory.
  if (rc != 0 && err != EINVAL) return ErrnoStatus("writing the directory " + dir, err);
  return Status::Ok();
}

// Makes the year's folder that `path` (a file in it) is to go into, when it
// is not there; its name is pushed to the disk with the drive's directory.
Status MakeFolderOf(std::string_view name, const std::string& path) {
  if (name.find('/') == std::string_view::npos) return Status::Ok();
  const std::string folder = path.substr(0, path.rfind('/'));
  if (mkdir(folder.c_str(), 0777) != 0) {
    if (errno == EEXIST) return Status::Ok();
    return ErrnoStatus("making the folder " + folder, errno);
  }
  return SyncDirectory(folder.substr(0, folder.rfind('/')));
}

}  // namespace

Status PosixFiles::Resolve(std::string_view name, std::string* path, bool* exists) {
  FileName parsed;
  CHECKBOOK_RETURN_IF_ERROR(ParseFileName(name, &parsed));
  if (const std::string& why = drives_.Refusal(parsed.drive); !why.empty()) {
    return Status::InvalidArgument(why);
  }
  const std::string& drive_dir = drives_.Directory(parsed.drive);
  const std::string dir = parsed.folder.empty() ? drive_dir : drive_dir + "/" + parsed.folder;
  std::string upper = UpperLeaf(parsed.leaf);
  *path = dir + "/" + upper;
  *exists = IsFile(*path);
  if (*exists) return Status::Ok();
  DIR* d = opendir(dir.c_str());
  if (!d && !parsed.folder.empty() && errno == ENOENT) {
    // A year's folder not made yet holds no file; its drive must be there.
    d = opendir(drive_dir.c_str());
    if (d) {
      closedir(d);
      return Status::Ok();
    }
  }
  if (!d) {
    std::string what = parsed.drive ? std::string("drive ") + parsed.drive + ": (" + drive_dir + ")"
                                    : "the data directory " + drive_dir;
    return ErrnoStatus("cannot use " + what, errno);
  }
  while (struct dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, upper.c_str()) == 0 && IsFile(dir + "/" + e->d_name)) {
      *path = dir + "/" + e->d_name;
      *exists = true;
      break;
    }
  }
  closedir(d);
  return Status::Ok();
}

Status PosixFiles::Open(std::string_view name, int record_length, OpenMode mode,
                        std::unique_ptr<RecordFile>* file) {
  file->reset();
  if (record_length < 1) return Status::InvalidArgument(std::string(name) + ": bad record length");
  std::string path;
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(Resolve(name, &path, &exists));
  if (!exists && mode != OpenMode::kCreate) {
    return Status::NotFound(std::string(name) + " does not exist (" + path + ")");
  }
  if (!exists) CHECKBOOK_RETURN_IF_ERROR(MakeFolderOf(name, path));
  int access = mode == OpenMode::kReadOnly ? O_RDONLY : O_RDWR;
  int flags = access | O_CLOEXEC | O_NOFOLLOW | (exists ? 0 : O_CREAT);
  int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) return ErrnoStatus("opening " + std::string(name) + " (" + path + ")", errno);
  file->reset(new PosixRecordFile(fd, record_length, std::string(name), path));
  return Status::Ok();
}

Status PosixFiles::Exists(std::string_view name, bool* exists) {
  std::string path;
  return Resolve(name, &path, exists);
}

Status PosixFiles::Stamp(std::string_view name, std::string* stamp) {
  stamp->clear();
  std::string path;
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(Resolve(name, &path, &exists));
  struct stat st;
  if (!exists || stat(path.c_str(), &st) != 0) return Status::Ok();
  *stamp = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
           std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ctim.tv_sec) + "." +
           std::to_string(st.st_ctim.tv_nsec);
  return Status::Ok();
}

Status PosixFiles::Delete(std::string_view name) {
  std::string path;
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(Resolve(name, &path, &exists));
  if (!exists) return Status::NotFound(std::string(name) + " does not exist");
  if (unlink(path.c_str()) != 0) return ErrnoStatus("deleting " + std::string(name), errno);
  return Status::Ok();
}

Status PosixFiles::Replace(std::string_view from, std::string_view to) {
  std::string from_path, to_path;
  bool from_exists = false, to_exists = false;
  CHECKBOOK_RETURN_IF_ERROR(Resolve(from, &from_path, &from_exists));
  CHECKBOOK_RETURN_IF_ERROR(Resolve(to, &to_path, &to_exists));
  if (!from_exists) return Status::NotFound(std::string(from) + " does not exist");
  if (!to_exists) CHECKBOOK_RETURN_IF_ERROR(MakeFolderOf(to, to_path));
  // The new file takes the old one's mode, and its owner and group where the
  // process may set them: a register kept private stays private.
  struct stat old_file;
  if (to_exists && stat(to_path.c_str(), &old_file) == 0) {
    if (chmod(from_path.c_str(), old_file.st_mode & 07777) != 0) {
      return ErrnoStatus("giving " + std::string(from) + " the mode of " + std::string(to), errno);
    }
    (void)!chown(from_path.c_str(), old_file.st_uid, old_file.st_gid);
  }
  if (rename(from_path.c_str(), to_path.c_str()) != 0) {
    return ErrnoStatus("putting " + std::string(from) + " in place of " + std::string(to), errno);
  }
  // The rename itself must reach the disk before anyone relies on it.
  return SyncDirectory(to_path.substr(0, to_path.rfind('/')));
}

Status PosixFiles::CreateLike(std::string_view name, std::string_view like) {
  std::string path, like_path;
  bool exists = false, like_exists = false;
  CHECKBOOK_RETURN_IF_ERROR(Resolve(name, &path, &exists));
  CHECKBOOK_RETURN_IF_ERROR(Resolve(like, &like_path, &like_exists));
  if (exists) return Status::InvalidArgument(std::string(name) + " already exists (" + path + ")");
  CHECKBOOK_RETURN_IF_ERROR(MakeFolderOf(name, path));
  struct stat st;
  if (!like_exists || stat(like_path.c_str(), &st) != 0) return Files::CreateLike(name, like);
  // Made private first, so that no one can open it before it has its modes.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return ErrnoStatus("creating " + std::string(name) + " (" + path + ")", errno);
  // Only root may give a file away; others may still pass on a group they are in.
  int rc = fchown(fd, st.st_uid, st.st_gid);
  if (rc != 0 && errno == EPERM) rc = fchown(fd, static_cast<uid_t>(-1), st.st_gid);
  if (rc != 0 && errno == EPERM) rc = 0;
  int err = errno;
  if (rc == 0) {
    rc = fchmod(fd, st.st_mode & 07777);
    err = errno;
  }
  if (close(fd) != 0 && rc == 0) {
    rc = -1;
    err = errno;
  }
  if (rc == 0) return Status::Ok();
  (void)unlink(path.c_str());
  return ErrnoStatus("creating " + std::string(name) + " (" + path + ")", err);
}

Status PosixFiles::FlushDirectory(std::string_view name) {
  std::string path;
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(Resolve(name, &path, &exists));
  const std::string dir = path.substr(0, path.rfind('/'));
  // A year's folder never made has nothing to push.
  struct stat st;
  if (name.find('/') != std::string_view::npos && stat(dir.c_str(), &st) != 0 && errno == ENOENT) {
    return Status::Ok();
  }
  return SyncDirectory(dir);
}

Status PosixFiles::ReadOutside(const std::string& path, std::string* bytes) {
  bytes->clear();
  // The system's own words after the path, as the user named it: the file
  // is the user's, not one of the book's.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::NotFound(path + ": " + std::strerror(errno));
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      bytes->clear();
      return Status::IOError(path + ": " + std::strerror(err));
    }
    if (n == 0) break;
    bytes->append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return Status::Ok();
}

Status PosixFiles::WriteOutside(const std::string& path, std::string_view bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Status::IOError(path + ": " + std::strerror(errno));
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      return Status::IOError(path + ": " + std::strerror(err));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (close(fd) != 0) return Status::IOError(path + ": " + std::strerror(errno));
  return Status::Ok();
}

namespace {

class PosixFileLock : public FileLock {
 public:
  explicit PosixFileLock(int fd) : fd_(fd) {}
  ~PosixFileLock() override { close(fd_); }  // closing lets go of the flock

 private:
  int fd_;
};

std::string WhatTheFileSays(int fd) {
  char buf[256];
  ssize_t n = pread(fd, buf, sizeof buf, 0);
  std::string text(buf, n > 0 ? static_cast<size_t>(n) : 0);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

Status PosixFiles::Lock(std::string_view name, LockMode mode, std::string_view holder, int wait_ms,
                        std::unique_ptr<FileLock>* lock, std::string* held_by) {
  lock->reset();
  held_by->clear();
  std::string path;
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(Resolve(name, &path, &exists));
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 && mode == LockMode::kShared) {
    // A book on read-only media has no writer to keep out: a reader goes on.
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == ENOENT)) {
      *lock = std::make_unique<FileLock>();
      return Status::Ok();
    }
  }
  if (fd < 0) return ErrnoStatus("cannot open the lock " + path, errno);
  const int op = (mode == LockMode::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  // Polled rather than waited for, so that the wait has an end.
  for (int waited = 0;; waited += 20) {
    if (flock(fd, op) == 0) break;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      const int err = errno;
      close(fd);
      return ErrnoStatus("cannot lock " + path, err);
    }
    if (waited >= wait_ms) {
      *held_by = WhatTheFileSays(fd);
      close(fd);
      return Status::Ok();
    }
    struct timespec pause = {0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  if (mode == LockMode::kExclusive) {
    // Who has it, for a second writer to say; a failure here costs only that.
    time_t now = time(nullptr);
    struct tm local;
    char since[16] = "";
    if (localtime_r(&now, &local)) strftime(since, sizeof since, "%H:%M:%S", &local);
    std::string text =
        std::string(holder) + " (PROCESS " + std::to_string(getpid()) + ", SINCE " + since + ")\n";
    if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, text.data(), text.size(), 0);
  }
  *lock = std::make_unique<PosixFileLock>(fd);
  return Status::Ok();
}

}  // namespace checkbook
