// The real checkbook binary as a new user meets it: started in an empty
// folder, in a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "book/store_testing.h"
#include "checkbook/command_line.h"
#include "foundation/files_testing.h"
#include "foundation/pty_testing.h"
#include "foundation/screen_grid.h"

namespace checkbook {
namespace {

namespace fs = std::filesystem;

// Each test has a folder of its own for the book and drives the built program from outside, so it
// checks what a shell sees: bytes, exit status and files.
class CheckbookBinaryTest : public testing::Test {
 protected:
  TempDir temp_;
  // Members are initialized in the order declared, so temp_ must stay above dir_, which reads its
  // path.
  const std::string dir_ = temp_.path();
  const std::string bin_ = CHECKBOOK_BIN_DIR;
};

// No CHECKBOOK_CHARSET and a C locale: the boxes come in UTF-8 all the same.
TEST_F(CheckbookBinaryTest, EmptyFolderGetsABookAndTheMenu) {
  PtySession pty(bin_ + "/checkbook", dir_, {"LC_ALL=C", "CHECKBOOK_DATE=122226"});
  ASSERT_TRUE(pty.WaitFor("Create a new book here (Y/N)? "));
  pty.Type("y\r");
  ASSERT_TRUE(pty.WaitFor("ENTER YOUR CHOICE:"));
  // Two box characters, three bytes each in UTF-8. In cp437 each would be a single byte, so this
  // sequence tells the two charsets apart.
  EXPECT_NE(pty.output().find("\xE2\x95\x94\xE2\x95\x90"), std::string::npos) << "box in UTF-8";
  EXPECT_TRUE(fs::exists(dir_ + "/HELP.DAT"));
  pty.Type("e");
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The menu took the "e" without Enter, so line input was off while it ran. Once the program has
  // ended, the shell needs echo and line input back on.
  EXPECT_TRUE(pty.Modes().c_lflag & ECHO);
  EXPECT_TRUE(pty.Modes().c_lflag & ICANON);
}

TEST_F(CheckbookBinaryTest, MenuStartsAProgramInItsPlace) {
  ASSERT_EQ(std::system((bin_ + "/checkbook new " + dir_ + " > /dev/null").c_str()), 0);
  PtySession pty(bin_ + "/checkbook", dir_, {"CHECKBOOK_CHARSET=cp437"});
  ASSERT_TRUE(pty.WaitFor("ENTER YOUR CHOICE:"));
  pty.Type("4");  // ALLOCATE, which has no current account to work on
  ASSERT_TRUE(pty.WaitFor("There is no CURRENT account."));
  // The menu starts ALLOCATE by exec, in the same process, so the status collected here is
  // ALLOCATE's own 1; the menu's Run returns 0 after a successful start.
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The grid replays the whole session and keeps what is left on the screen, so the single line
  // also shows that nothing of the menu remains.
  ScreenGrid grid;
  grid.Feed(pty.output());
  EXPECT_EQ(grid.Text(), "There is no CURRENT account. You must run KELBRIN to set one up.\n");
}

// Started directly and ended at once by its empty input, REBUILD still
// finds today's date in HELP.DAT.
TEST_F(CheckbookBinaryTest, ProgramStartedDirectlyFindsTodaysDate) {
  // The book is made with another date, so 031526 can only come from the rebuild run.
  ASSERT_EQ(
      std::system(
          ("CHECKBOOK_DATE=010101 " + bin_ + "/checkbook new " + dir_ + " > /dev/null").c_str()),
      0);
  std::string cmd = "cd " + dir_ + " && CHECKBOOK_DATE=031526 " + bin_ +
                    "/checkbook rebuild < /dev/null > out.txt 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir_ + "/out.txt");
  // Records are 64 bytes and counted from 1, so record 6 starts at 5 * 64 = 320; the date is six
  // characters from byte 52 of it, file bytes 372 to 377.
  EXPECT_EQ(ReadFile(dir_ + "/HELP.DAT").substr(5 * 64 + 52, 6), "031526");
}

TEST_F(CheckbookBinaryTest, NewRefusesWhereABookExists) {
  // This folder does not exist yet: the first run has to make it along with the book, and the very
  // same command is then repeated to meet the refusal.
  std::string sub = dir_ + "/books";
  std::string cmd = bin_ + "/checkbook new " + sub + " > " + dir_ + "/out.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_TRUE(fs::exists(sub + "/HELP.DAT"));
  auto size = fs::file_size(sub + "/HELP.DAT");
  int status = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(fs::file_size(sub + "/HELP.DAT"), size);
}

// The terminal turns each line feed into a carriage return and a line feed.
std::string Lines(std::string s) {
  // Only the carriage return is erased and the search starts again from the front, so "\r\r\n"
  // also ends as "\n", while a carriage return with no line feed after it stays.
  for (size_t at; (at = s.find("\r\n")) != std::string::npos;) s.erase(at, 1);
  return s;
}

// Usage, version and help in a terminal: printed on standard output (errors
// on standard error), nothing started, no book made, the terminal untouched.
TEST_F(CheckbookBinaryTest, CommandLineAnswersWithoutStartingAnything) {
  using checks::Usage;
  const std::string version = "checkbook " CHECKBOOK_VERSION "\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;  // `out` may be the start of what is printed
  } cases[] = {
      {{"--help"}, 0, Usage(), ""},
      {{"-h"}, 0, Usage(), ""},
      {{"help"}, 0, Usage(), ""},
      {{"--version"}, 0, version, ""},
      {{"x"}, 2, "", "checkbook: unknown command 'x'\n" + Usage()},
      {{"split", "now"}, 2, "", "checkbook: unexpected argument 'now'\n" + Usage()},
      {{"new", "--help"}, 0, "usage: checkbook new [DIR]\n", ""},
      {{"demo", "-h"}, 0, "usage: checkbook demo [DIR]\n", ""},
      {{"kelbrin", "--help"}, 0, "usage: checkbook kelbrin\n\nKELBRIN", ""},
      {{"allocate", "--help"}, 0, "usage: checkbook allocate\n\nALLOCATE", ""},
      {{"rebuild", "-h"}, 0, "usage: checkbook rebuild\n\nREBUILD", ""},
      {{"reports", "--help"}, 0, "usage: checkbook reports\n\nREPORTS", ""},
      {{"help", "split"}, 0, "usage: checkbook split\n\nSPLIT", ""},
      {{"report", "4", "--help"}, 0, "usage: checkbook report ...\n\nWrites report N", ""},
      {{"years", "-h"}, 0, "usage: checkbook years ...\n\nLists the years", ""},
  };
  // Standard error goes to a file in another folder, because dir_ has to be empty at the end of
  // each case.
  TempDir elsewhere;
  const std::string err_file = elsewhere.path() + "/stderr.txt";
  for (const Case& c : cases) {
    PtyOptions o;
    o.exe = bin_ + "/checkbook";
    o.dir = dir_;
    o.args = c.args;
    o.stderr_file = err_file;
    PtySession pty(o);
    int status = pty.Wait();
    std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    ASSERT_TRUE(WIFEXITED(status)) << what;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << what;
    std::string out = Lines(pty.output());
    // Compares only as much as the case gives. An empty `out` would match anything, so the next
    // check compares the whole output where nothing, the usage or the version is expected.
    EXPECT_EQ(out.substr(0, c.out.size()), c.out) << what;
    if (c.out.empty() || c.out == Usage() || c.out == version) {
      EXPECT_EQ(out, c.out) << what << ": all of it";
    }
    EXPECT_EQ(ReadFile(err_file), c.err) << what;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << what << ": a screen was drawn";
    EXPECT_TRUE(pty.Modes().c_lflag & ICANON) << what;
    EXPECT_TRUE(fs::is_empty(dir_)) << what << ": something was made";
  }
}

// A report and the years from the shell: the text on standard output, the
// exit status a script can trust.
TEST_F(CheckbookBinaryTest, AReportAndTheYearsFromTheShell) {
  ASSERT_EQ(std::system((bin_ + "/checkbook demo " + dir_ + " > /dev/null").c_str()), 0);
  struct Case {
    std::string args;
    int status;
    std::string out;  // the start of what is printed
  } cases[] = {
      {"report 1", 0, "SALARY                        $34800.00\n"},
      {"report 4 --year 2026", 0, "INCOME ITEMS FOR 2026\n"},
      {"report 2 --ledger 9999", 1, ""},
      {"report 1 --payee X", 2, ""},
      {"years", 0, "YEAR     ARCHIVED  REGISTER"},
  };
  for (const Case& c : cases) {
    // After the cd both redirects land beside the book, and `>` empties the files first, so each
    // case reads only its own output.
    const std::string command =
        "cd " + dir_ + " && " + bin_ + "/checkbook " + c.args + " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args << ": " << ReadFile(dir_ + "/err.txt");
    // An empty `out` compares nothing here, so the two refused reports are judged by their status:
    // 1 for ledger 9999, 2 for --payee on report 1.
    EXPECT_EQ(ReadFile(dir_ + "/out.txt").substr(0, c.out.size()), c.out) << c.args;
  }
}

TEST_F(CheckbookBinaryTest, NewAndDemoInATerminal) {
  for (const char* word : {"new", "demo"}) {
    // Each word gets its own folder; in a shared one, demo would meet the book that new made and
    // be refused.
    std::string book = dir_ + "/" + word;
    PtyOptions o;
    o.exe = bin_ + "/checkbook";
    o.dir = dir_;
    o.args = {word, book};
    PtySession made(o);
    int status = made.Wait(30);
    ASSERT_TRUE(WIFEXITED(status)) << word;
    EXPECT_EQ(WEXITSTATUS(status), 0) << word;
    ScreenGrid grid;
    grid.Feed(made.output());
    EXPECT_EQ(grid.Text(), "A new book was created in " + book + ".\n") << word;
    EXPECT_TRUE(fs::exists(book + "/HELP.DAT")) << word;
  }
  EXPECT_TRUE(fs::exists(dir_ + "/demo/CHOME.TXT"));
}

TEST_F(CheckbookBinaryTest, ProgramByNameStartsAndReturnsToTheMenu) {
  ASSERT_EQ(std::system((bin_ + "/checkbook demo " + dir_ + " > /dev/null").c_str()), 0);
  PtyOptions o;
  o.exe = bin_ + "/checkbook";
  o.dir = dir_;
  o.args = {"rebuild"};
  o.env = {"CHECKBOOK_CHARSET=cp437"};
  PtySession pty(o);
  ASSERT_TRUE(pty.WaitFor("6. RESET END-OF-FILE POINTERS"));
  pty.Type("E");
  // REBUILD runs inside the checkbook process here, yet leaving it has to bring up the main menu,
  // as when the menu started it. The second E then ends the session.
  ASSERT_TRUE(pty.WaitFor("=> MAIN MENU <="));
  pty.Type("E");
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The account travels with the program started: REGISTER on WORK, then
// the main menu on the current account, HOME, which HELP.DAT still names.
TEST_F(CheckbookBinaryTest, ProgramStartedOnAnotherAccount) {
  FakePlatform fake;
  WriteThreeAccountBook(fake.platform);
  for (const std::string& path : fake.files.Paths()) {
    // The part from the last slash on is kept, slash included: /data/HELP.DAT becomes dir_ +
    // "/HELP.DAT". A path without a slash would make substr throw.
    std::FILE* f = std::fopen((dir_ + path.substr(path.rfind('/'))).c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    const std::string bytes = fake.files.Contents(path);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    ASSERT_EQ(std::fclose(f), 0);
  }
  const std::string help = ReadFile(dir_ + "/HELP.DAT");
  PtyOptions o;
  o.exe = bin_ + "/checkbook";
  o.dir = dir_;
  o.args = {"register", "--account", "work"};
  // With kBookToday as the date, stamping leaves record 6 as it was. The comparison of HELP.DAT at
  // the end then shows whether --account changed the book's current account.
  o.env = {"CHECKBOOK_CHARSET=cp437", std::string("CHECKBOOK_DATE=") + kBookToday};
  PtySession pty(o);
  ASSERT_TRUE(pty.WaitFor("ACCOUNT WORK"));
  pty.Type("E");
  ASSERT_TRUE(pty.WaitFor("Account: HOME"));
  pty.Type("E");
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(dir_ + "/HELP.DAT"), help);
}

}  // namespace
}  // namespace checkbook
