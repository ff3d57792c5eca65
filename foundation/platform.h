// The platform seam: drives and record files, console, printer, program start,
// clock and settings. platform_posix.cc holds the real implementation,
// fake_platform.h an in-memory one for tests. Nothing outside those files talks
// to the operating system.
#ifndef CHECKBOOK_FOUNDATION_PLATFORM_H_
#define CHECKBOOK_FOUNDATION_PLATFORM_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/status.h"

namespace checkbook {

// A random-access file of fixed-length records numbered from 1. Owned by the
// caller of Files::Open; closed by Close() or by destruction.
class RecordFile {
 public:
  virtual ~RecordFile() = default;

  virtual int record_length() const = 0;
  // The name the file was opened under, for messages.
  virtual const std::string& name() const = 0;

  // Whole records the file holds now; a partial record at the end does not count.
  virtual Status CountRecords(int64_t* count) = 0;
  // Reads up to `count` records from `first` into `bytes` (whole records only).
  // Fewer records come back when the file ends first; none at all past the end
  // is still ok with `bytes` empty.
  virtual Status ReadRange(int first, int count, std::string* bytes) = 0;
  // Writes whole records from `first` on; `bytes` holds a multiple of the
  // record length. Writing past the end extends the file.
  virtual Status WriteRange(int first, std::string_view bytes) = 0;
  // Pushes what was written to the disk itself.
  virtual Status Flush() = 0;
  // Starts pushing what was written to the disk and returns at once, so that
  // a Flush after other work waits less; it promises nothing by itself, and
  // only Flush says whether it reached the disk.
  virtual void StartFlush() {}
  virtual Status Close() = 0;
  // Cuts the file to its first `records` records; a shorter file stays as
  // it is. Files that cannot be cut say so.
  virtual Status Truncate(int64_t records);

  // One record: EndOfFile past the last whole record, never garbage.
  Status Read(int n, std::string* record);
  // One record; `record` must be exactly record_length() bytes.
  Status Write(int n, std::string_view record);
};

// A lock on a file, held until it is destroyed; a process that ends (or is
// killed) lets go of its locks.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// Drives and the files on them. Names keep the suite's form: an optional drive
// letter and colon, then an 8.3 name ("B:CHOME.TXT", "HELP.DAT"). A name that
// could leave its drive's directory is refused with InvalidArgument and
// touches nothing.
class Files {
 public:
  // kReadOnly opens an existing file for reading only (a book on read-only
  // media can still be read); its writes fail.
  enum class OpenMode { kCreate, kExisting, kReadOnly };

  virtual ~Files() = default;

  // Opens a record file; kCreate makes it (empty, upper-case name) when
  // missing, kExisting and kReadOnly give NotFound instead. Never shortens a
  // file.
  virtual Status Open(std::string_view name, int record_length, OpenMode mode,
                      std::unique_ptr<RecordFile>* file) = 0;
  virtual Status Exists(std::string_view name, bool* exists) = 0;
  // NotFound when there is no such file.
  virtual Status Delete(std::string_view name) = 0;
  // Puts the file `from` in the place of `to` in one rename, so that `to` is
  // at every moment either wholly old or wholly new. Both must be on drives of
  // one directory tree; `from` should have been flushed by its writer.
  virtual Status Replace(std::string_view from, std::string_view to) = 0;
  // Creates `name`, which must not exist, empty, with the permission bits of
  // the existing file `like` and, where the process may set them, its owner
  // and group, so that the file that is to take the place of `like` is never
  // open to more users than `like` is. Where files carry no such attributes
  // (or `like` does not exist) it is Open with kCreate and Close.
  virtual Status CreateLike(std::string_view name, std::string_view like);
  // Pushes the directory that holds `name` to the disk, so that a file just
  // created there is still found after a power cut.
  virtual Status FlushDirectory(std::string_view name) = 0;
  // A text that changes whenever the file is written, "" for a file that is
  // not there (or files that cannot tell, which then never compare equal).
  virtual Status Stamp(std::string_view name, std::string* stamp);
  // The directory behind a drive letter ('\0': the default drive), for messages.
  virtual std::string DriveDirectory(char drive) = 0;
  // The whole of a file outside the drives, named by a path as a user gives
  // one on a command line (a CSV to import): no drive letter, no 8.3 rule.
  // NotFound, naming the path and why, when it cannot be opened.
  virtual Status ReadOutside(const std::string& path, std::string* bytes) = 0;
  // Writes a file outside the drives, named by a path as the user gives one
  // (a PDF the user asked for), whole in the place of what it held. Files
  // that write nothing outside refuse it, as these do.
  virtual Status WriteOutside(const std::string& path, std::string_view bytes);

  // Takes a lock on the file `name` (created when missing, never written
  // otherwise): shared, which other shared locks may hold at once, or
  // exclusive. Waits up to `wait_ms` for other holders to let go. An
  // exclusive holder writes `holder` into the file, with its process and the
  // time it took the lock, for others to say who has it. When it cannot be
  // had in time `*lock` stays null and `*held_by` gets what the holder wrote
  // ("" for shared holders); the status is ok unless the file itself fails.
  enum class LockMode { kShared, kExclusive };
  virtual Status Lock(std::string_view name, LockMode mode, std::string_view holder, int wait_ms,
                      std::unique_ptr<FileLock>* lock, std::string* held_by) = 0;
};

// The keys a terminal sends as escape sequences (key_sequence.h).
enum class NavKey {
  kNone,
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

// One key from the console. A console gives characters; kNav comes only from
// Screen::ReadKey, which decodes escape sequences.
struct Key {
  enum class Kind { kNone, kChar, kEnd, kNav };
  Kind kind = Kind::kNone;
  char ch = 0;
  NavKey nav = NavKey::kNone;

  static Key None() { return {}; }
  static Key End() { return {Kind::kEnd, 0}; }
  static Key Char(char c) { return {Kind::kChar, c}; }
  static Key Nav(NavKey n) { return {Kind::kNav, 0, n}; }
  bool is_char() const { return kind == Kind::kChar; }
  bool is_end() const { return kind == Kind::kEnd; }
  bool is_nav() const { return kind == Kind::kNav; }
  bool is(NavKey n) const { return kind == Kind::kNav && nav == n; }
  bool is(char c) const { return kind == Kind::kChar && ch == c; }
};

constexpr char kEnter = 13;

class Console {
 public:
  virtual ~Console() = default;
  // Bytes in code page 437, with ANSI sequences; written as they come.
  virtual void Write(std::string_view bytes) = 0;
  // Waits at most `wait_ms` for one key and returns it, not echoed; returns at
  // once when one is there. Enter is code 13 (a line feed, or a carriage return
  // and line feed, arrive as one 13). Key::End once input has ended for good.
  virtual Key Poll(int wait_ms) = 0;
};

// The line printer. A print job runs from BeginJob to EndJob; bytes go out as
// written (code page 437, control bytes such as the page eject 140 included).
class Printer {
 public:
  virtual ~Printer() = default;
  virtual Status BeginJob() = 0;
  virtual Status Write(std::string_view bytes) = 0;
  virtual Status EndJob() = 0;
};

// Starts another program of the suite in place of the running one: "CHECKS",
// "KELBRIN", "ALLOCATE", "REBUILD", "REPORTS", "SPLIT", "REGISTER". With an
// `account` ("" for none) the program works on that account of the book
// instead of the current one, as `--account NAME` on its command line. The
// real one returns only on failure; the fake records the request and returns
// ok.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  virtual Status Start(std::string_view program, std::string_view account) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Today as MMDDYY.
  virtual std::string Today() = 0;
  // Milliseconds from some fixed moment, never going back: for pacing what is
  // shown, never for dates.
  virtual int64_t MonotonicMs() = 0;
};

// The suite's settings outside HELP.DAT (CHECKBOOK_VENDOR_NAME and the like):
// the environment first, then checkbook.conf in the data directory. A key
// that begins with "--" is an option of the command line, which neither of
// them gives.
class Settings {
 public:
  virtual ~Settings() = default;
  virtual std::optional<std::string> Get(std::string_view key) = 0;
  // Whether the value is the user's own (the environment, a command line),
  // and may so name a program to run; a book's checkbook.conf, which may
  // come from elsewhere with the book, may not.
  virtual bool FromUser(std::string_view key) {
    (void)key;
    return true;
  }
};

// The account of the book that a run works on instead of HELP.DAT's current
// one, as `--account NAME` gives it; unset, the current one.
constexpr char kAccountSetting[] = "--account";
inline std::string GivenAccount(Settings& settings) {
  return settings.Get(kAccountSetting).value_or("");
}

// `base` with the values a command line gave, which come first.
class GivenSettings : public Settings {
 public:
  GivenSettings(Settings& base, std::string key, std::string value)
      : base_(base), key_(std::move(key)), value_(std::move(value)) {}
  std::optional<std::string> Get(std::string_view key) override {
    if (key == key_) return value_;
    return base_.Get(key);
  }
  bool FromUser(std::string_view key) override { return key == key_ || base_.FromUser(key); }

 private:
  Settings& base_;
  std::string key_, value_;
};

// What a program runs on; the parts are owned elsewhere.
struct Platform {
  Files& files;
  Console& console;
  Printer& printer;
  ProgramStarter& starter;
  Clock& clock;
  Settings& settings;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_PLATFORM_H_
