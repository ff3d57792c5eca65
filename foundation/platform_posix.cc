#include "foundation/platform_posix.h"

#include <limits.h>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "foundation/file_name.h"
#include "foundation/files_posix.h"
#include "foundation/printer_posix.h"
#include "foundation/programs.h"
#include "foundation/terminal_posix.h"
#include "foundation/text.h"

namespace checkbook {

std::optional<std::string> PosixSettings::Get(std::string_view key) {
  // A command line's options are the command line's alone.
  if (key.starts_with("--")) return std::nullopt;
  std::string k(key);
  if (const char* v = std::getenv(k.c_str())) return std::string(v);
  auto it = file_.find(k);
  if (it == file_.end()) return std::nullopt;
  return it->second;
}

bool PosixSettings::FromEnvironment(std::string_view key) const {
  return std::getenv(std::string(key).c_str()) != nullptr;
}

std::string PosixClock::Today() {
  if (IsDate(fixed_)) return fixed_;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
  return buf;
}

int64_t PosixClock::MonotonicMs() {
  struct timespec ts {};
  // A few milliseconds fine is fine enough for pacing, and much cheaper to read.
#ifdef CLOCK_MONOTONIC_COARSE
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
#else
  clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string ExecutableFor(std::string_view program) {
  std::optional<ProgramId> id = FindProgram(program);
  return id ? std::string(ExecutableName(*id)) : "";
}

std::string ExecutableDirectory() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/'));
}

namespace {

bool IsExecutable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

Status PosixStarter::Start(std::string_view program, std::string_view account) {
  std::string exe = ExecutableFor(program);
  if (exe.empty())
    return Status::InvalidArgument(std::string(program) + " is not a program of the suite");
  std::string self = self_dir_.empty() ? ExecutableDirectory() : self_dir_;
  // Build tree: all beside each other. Installed: checkbook in bin/, the rest
  // in libexec/checkbook/.
  for (const std::string& dir : {self, self + "/../libexec/checkbook", self + "/../../bin"}) {
    std::string path = dir + "/" + exe;
    if (!IsExecutable(path)) continue;
    if (before_exec_) before_exec_();
    std::string option = kAccountSetting, name(account);
    char* argv[] = {path.data(), account.empty() ? nullptr : option.data(), name.data(), nullptr};
    execv(path.c_str(), argv);
    return ErrnoStatus("starting " + std::string(program) + " (" + path + ")", errno);
  }
  return Status::NotFound("cannot start " + std::string(program) + ": no " + exe + " beside " +
                          self);
}

namespace {

std::string DataDirectory(const std::string& given, std::string* error) {
  const char* set = std::getenv("CHECKBOOK_DATA");
  std::string dir;
  if (!given.empty()) {
    dir = given;
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
      *error = ErrnoStatus("cannot make the directory " + dir, errno).message();
      return "";
    }
    set = nullptr;
  } else if (set && *set) {
    dir = set;
  } else {
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf)) {
      *error = "cannot tell the current directory";
      return "";
    }
    dir = buf;
  }
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *error = "the data directory " + dir + " does not exist" + (set ? " (CHECKBOOK_DATA)" : "");
  }
  char real[PATH_MAX];
  if (error->empty() && realpath(dir.c_str(), real)) dir = real;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// Read with stdio: a stream would first build the C++ locale, a few
// hundredths of a millisecond at every start of every program.
std::map<std::string, std::string> ReadConf(const std::string& dir) {
  std::FILE* f = std::fopen((dir + "/checkbook.conf").c_str(), "rb");
  if (!f) return {};
  std::string text;
  char buf[4096];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
  std::fclose(f);
  return ParseSettingsText(text);
}

void PushParts(std::string_view path, std::vector<std::string>* todo) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > at) parts.emplace_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  todo->insert(todo->end(), parts.rbegin(), parts.rend());
}

// The absolute path `path` leads to, one part at a time as the system takes
// it: a link, even one that points nowhere, is followed; ".." goes up from
// where the path has got to. False for a loop of links.
bool FollowPath(const std::string& path, std::string* out) {
  std::vector<std::string> todo;  // parts still to take, the next one last
  PushParts(path, &todo);
  std::string at = "";  // "" is the root
  int links = 0;
  while (!todo.empty()) {
    std::string part = std::move(todo.back());
    todo.pop_back();
    if (part == ".") continue;
    if (part == "..") {
      at.erase(at.rfind('/') == std::string::npos ? 0 : at.rfind('/'));
      continue;
    }
    std::string next = at + "/" + part;
    struct stat st;
    if (lstat(next.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      char target[PATH_MAX];
      ssize_t n = readlink(next.c_str(), target, sizeof target - 1);
      if (n <= 0 || ++links > 40) return false;
      std::string_view t(target, static_cast<size_t>(n));
      if (t[0] == '/') at.clear();
      PushParts(t, &todo);
      continue;
    }
    at = std::move(next);
  }
  *out = at.empty() ? "/" : at;
  return true;
}

}  // namespace

bool LiesInside(const std::string& data_dir, const std::string& path, std::string* resolved) {
  std::string root = data_dir;
  if (root.empty() || root[0] != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return false;
    root = std::string(cwd) + "/" + root;
  }
  if (!FollowPath(root, &root)) return false;
  if (!FollowPath(!path.empty() && path[0] == '/' ? path : root + "/" + path, resolved)) {
    return false;
  }
  return *resolved == root || (resolved->compare(0, root.size(), root) == 0 &&
                               (root == "/" || (*resolved)[root.size()] == '/'));
}

std::unique_ptr<PosixPrinter> MakePrinter(PosixSettings& settings, const std::string& data_dir) {
  std::string target = settings.Get("CHECKBOOK_PRINTER").value_or("");
  const bool from_env = settings.FromEnvironment("CHECKBOOK_PRINTER") && !target.empty();
  if (target.empty()) target = "PRINTER.TXT";
  if (target[0] == '|') {
    // A command comes only from the user's own environment, never from a
    // file that travels with the data.
    if (!from_env) {
      return std::make_unique<PosixPrinter>(PosixPrinter::Refusing(
          "The printer command in checkbook.conf is not used: set CHECKBOOK_PRINTER in the "
          "environment to print through a command."));
    }
    return std::make_unique<PosixPrinter>(target);
  }
  if (from_env) {
    return std::make_unique<PosixPrinter>(target[0] == '/' ? target : data_dir + "/" + target);
  }
  std::string real;
  if (!LiesInside(data_dir, target, &real)) {
    const std::string what = settings.Get("CHECKBOOK_PRINTER").value_or("").empty()
                                 ? "The printer file " + target
                                 : "CHECKBOOK_PRINTER=" + target + " in checkbook.conf";
    return std::make_unique<PosixPrinter>(PosixPrinter::Refusing(
        what + " is not used: it is not inside the data directory " + data_dir +
        ". Set CHECKBOOK_PRINTER in the environment to print elsewhere."));
  }
  return std::make_unique<PosixPrinter>(real);
}

DriveMap MakeDriveMap(PosixSettings& settings, const std::string& data_dir) {
  DriveMap map(data_dir);
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::string key = std::string("CHECKBOOK_DRIVE_") + c;
    std::string value = settings.Get(key).value_or("");
    if (value.empty()) continue;
    if (settings.FromEnvironment(key)) {
      map.Set(c, value);
      continue;
    }
    std::string real;
    if (LiesInside(data_dir, value, &real)) {
      map.Set(c, real);
    } else {
      map.Refuse(c, "Drive " + std::string(1, c) + ": is not used: " + key + "=" + value +
                        " in checkbook.conf is not inside the data directory " + data_dir +
                        ". Set " + key + " in the environment to keep the drive elsewhere.");
    }
  }
  return map;
}

namespace {

// The printer of MakePrinter, made at its first job: most runs print
// nothing, and placing a printer file looks at each folder on its way.
class PrinterAtFirstJob : public Printer {
 public:
  PrinterAtFirstJob(PosixSettings& settings, std::string data_dir)
      : settings_(settings), data_dir_(std::move(data_dir)) {}
  Status BeginJob() override { return Made().BeginJob(); }
  Status Write(std::string_view bytes) override { return Made().Write(bytes); }
  Status EndJob() override { return made_ ? made_->EndJob() : Status::Ok(); }

 private:
  PosixPrinter& Made() {
    if (!made_) made_ = MakePrinter(settings_, data_dir_);
    return *made_;
  }

  PosixSettings& settings_;
  const std::string data_dir_;
  std::unique_ptr<PosixPrinter> made_;
};

}  // namespace

int RunOnPosix(const std::function<int(Platform&)>& run, const std::string& given_dir) {
  std::string error;
  std::string data_dir = DataDirectory(given_dir, &error);
  if (!error.empty()) {
    std::fprintf(stderr, "checkbook: %s\n", error.c_str());
    return 2;
  }
  // A printer command that ends early must not kill the program, nor a file
  // that reaches the size limit: its write fails, and the change goes back.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
#ifdef M_MMAP_THRESHOLD
  // The programs hold whole files in memory, a few megabytes each, read and
  // let go one after the other: kept in the heap, the memory of one is used
  // again for the next instead of being handed back and faulted in anew.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
#endif
  PosixSettings settings(ReadConf(data_dir));
  PosixFiles files(MakeDriveMap(settings, data_dir));
  std::string charset = settings.Get("CHECKBOOK_CHARSET").value_or("");
  PosixTerminal terminal(STDIN_FILENO, STDOUT_FILENO, WantUtf8(charset.c_str()));
  PrinterAtFirstJob printer(settings, data_dir);
  PosixStarter starter([&] {
    // Every program ends its print jobs before it leaves; this only lets go
    // of the printer, with nothing left to print and no screen to say more.
    (void)printer.EndJob();
    terminal.Restore();
  });
  PosixClock clock(settings.Get("CHECKBOOK_DATE").value_or(""));
  Platform platform{files, terminal, printer, starter, clock, settings};
  int rc = run(platform);
  terminal.Restore();
  return rc;
}

int RunProgramOnPosix(const std::function<int(Platform&)>& run, int argc, char** argv) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  if (!args.empty() && !(args.size() == 2 && args[0] == kAccountSetting && !args[1].empty())) {
    std::fprintf(stderr, "checkbook: a program of the suite takes only --account NAME\n");
    return 2;
  }
  return RunOnPosix([&](Platform& p) {
    if (args.empty()) return run(p);
    GivenSettings given(p.settings, kAccountSetting, args[1]);
    Platform on_account{p.files, p.console, p.printer, p.starter, p.clock, given};
    return run(on_account);
  });
}

}  // namespace checkbook
