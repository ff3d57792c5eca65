// An in-memory platform for tests, in the manner of LevelDB's NewMemEnv: files
// live in a map of directories, the console takes a key script and renders
// what is written into an 80x25 grid, the printer keeps its jobs, and program
// starts are recorded. Every part records what happened.
#ifndef CHECKBOOK_FOUNDATION_FAKE_PLATFORM_H_
#define CHECKBOOK_FOUNDATION_FAKE_PLATFORM_H_

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/file_name.h"
#include "foundation/platform.h"
#include "foundation/screen_grid.h"

namespace checkbook {

class FakeFiles : public Files {
 public:
  static constexpr char kDataDir[] = "/data";

  // The data directory exists; every drive maps to it.
  FakeFiles();

  // Maps a drive to a directory; the directory need not exist.
  void MapDrive(char drive, const std::string& dir) { drives_.Set(drive, dir); }
  void AddDirectory(const std::string& dir) { dirs_[dir]; }
  void SetReadOnly(const std::string& dir, bool read_only);
  // Total bytes the disk holds; a write beyond fails as a full disk would.
  void SetCapacity(size_t bytes) { capacity_ = bytes; }

  // Direct access, bypassing name checks: `name` is "DIR/LEAF" or a suite name.
  bool Has(std::string_view name) const;
  std::string Contents(std::string_view name) const;
  void SetContents(std::string_view name, std::string bytes);
  // A file outside the drives, for ReadOutside.
  void SetOutside(const std::string& path, std::string bytes) { outside_[path] = std::move(bytes); }
  // Names ("/data/HELP.DAT") in the order they were created or removed.
  const std::vector<std::string>& created() const { return created_; }
  const std::vector<std::string>& removed() const { return removed_; }
  // Every file, by path.
  std::vector<std::string> Paths() const;

  // An open file keeps the contents it opened, as a POSIX handle keeps its
  // file: a Delete or a Replace changes names, never what an open file reads
  // and writes.
  Status Open(std::string_view name, int record_length, OpenMode mode,
              std::unique_ptr<RecordFile>* file) override;
  Status Exists(std::string_view name, bool* exists) override;
  Status Delete(std::string_view name) override;
  Status Replace(std::string_view from, std::string_view to) override;
  // The directory must exist; the fake has nothing to push.
  Status FlushDirectory(std::string_view name) override;
  // Its size and a hash of its bytes: it changes whenever they do.
  Status Stamp(std::string_view name, std::string* stamp) override;
  std::string DriveDirectory(char drive) override { return drives_.Directory(drive); }
  // Only what SetOutside gave, found by the path as given.
  Status ReadOutside(const std::string& path, std::string* bytes) override;
  // Kept for Outside; a path set to fail (SetOutsideFails) fails.
  Status WriteOutside(const std::string& path, std::string_view bytes) override;
  // What a WriteOutside wrote (or SetOutside gave); "" when nothing.
  std::string Outside(const std::string& path) const {
    auto it = outside_.find(path);
    return it == outside_.end() ? "" : it->second;
  }
  void SetOutsideFails(const std::string& path) { outside_fails_.insert(path); }
  // Locks held in memory, no file made: two holders over these files are
  // two processes. It never waits: what is held is held until let go.
  Status Lock(std::string_view name, LockMode mode, std::string_view holder, int wait_ms,
              std::unique_ptr<FileLock>* lock, std::string* held_by) override;
  // What the exclusive holder of the lock `name` wrote; "" when none holds it.
  std::string LockHolder(std::string_view name) const;

 private:
  using Contents_ = std::shared_ptr<std::string>;
  struct Located {
    std::string dir, leaf;
    bool exists = false;
  };
  Status Locate(std::string_view name, Located* out) const;
  std::string PathOf(std::string_view name) const;
  const std::string* Find(const std::string& dir, const std::string& leaf) const;
  size_t Used() const;
  // Writes into `contents`, opened as `leaf` of `dir`, as the disk allows.
  Status WriteAt(const std::string& dir, std::string* contents, const std::string& leaf,
                 size_t offset, std::string_view bytes);

  DriveMap drives_;
  std::map<std::string, std::map<std::string, Contents_>> dirs_;
  std::set<std::string> read_only_;
  size_t capacity_ = static_cast<size_t>(-1);
  std::vector<std::string> created_, removed_;
  std::map<std::string, std::string> outside_;
  std::set<std::string> outside_fails_;
  struct LockState {
    int shared = 0;
    bool exclusive = false;
    std::string holder;
  };
  friend class FakeFileLock;
  std::map<std::string, LockState> locks_;
};

// Keys from a script; output rendered into a screen grid and kept raw.
class ScriptedConsole : public Console {
 public:
  // Queues keys; "\r" is Enter.
  void Type(std::string_view keys);
  // Queues the escape sequence an xterm sends for a cursor, editing or
  // function key.
  void Press(NavKey key, int times = 1);
  // Queues `polls` polls that find no key.
  void Idle(int polls);
  // After the script: Key::End (the default), or no key for ever when false.
  void set_end_after_script(bool end) { end_after_script_ = end; }

  void Write(std::string_view bytes) override;
  Key Poll(int wait_ms) override;

  const ScreenGrid& screen() const { return grid_; }
  std::string ScreenText() const { return grid_.Text(); }
  // Everything written, as bytes.
  const std::string& output() const { return output_; }
  int polls() const { return polls_; }
  bool script_done() const { return script_.empty(); }

 private:
  std::deque<Key> script_;
  bool end_after_script_ = true;
  ScreenGrid grid_;
  std::string output_;
  int polls_ = 0;
};

class CapturedPrinter : public Printer {
 public:
  Status BeginJob() override;
  Status Write(std::string_view bytes) override;
  Status EndJob() override;
  // Bytes of every job, finished or not, in order.
  const std::vector<std::string>& jobs() const { return jobs_; }
  bool in_job() const { return in_job_; }
  void set_fail(bool fail) { fail_ = fail; }

 private:
  std::vector<std::string> jobs_;
  bool in_job_ = false;
  bool fail_ = false;
};

// Records "REGISTER", or "REGISTER --account WORK" for a start on another
// account.
class RecordingStarter : public ProgramStarter {
 public:
  Status Start(std::string_view program, std::string_view account) override;
  const std::vector<std::string>& started() const { return started_; }

 private:
  std::vector<std::string> started_;
};

// The monotonic time stands still unless a test moves it: by Advance, or by a
// step added after every reading.
class FixedClock : public Clock {
 public:
  explicit FixedClock(std::string today = "010287") : today_(std::move(today)) {}
  std::string Today() override { return today_; }
  void set_today(std::string t) { today_ = std::move(t); }
  int64_t MonotonicMs() override {
    int64_t now = now_ms_;
    now_ms_ += step_ms_;
    return now;
  }
  void Advance(int64_t ms) { now_ms_ += ms; }
  void set_step_ms(int64_t ms) { step_ms_ = ms; }

 private:
  std::string today_;
  int64_t now_ms_ = 0, step_ms_ = 0;
};

class MapSettings : public Settings {
 public:
  std::optional<std::string> Get(std::string_view key) override;
  void Set(const std::string& key, const std::string& value) { values_[key] = value; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// All the fakes together, and the Platform over them.
struct FakePlatform {
  FakeFiles files;
  ScriptedConsole console;
  CapturedPrinter printer;
  RecordingStarter starter;
  FixedClock clock;
  MapSettings settings;
  Platform platform{files, console, printer, starter, clock, settings};

  // The same platform over other files, such as FaultyFiles over `files`.
  Platform WithFiles(Files& other) { return {other, console, printer, starter, clock, settings}; }
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_FAKE_PLATFORM_H_
