/*
 * Exercises settings, clock, program start, printer and drive choice against the real system: live
 * environment variables, files in a temporary directory and child processes. Most tests walk a
 * table of cases and put the case's label or input in the failure text. Helper objects undo
 * environment changes and remove files when their scope ends. A start expected to reach exec runs
 * in a forked child, because exec replaces its caller, and the outcome comes back through a pipe
 * and the exit status. The printer and drive tests share a book folder that holds links leading
 * out of it.
 */
#include "foundation/platform_posix.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "foundation/files_posix.h"
#include "foundation/files_testing.h"

namespace checkbook {
namespace {

namespace fs = std::filesystem;

// Sets (or, for nullptr, removes) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change, since setenv and unsetenv may invalidate the pointer getenv
    // returned. A variable that was unset leaves saved_ without a value, so the destructor removes
    // it again, while one set to "" is restored as "".
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (saved_) {
      setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

// A directory for one test, deleted with its contents by the destructor. remove_all deletes a
// symbolic link itself, not what it points to.
class TempDir {
 public:
  TempDir() { root_ = MakeTempDir(); }
  ~TempDir() { fs::remove_all(root_); }
  std::string Path(const std::string& leaf) const { return root_ + "/" + leaf; }
  // A missing file reads as "", the same as an empty one, so callers that care compare the whole
  // content or check the size first.
  std::string Read(const std::string& leaf) const {
    std::ifstream in(Path(leaf), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Plant(const std::string& leaf, const std::string& bytes, fs::perms perms) const {
    fs::create_directories(fs::path(Path(leaf)).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before its mode changes and before anything tries to run it.
    std::ofstream(Path(leaf), std::ios::binary) << bytes;
    fs::permissions(Path(leaf), perms);
  }

 private:
  std::string root_;
};

constexpr char kKey[] = "CHECKBOOK_VENDOR_NAME";

TEST(PosixSettingsTest, EnvironmentFirstThenTheFile) {
  struct Case {
    const char* what;
    const char* env;
    const char* file;
    std::optional<std::string> value;
  } cases[] = {
      {"file only", nullptr, "From File", "From File"},
      {"both", "From Env", "From File", "From Env"},
      {"environment only", "From Env", nullptr, "From Env"},
      {"an empty variable still counts", "", "From File", ""},
      {"neither", nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    ScopedEnv env(kKey, c.env);
    std::map<std::string, std::string> file;
    if (c.file) file[kKey] = c.file;
    // An unrelated key is in the file every time, so the "neither" case shows that a lookup goes
    // by name and does not merely find an empty map.
    file["CHECKBOOK_OTHER"] = "other";
    PosixSettings settings(file);
    EXPECT_EQ(settings.Get(kKey), c.value) << c.what;
    // An empty variable counts as coming from the environment: the test is whether it is set, not
    // whether it holds text.
    EXPECT_EQ(settings.FromEnvironment(kKey), c.env != nullptr) << c.what;
    EXPECT_EQ(settings.FromUser(kKey), c.env != nullptr) << c.what;
  }
}

TEST(PosixSettingsTest, NeitherGivesTheAccountOfACommandLine) {
  // A book's checkbook.conf must not send every command to another account.
  PosixSettings settings(ParseSettingsText(std::string(kAccountSetting) + "=WORK\n"));
  // The file's text does name an account, WORK, yet the lookup must find none. The account becomes
  // visible only through the GivenSettings laid over these settings below.
  EXPECT_EQ(settings.Get(kAccountSetting), std::nullopt);
  GivenSettings given(settings, kAccountSetting, "HOME");
  EXPECT_EQ(GivenAccount(given), "HOME");
}

// Today in local time as MMDDYY, worked out apart from PosixClock so that the two can be compared.
std::string SystemToday() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%m%d%y", &tm);
  return buf;
}

TEST(PosixClockTest, FixedDateWhenItIsADate) {
  for (const char* date : {"123199", "010100", "070485"}) {
    EXPECT_EQ(PosixClock(date).Today(), date);
  }
}

TEST(PosixClockTest, SystemDateWhenTheFixedOneIsNoDate) {
  // Each text breaks another rule: empty, too short, month 13, month 00, day 00, day 32, seven
  // digits, slashes, letters, and a leading blank that still makes six characters.
  for (const char* bad : {"", "13", "130199", "001599", "010099", "013299", "0704851", "07/04/85",
                          "ABCDEF", " 70485"}) {
    std::string before = SystemToday();
    std::string today = PosixClock(bad).Today();
    std::string after = SystemToday();  // midnight may pass in between
    EXPECT_TRUE(today == before || today == after) << '"' << bad << "\" gave " << today;
  }
}

// The match is exact: lower case, a trailing blank or a path in front gives "". CHECKBOOK fails
// too, since the program's name is CHECKS and checkbook is only its file.
TEST(ExecutableForTest, OnlyTheSuitesProgramsByTheirNames) {
  struct Case {
    const char* program;
    const char* exe;
  } cases[] = {
      {"CHECKS", "checkbook"},  {"KELBRIN", "kelbrin"},
      {"ALLOCATE", "allocate"}, {"REBUILD", "rebuild"},
      {"REPORTS", "reports"},   {"SPLIT", "split"},
      {"checks", ""},           {"CHECKBOOK", ""},
      {"SPLIT ", ""},           {"", ""},
      {"../CHECKS", ""},        {"sh", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExecutableFor(c.program), c.exe) << c.program;
}

// What Start did in a child process, so that an exec replaces only the child.
struct StartOutcome {
  bool hook_ran = false;
  bool returned = false;
  std::string message;  // of the Status Start returned
  // Stays -1 when the pipe or fork failed or the child was ended by a signal.
  int exit_code = -1;
};

// Runs Start in a forked child and gathers what happened. The hook writes "H" to the pipe; if
// Start comes back, the child adds "R" and the status message. So "H" alone means the exec took
// place, and "R" without "H" means a refusal before the hook.
StartOutcome StartInChild(const std::string& self_dir, const std::string& program,
                          const std::string& account = "") {
  int p[2];
  StartOutcome outcome;
  if (pipe(p) != 0) return outcome;
  pid_t pid = fork();
  if (pid == 0) {
    close(p[0]);
    PosixStarter starter([&] { (void)!write(p[1], "H", 1); }, self_dir);
    Status s = starter.Start(program, account);
    std::string said = "R" + s.message();
    (void)!write(p[1], said.data(), said.size());
    // _exit skips the exit handlers and stdio buffers copied from the test process, which would
    // otherwise run or be flushed twice. Status 1 stands for an I/O error and 2 for any other
    // outcome, both distinct from the planted script's 42.
    _exit(s.IsIOError() ? 1 : 2);
  }
  // The parent must close its own write end, or the read loop below would never see the end of the
  // pipe.
  close(p[1]);
  std::string got;
  char buf[512];
  ssize_t n;
  while ((n = read(p[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
  close(p[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    outcome.exit_code = WEXITSTATUS(status);
  }
  outcome.hook_ran = !got.empty() && got[0] == 'H';
  // The first "R" is the marker, as only "H" can precede it; for "HRstarting REPORTS" the message
  // is "starting REPORTS".
  size_t r = got.find('R');
  outcome.returned = r != std::string::npos;
  if (outcome.returned) outcome.message = got.substr(r + 1);
  return outcome;
}

class PosixStarterTest : public testing::Test {
 protected:
  // The running program as if it lived in <tmp>/x/bin.
  std::string Self() const { return dir_.Path("x/bin"); }
  std::string Script() const {
    return "#!/bin/sh\necho \"$# $0\" > " + dir_.Path("started") + "\nexit 42\n";
  }
  TempDir dir_;
};

TEST_F(PosixStarterTest, UnknownNamesAreRefusedBeforeAnythingRuns) {
  // An executable named sh really lies in the searched folder, so the refusal must come from the
  // name and not from a missing file.
  dir_.Plant("x/bin/sh", Script(), fs::perms::owner_all);
  for (const char* name : {"sh", "checks", "FORMAT", ""}) {
    bool hook_ran = false;
    PosixStarter starter([&] { hook_ran = true; }, Self());
    // Called without a fork, since a refused name returns; if one were accepted, the exec would
    // replace the test program itself.
    Status s = starter.Start(name, "");
    EXPECT_TRUE(s.IsInvalidArgument()) << name << ": " << s.ToString();
    EXPECT_NE(s.message().find(std::string(name) + " is not a program"), std::string::npos)
        << s.message();
    EXPECT_FALSE(hook_ran) << name;
  }
  EXPECT_FALSE(fs::exists(dir_.Path("started")));
}

TEST_F(PosixStarterTest, MissingExecutableIsNotFoundNamingTheProgram) {
  // Present but not executable: no better than missing.
  dir_.Plant("x/bin/split", Script(), fs::perms::owner_read | fs::perms::owner_write);
  bool hook_ran = false;
  PosixStarter starter([&] { hook_ran = true; }, Self());
  Status s = starter.Start("SPLIT", "");
  EXPECT_TRUE(s.IsNotFound()) << s.ToString();
  EXPECT_NE(s.message().find("cannot start SPLIT: no split"), std::string::npos) << s.message();
  // The hook must wait until an executable has been found: a failed search leaves the running
  // program as it was.
  EXPECT_FALSE(hook_ran);
  EXPECT_FALSE(fs::exists(dir_.Path("started")));
}

TEST_F(PosixStarterTest, StartsTheProgramInPlaceWithoutArguments) {
  struct Case {
    const char* layout;
    const char* exe;
  } cases[] = {
      {"beside the running one", "x/bin/checkbook"},
      {"installed", "x/libexec/checkbook/checkbook"},
      {"a build tree's bin", "bin/checkbook"},
  };
  // Each layout is tried alone. Seen from x/bin the three files are checkbook,
  // ../libexec/checkbook/checkbook and ../../bin/checkbook. Both files are removed after each
  // round, so that neither an earlier executable nor an old record can satisfy the next.
  for (const Case& c : cases) {
    dir_.Plant(c.exe, Script(), fs::perms::owner_all);
    StartOutcome o = StartInChild(Self(), "CHECKS");
    EXPECT_TRUE(o.hook_ran) << c.layout;
    EXPECT_FALSE(o.returned) << c.layout << ": " << o.message;
    EXPECT_EQ(o.exit_code, 42) << c.layout;
    std::string started = dir_.Read("started");  // argument count, blank, path, line end
    // Stops the test if the script left no record; with fewer than three bytes the size - 3 below
    // would wrap around.
    ASSERT_GT(started.size(), 3u) << c.layout;
    EXPECT_EQ(started.substr(0, 2), "0 ") << c.layout;
    // From "0 /t/x/bin/checkbook\n" this takes the path, dropping two characters in front and the
    // line end. equivalent compares the files themselves, so a path spelled with ".." passes.
    EXPECT_TRUE(fs::equivalent(started.substr(2, started.size() - 3), dir_.Path(c.exe)))
        << c.layout << ": " << started;
    fs::remove(dir_.Path(c.exe));
    fs::remove(dir_.Path("started"));
  }
}

TEST_F(PosixStarterTest, AnAccountGoesAsItsOption) {
  // The blank in the account name shows that it travels as one argument: a split one would make
  // the count 3.
  dir_.Plant("x/bin/register", "#!/bin/sh\necho \"$#|$1|$2\" > " + dir_.Path("started") + "\n",
             fs::perms::owner_all);
  StartOutcome o = StartInChild(Self(), "REGISTER", "MY ACCT");
  EXPECT_FALSE(o.returned) << o.message;
  EXPECT_EQ(dir_.Read("started"), "2|--account|MY ACCT\n");
}

TEST_F(PosixStarterTest, ExecThatFailsComesBackAsAnError) {
  // The execute bit gets this file past the search, but without a "#!" line or a binary format the
  // exec itself fails, and Start returns.
  dir_.Plant("x/bin/reports", "not a program\n", fs::perms::owner_all);
  StartOutcome o = StartInChild(Self(), "REPORTS");
  ASSERT_TRUE(o.returned);
  EXPECT_EQ(o.exit_code, 1) << o.message;  // an I/O error
  EXPECT_NE(o.message.find("starting REPORTS (" + dir_.Path("x/bin/reports") + ")"),
            std::string::npos)
      << o.message;
}

// "@" stands for the temporary directory; the book lives in @/data, and
// @/outside is a folder beside it that nothing from the book may reach.
class InsideTest : public testing::Test {
 protected:
  InsideTest() {
    fs::create_directories(dir_.Path("data/sub"));
    fs::create_directories(dir_.Path("outside"));
    fs::create_directory_symlink(dir_.Path("outside"), dir_.Path("data/LINKDIR"));
    // The target does not exist, so anything that writes through the link would create
    // outside/profile. The tests look for that file to detect it.
    fs::create_symlink(dir_.Path("outside/profile"), dir_.Path("data/LINK.TXT"));
  }
  std::optional<std::string> Expand(const char* s) const {
    if (!s) return std::nullopt;
    std::string out = s;
    // Replaces the two characters "@/" by the directory and its slash: "|cat > @/piped" becomes
    // "|cat > <tmp>/piped". Only the first "@" is replaced, and a "/" must follow it.
    if (size_t at = out.find('@'); at != std::string::npos) out.replace(at, 2, dir_.Path(""));
    return out;
  }
  TempDir dir_;
};

// What counts is where a path ends up, not how it is written. "new/../../x" is outside although
// new does not exist: one ".." returns to data, the next leaves it. "LINKDIR/X.TXT" looks inside
// but leads to outside/X.TXT.
TEST_F(InsideTest, PathsResolveLinksAndDotDotBeforeTheyCount) {
  struct Case {
    const char* path;
    bool inside;
  } cases[] = {
      {"PRINTER.TXT", true},
      {".", true},
      {"sub", true},
      {"sub/../X.TXT", true},
      {"new/deeper/X.TXT", true},
      {"@/data/sub", true},
      {"..", false},
      {"../outside", false},
      {"sub/../../outside", false},
      {"new/../../x", false},
      {"@/outside", false},
      {"@/data/../outside", false},
      {"LINKDIR", false},
      {"LINKDIR/X.TXT", false},
      {"LINK.TXT", false},
      {"/", false},
  };
  for (const Case& c : cases) {
    std::string resolved;
    EXPECT_EQ(LiesInside(dir_.Path("data"), *Expand(c.path), &resolved), c.inside)
        << c.path << " -> " << resolved;
  }
}

TEST_F(InsideTest, PrinterSettingChoosesTheTarget) {
  struct Case {
    const char* what;
    const char* env;
    const char* conf;
    const char* lands_in;  // nullptr: refused
  } cases[] = {
      {"default spool", nullptr, nullptr, "data/PRINTER.TXT"},
      {"empty setting", "", nullptr, "data/PRINTER.TXT"},
      {"file from the conf", nullptr, "LPT1.TXT", "data/LPT1.TXT"},
      {"conf file in a subfolder", nullptr, "sub/../sub/LPT.TXT", "data/sub/LPT.TXT"},
      {"absolute conf file inside", nullptr, "@/data/ABS.TXT", "data/ABS.TXT"},
      {"absolute file from the environment", "@/outside/env.prn", nullptr, "outside/env.prn"},
      {"environment before conf", "ENV.TXT", "CONF.TXT", "data/ENV.TXT"},
      {"command from the environment", "|cat > @/piped", nullptr, "piped"},
      {"conf command under an env file", "ENV.TXT", "|cat > @/piped", "data/ENV.TXT"},
      {"command from the conf", nullptr, "|cat > @/piped", nullptr},
      {"absolute conf file outside", nullptr, "@/outside/profile", nullptr},
      {"conf file climbing out", nullptr, "../outside/profile", nullptr},
      {"conf file through a linked folder", nullptr, "LINKDIR/profile", nullptr},
      {"conf file that is a link out", nullptr, "LINK.TXT", nullptr},
  };
  for (const Case& c : cases) {
    fs::remove(dir_.Path("outside/profile"));
    fs::remove(dir_.Path("piped"));
    std::optional<std::string> env = Expand(c.env);
    // With nullptr this also hides a CHECKBOOK_PRINTER set in the environment the tests run in.
    ScopedEnv scoped("CHECKBOOK_PRINTER", env ? env->c_str() : nullptr);
    std::map<std::string, std::string> conf;
    if (c.conf) conf["CHECKBOOK_PRINTER"] = *Expand(c.conf);
    PosixSettings settings(conf);
    std::unique_ptr<PosixPrinter> printer = MakePrinter(settings, dir_.Path("data"));
    // MakePrinter returns a printer even for a refused setting; the refusal shows only when a job
    // begins.
    Status begin = printer->BeginJob();
    if (!c.lands_in) {
      EXPECT_TRUE(begin.IsInvalidArgument()) << c.what;
      EXPECT_NE(begin.message().find("checkbook.conf"), std::string::npos) << begin.message();
      EXPECT_NE(begin.message().find("is not used"), std::string::npos) << begin.message();
      // The message alone is not enough: the refused command must not have run, nor the refused
      // file have been created.
      EXPECT_FALSE(fs::exists(dir_.Path("piped"))) << c.what;
      EXPECT_FALSE(fs::exists(dir_.Path("outside/profile"))) << c.what;
      continue;
    }
    ASSERT_TRUE(begin.ok()) << c.what << ": " << begin.ToString();
    ASSERT_TRUE(printer->Write("page\x8C").ok()) << c.what;
    ASSERT_TRUE(printer->EndJob().ok()) << c.what;
    // Read only after EndJob, as the printer writes through a buffer. The byte 0x8C, 140, is the
    // page eject and must arrive unchanged.
    EXPECT_EQ(dir_.Read(c.lands_in), "page\x8C") << c.what;
    // The spool file is appended to, and the first two cases share PRINTER.TXT; left in place, it
    // would hold the page twice in the second.
    fs::remove(dir_.Path(c.lands_in));
  }
}

// The default PRINTER.TXT is the book's too: a link from it out of the book
// is not followed.
TEST_F(InsideTest, DefaultPrinterFileThatLinksOutIsRefused) {
  fs::create_symlink(dir_.Path("outside/profile"), dir_.Path("data/PRINTER.TXT"));
  ScopedEnv scoped("CHECKBOOK_PRINTER", nullptr);
  PosixSettings settings({});
  std::unique_ptr<PosixPrinter> printer = MakePrinter(settings, dir_.Path("data"));
  Status begin = printer->BeginJob();
  EXPECT_TRUE(begin.IsInvalidArgument()) << begin.ToString();
  EXPECT_NE(begin.message().find("The printer file PRINTER.TXT is not used"), std::string::npos)
      << begin.message();
  EXPECT_FALSE(fs::exists(dir_.Path("outside/profile")));
}

TEST_F(InsideTest, DriveSettingsFromTheConfStayInTheBook) {
  struct Case {
    const char* what;
    bool from_env;
    const char* value;
    const char* dir;  // under @; nullptr: refused
  } cases[] = {
      {"relative folder", false, "sub", "data/sub"},
      {"the data folder itself", false, ".", "data"},
      {"absolute folder inside", false, "@/data/sub", "data/sub"},
      {"absolute folder outside", false, "@/outside", nullptr},
      {"climbing out", false, "../outside", nullptr},
      {"climbing out through a folder", false, "sub/../../outside", nullptr},
      {"a linked folder", false, "LINKDIR", nullptr},
      {"the environment may point anywhere", true, "@/outside", "outside"},
  };
  for (const Case& c : cases) {
    std::string value = *Expand(c.value);
    ScopedEnv scoped("CHECKBOOK_DRIVE_B", c.from_env ? value.c_str() : nullptr);
    std::map<std::string, std::string> conf;
    if (!c.from_env) conf["CHECKBOOK_DRIVE_B"] = value;
    PosixSettings settings(conf);
    // Building the map reports nothing; a refused drive fails at its first use.
    PosixFiles files(MakeDriveMap(settings, dir_.Path("data")));
    std::unique_ptr<RecordFile> file;
    Status s = files.Open("B:CHOME.TXT", 85, Files::OpenMode::kCreate, &file);
    if (c.dir) {
      ASSERT_TRUE(s.ok()) << c.what << ": " << s.ToString();
      // Closes the file before it is looked for and removed.
      file.reset();
      EXPECT_TRUE(fs::exists(dir_.Path(std::string(c.dir) + "/CHOME.TXT"))) << c.what;
      fs::remove(dir_.Path(std::string(c.dir) + "/CHOME.TXT"));
      continue;
    }
    EXPECT_TRUE(s.IsInvalidArgument()) << c.what;
    EXPECT_NE(s.message().find("CHECKBOOK_DRIVE_B"), std::string::npos) << s.message();
    EXPECT_NE(s.message().find("checkbook.conf"), std::string::npos) << s.message();
    bool exists = true;
    // Exists must return an error, not answer "no", so that a caller cannot take a refused drive
    // for an empty one.
    EXPECT_FALSE(files.Exists("B:CHOME.TXT", &exists).ok()) << c.what;
    EXPECT_FALSE(files.Delete("B:CHOME.TXT").ok()) << c.what;
    EXPECT_TRUE(files.Exists("A:CHOME.TXT", &exists).ok()) << "other drives are unaffected";
    // The attempted create must not have left a file behind in the folder outside.
    EXPECT_TRUE(fs::is_empty(dir_.Path("outside"))) << c.what;
  }
}

}  // namespace
}  // namespace checkbook
