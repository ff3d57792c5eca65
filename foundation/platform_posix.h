// The real platform: the data directory and its drives, the terminal, the
// printer, program start by exec, the clock, and the settings from the
// environment and checkbook.conf.
#ifndef CHECKBOOK_FOUNDATION_PLATFORM_POSIX_H_
#define CHECKBOOK_FOUNDATION_PLATFORM_POSIX_H_

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/file_name.h"
#include "foundation/platform.h"
#include "foundation/printer_posix.h"

namespace checkbook {

// The environment first, then checkbook.conf in the data directory.
class PosixSettings : public Settings {
 public:
  PosixSettings(std::map<std::string, std::string> file) : file_(std::move(file)) {}
  std::optional<std::string> Get(std::string_view key) override;
  // True when the value comes from the environment.
  bool FromEnvironment(std::string_view key) const;
  bool FromUser(std::string_view key) override { return FromEnvironment(key); }

 private:
  std::map<std::string, std::string> file_;
};

// Today from the system clock, or CHECKBOOK_DATE=MMDDYY when it is a date.
class PosixClock : public Clock {
 public:
  explicit PosixClock(std::string fixed) : fixed_(std::move(fixed)) {}
  std::string Today() override;
  int64_t MonotonicMs() override;

 private:
  std::string fixed_;
};

// Starts a program of the suite by exec: found beside the running executable
// (the build tree) or in the suite's private program folder when installed.
// Only the suite's own program names are accepted. `before_exec` runs just
// before the exec; `self_dir`, when given (tests), stands for the running
// executable's directory.
class PosixStarter : public ProgramStarter {
 public:
  explicit PosixStarter(std::function<void()> before_exec, std::string self_dir = "")
      : before_exec_(std::move(before_exec)), self_dir_(std::move(self_dir)) {}
  Status Start(std::string_view program, std::string_view account) override;

 private:
  std::function<void()> before_exec_;
  std::string self_dir_;
};

// The folder of the running executable, with every link in its path
// followed; "." when the system cannot tell.
std::string ExecutableDirectory();

// The executable's file name for a program ("CHECKS" -> "checkbook"), or ""
// for a name that is not the suite's.
std::string ExecutableFor(std::string_view program);

// Whether `path` (relative to `data_dir` unless absolute) leads into
// `data_dir` or is it, once symbolic links and ".." are followed as the system
// would; `*resolved` is where it leads. A part of the path that does not exist
// yet is taken as written.
bool LiesInside(const std::string& data_dir, const std::string& path, std::string* resolved);

// A book travels with its checkbook.conf, so what that file names must stay
// in the book's folder; the user's own environment may point anywhere.

// The printer CHECKBOOK_PRINTER names: a file (relative to `data_dir`;
// PRINTER.TXT when unset or empty) or "|command". A command set only in
// checkbook.conf, and a file from checkbook.conf (or the default PRINTER.TXT)
// that does not lie inside `data_dir`, give a printer that refuses every job,
// saying why.
std::unique_ptr<PosixPrinter> MakePrinter(PosixSettings& settings, const std::string& data_dir);

// The drives the CHECKBOOK_DRIVE_<L> settings name. A drive from
// checkbook.conf outside `data_dir` is refused: using it fails with a message
// naming the setting.
DriveMap MakeDriveMap(PosixSettings& settings, const std::string& data_dir);

// Runs `run` on the real platform and returns its exit status. The data
// directory is `data_dir` when given (made when missing), else CHECKBOOK_DATA
// or the current directory. One that cannot be used is reported on stderr
// with status 2.
int RunOnPosix(const std::function<int(Platform&)>& run, const std::string& data_dir = "");

// A program of the suite's main: RunOnPosix, with the `--account NAME` its
// starter may give it (ProgramStarter::Start) set for the run. Any other
// argument is a command line that is not one, exit status 2.
int RunProgramOnPosix(const std::function<int(Platform&)>& run, int argc, char** argv);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_PLATFORM_POSIX_H_
