/*
 * Keeps a whole disk in memory, along with a scripted keyboard, a captured printer, a recording
 * program starter and map-backed settings, so a program can run with no real devices. File
 * operations first pass a name through Locate, which yields a directory, a leaf and whether the
 * file exists, then act on a map of directories to shared byte strings. Record files write back
 * through WriteAt, where the read-only and capacity limits apply. The record files and locks
 * handed out refer back to the FakeFiles, so it must outlive them.
 */
#include "foundation/fake_platform.h"

#include <strings.h>

#include "foundation/key_sequence.h"
#include "foundation/memory_record_file.h"

namespace checkbook {

// The empty entry makes the data directory present before it holds a file, since Locate reports a
// directory with no entry as missing.
FakeFiles::FakeFiles() : drives_(kDataDir) { dirs_[kDataDir]; }

void FakeFiles::SetReadOnly(const std::string& dir, bool read_only) {
  if (read_only) {
    read_only_.insert(dir);
  } else {
    read_only_.erase(dir);
  }
}

// Succeeds for a file that is absent, with exists false and the upper-cased leaf it would be
// created under. It fails only when the name does not parse or its directory cannot be used.
Status FakeFiles::Locate(std::string_view name, Located* out) const {
  FileName parsed;
  CHECKBOOK_RETURN_IF_ERROR(ParseFileName(name, &parsed));
  const std::string& drive_dir = drives_.Directory(parsed.drive);
  out->dir = parsed.folder.empty() ? drive_dir : drive_dir + "/" + parsed.folder;
  out->leaf = UpperLeaf(parsed.leaf);
  out->exists = false;
  auto d = dirs_.find(out->dir);
  // A year's folder is made with its first file; its drive must be there.
  if (d == dirs_.end() && !parsed.folder.empty() && dirs_.count(drive_dir)) return Status::Ok();
  if (d == dirs_.end()) {
    std::string what = parsed.drive ? std::string("drive ") + parsed.drive + ": (" + drive_dir + ")"
                                    : "the data directory " + drive_dir;
    return Status::NotFound("cannot use " + what + ": no such file or directory");
  }
  // The map is keyed by exact spelling, so a match that ignores case needs a scan. Taking the
  // stored spelling lets later lookups by out->leaf hit the same entry: with "Data.txt" stored, a
  // request for "DATA.TXT" yields "Data.txt".
  for (const auto& [leaf, contents] : d->second) {
    if (strcasecmp(leaf.c_str(), out->leaf.c_str()) == 0) {
      out->leaf = leaf;
      out->exists = true;
      break;
    }
  }
  return Status::Ok();
}

// An absolute path is taken as it stands, so its case must match exactly. A name that Locate
// rejects comes back unchanged.
std::string FakeFiles::PathOf(std::string_view name) const {
  if (!name.empty() && name[0] == '/') return std::string(name);
  Located at;
  if (!Locate(name, &at).ok()) return std::string(name);
  return at.dir + "/" + at.leaf;
}

const std::string* FakeFiles::Find(const std::string& dir, const std::string& leaf) const {
  auto d = dirs_.find(dir);
  if (d == dirs_.end()) return nullptr;
  auto f = d->second.find(leaf);
  return f == d->second.end() ? nullptr : f->second.get();
}

bool FakeFiles::Has(std::string_view name) const {
  std::string path = PathOf(name);
  size_t slash = path.rfind('/');
  // When the path has no slash, rfind gives npos and npos + 1 wraps to 0, so the whole name serves
  // as both directory and leaf.
  return Find(path.substr(0, slash), path.substr(slash + 1)) != nullptr;
}

std::string FakeFiles::Contents(std::string_view name) const {
  std::string path = PathOf(name);
  size_t slash = path.rfind('/');
  const std::string* bytes = Find(path.substr(0, slash), path.substr(slash + 1));
  return bytes ? *bytes : std::string();
}

// Sets up a file directly: the directory is made if needed, neither the read-only set nor the
// capacity is checked, and created_ gets no entry.
void FakeFiles::SetContents(std::string_view name, std::string bytes) {
  std::string path = PathOf(name);
  size_t slash = path.rfind('/');
  Contents_& contents = dirs_[path.substr(0, slash)][path.substr(slash + 1)];
  // Written in place, as a file rewritten whole keeps its open handles.
  if (contents) {
    *contents = std::move(bytes);
  } else {
    contents = std::make_shared<std::string>(std::move(bytes));
  }
}

std::vector<std::string> FakeFiles::Paths() const {
  std::vector<std::string> out;
  for (const auto& [dir, files] : dirs_) {
    for (const auto& [leaf, contents] : files) out.push_back(dir + "/" + leaf);
  }
  return out;
}

// Recounted on each call, so deletions and SetContents need no running total kept in step.
size_t FakeFiles::Used() const {
  size_t n = 0;
  for (const auto& [dir, files] : dirs_) {
    for (const auto& [leaf, contents] : files) n += contents->size();
  }
  return n;
}

Status FakeFiles::WriteAt(const std::string& dir, std::string* file, const std::string& leaf,
                          size_t offset, std::string_view bytes) {
  if (read_only_.count(dir)) return Status::IOError("writing " + leaf + ": the disk is read-only");
  // Only bytes past the current end use up space. Writing 50 bytes at offset 80 of a 100-byte file
  // grows it by 30, while a rewrite inside the file grows it by 0 and so still succeeds on an
  // exactly full disk.
  size_t grow = offset + bytes.size() > file->size() ? offset + bytes.size() - file->size() : 0;
  if (Used() + grow > capacity_) return Status::IOError("writing " + leaf + ": the disk is full");
  PutBytes(file, offset, bytes);
  return Status::Ok();
}

Status FakeFiles::Open(std::string_view name, int record_length, OpenMode mode,
                       std::unique_ptr<RecordFile>* file) {
  file->reset();
  Located at;
  CHECKBOOK_RETURN_IF_ERROR(Locate(name, &at));
  if (!at.exists) {
    if (mode != OpenMode::kCreate) {
      return Status::NotFound(std::string(name) + " does not exist (" + at.dir + "/" + at.leaf +
                              ")");
    }
    // Checked here only for a new file. An existing one in a read-only directory still opens, and
    // its writes are refused later by WriteAt.
    if (read_only_.count(at.dir)) {
      return Status::IOError("opening " + std::string(name) + ": the disk is read-only");
    }
    // Indexing dirs_ also makes a year's folder that Locate found missing.
    dirs_[at.dir][at.leaf] = std::make_shared<std::string>();
    created_.push_back(at.dir + "/" + at.leaf);
  }
  *file = std::make_unique<MemoryRecordFile>(
      std::string(name), record_length, dirs_[at.dir][at.leaf], mode == OpenMode::kReadOnly,
      [this, dir = at.dir, leaf = at.leaf](std::string* contents, size_t offset,
                                           std::string_view bytes) {
        // The directory and leaf are captured by value because `at` is gone by the time a write
        // arrives. The limits are therefore checked at each write, so SetReadOnly also affects
        // files already open.
        return WriteAt(dir, contents, leaf, offset, bytes);
      });
  return Status::Ok();
}

// A missing drive is an error, not a false answer, and leaves *exists untouched.
Status FakeFiles::Exists(std::string_view name, bool* exists) {
  Located at;
  CHECKBOOK_RETURN_IF_ERROR(Locate(name, &at));
  *exists = at.exists;
  return Status::Ok();
}

// The stamp is the size, a colon and a hash of the bytes, so rewriting the same bytes leaves it
// unchanged. A file that does not exist gives an empty stamp and Ok.
Status FakeFiles::Stamp(std::string_view name, std::string* stamp) {
  stamp->clear();
  Located at;
  CHECKBOOK_RETURN_IF_ERROR(Locate(name, &at));
  if (!at.exists) return Status::Ok();
  const std::string* bytes = Find(at.dir, at.leaf);
  *stamp = std::to_string(bytes->size()) + ":" + std::to_string(std::hash<std::string>{}(*bytes));
  return Status::Ok();
}

Status FakeFiles::Delete(std::string_view name) {
  Located at;
  CHECKBOOK_RETURN_IF_ERROR(Locate(name, &at));
  if (!at.exists) return Status::NotFound(std::string(name) + " does not exist");
  if (read_only_.count(at.dir)) {
    return Status::IOError("deleting " + std::string(name) + ": the disk is read-only");
  }
  dirs_[at.dir].erase(at.leaf);
  removed_.push_back(at.dir + "/" + at.leaf);
  return Status::Ok();
}

Status FakeFiles::Replace(std::string_view from, std::string_view to) {
  Located a, b;
  CHECKBOOK_RETURN_IF_ERROR(Locate(from, &a));
  CHECKBOOK_RETURN_IF_ERROR(Locate(to, &b));
  if (!a.exists) return Status::NotFound(std::string(from) + " does not exist");
  if (read_only_.count(a.dir) || read_only_.count(b.dir)) {
    return Status::IOError("renaming " + std::string(from) + ": the disk is read-only");
  }
  // The contents are held before the erase so that they survive it, even when both names lead to
  // the same file. An existing target is replaced but keeps its stored spelling.
  Contents_ contents = dirs_[a.dir][a.leaf];
  dirs_[a.dir].erase(a.leaf);
  dirs_[b.dir][b.leaf] = std::move(contents);
  return Status::Ok();
}

// The bytes are already in memory, so the only possible failure is a name or drive that Locate
// rejects.
Status FakeFiles::FlushDirectory(std::string_view name) {
  Located at;
  return Locate(name, &at);
}

Status FakeFiles::ReadOutside(const std::string& path, std::string* bytes) {
  bytes->clear();
  auto it = outside_.find(path);
  if (it == outside_.end()) return Status::NotFound(path + ": No such file or directory");
  *bytes = it->second;
  return Status::Ok();
}

Status FakeFiles::WriteOutside(const std::string& path, std::string_view bytes) {
  // Checked before the assignment, so a failed write leaves the earlier contents in place. Outside
  // files do not count towards Used.
  if (outside_fails_.count(path)) return Status::IOError(path + ": No space left on device");
  outside_[path] = std::string(bytes);
  return Status::Ok();
}

// Holds one claim on a LockState and gives it back when destroyed. Lock has already recorded the
// claim before building this object.
class FakeFileLock : public FileLock {
 public:
  FakeFileLock(FakeFiles& files, std::string key, bool exclusive)
      : files_(files), key_(std::move(key)), exclusive_(exclusive) {}
  ~FakeFileLock() override {
    FakeFiles::LockState& state = files_.locks_[key_];
    if (exclusive_) {
      state.exclusive = false;
      state.holder.clear();
    } else {
      // Each shared lock gives back one count, so with two readers an exclusive request is refused
      // until both are destroyed.
      --state.shared;
    }
  }

 private:
  FakeFiles& files_;
  std::string key_;
  bool exclusive_;
};

// A refusal is not an error: it returns Ok with a null lock, so callers must test the pointer. The
// unnamed int is ignored and the answer comes at once. The file itself need not exist.
Status FakeFiles::Lock(std::string_view name, LockMode mode, std::string_view holder, int,
                       std::unique_ptr<FileLock>* lock, std::string* held_by) {
  lock->reset();
  held_by->clear();
  Located at;
  CHECKBOOK_RETURN_IF_ERROR(Locate(name, &at));
  const std::string key = at.dir + "/" + at.leaf;
  LockState& state = locks_[key];
  const bool exclusive = mode == LockMode::kExclusive;
  // Shared locks coexist, while an exclusive one needs the file to itself. Only exclusive locks
  // record a holder, so a request blocked by readers gets an empty held_by.
  if (state.exclusive || (exclusive && state.shared > 0)) {
    *held_by = state.holder;
    return Status::Ok();
  }
  if (exclusive) {
    state.exclusive = true;
    state.holder = std::string(holder) + " (PROCESS 1, SINCE 12:00:00)";
  } else {
    ++state.shared;
  }
  *lock = std::make_unique<FakeFileLock>(*this, key, exclusive);
  return Status::Ok();
}

// Empty for a file that is unlocked, held only by readers, or whose name cannot be located.
std::string FakeFiles::LockHolder(std::string_view name) const {
  Located at;
  if (!Locate(name, &at).ok()) return "";
  auto it = locks_.find(at.dir + "/" + at.leaf);
  return it == locks_.end() ? "" : it->second.holder;
}

void ScriptedConsole::Type(std::string_view keys) {
  for (char c : keys) script_.push_back(Key::Char(c));
}

// Queues the key as its separate characters, so the reader has to assemble the sequence just as it
// would from typed input.
void ScriptedConsole::Press(NavKey key, int times) {
  for (int i = 0; i < times; ++i) Type(KeySequence(key));
}

// Each queued None makes one Poll come back empty-handed, which places a pause between scripted
// keys.
void ScriptedConsole::Idle(int polls) {
  for (int i = 0; i < polls; ++i) script_.push_back(Key::None());
}

// Keeps the raw bytes and also feeds them to the grid, so both views cover the same output.
void ScriptedConsole::Write(std::string_view bytes) {
  output_.append(bytes);
  grid_.Feed(bytes);
}

// Never waits. Once the script runs out, every further call gives End or None according to
// end_after_script_, and still counts in polls_.
Key ScriptedConsole::Poll(int) {
  ++polls_;
  if (script_.empty()) return end_after_script_ ? Key::End() : Key::None();
  Key k = script_.front();
  script_.pop_front();
  return k;
}

// A failed start adds no job. Each successful one opens a new empty entry, which Write appends to
// and which stays in jobs_ after EndJob.
Status CapturedPrinter::BeginJob() {
  if (fail_) return Status::IOError("the printer PRINTER.TXT cannot be opened");
  jobs_.emplace_back();
  in_job_ = true;
  return Status::Ok();
}

Status CapturedPrinter::Write(std::string_view bytes) {
  if (!in_job_) return Status::InvalidArgument("no print job");
  jobs_.back().append(bytes);
  return Status::Ok();
}

Status CapturedPrinter::EndJob() {
  in_job_ = false;
  return Status::Ok();
}

Status RecordingStarter::Start(std::string_view program, std::string_view account) {
  started_.emplace_back(program);
  // The right-hand += runs first, adding the account to the temporary string, and the whole is
  // then appended to the program's entry.
  if (!account.empty()) started_.back() += std::string(" ") + kAccountSetting + " " += account;
  return Status::Ok();
}

// An absent key gives nullopt, which keeps it distinct from a key set to an empty value.
std::optional<std::string> MapSettings::Get(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace checkbook
