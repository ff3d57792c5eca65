// The data tool as a user runs it: the real `checkbook` binary on a demo book
// in a temporary folder, its standard output and error apart.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "book/journal.h"
#include "foundation/files_testing.h"
#include "foundation/help_file.h"
#include "foundation/help_image_testing.h"
#include "foundation/help_records.h"
#include "foundation/pty_testing.h"

namespace checkbook::exchange {
namespace {

// The status stays -1 if the program could not be started or did not exit normally.
struct Result {
  int status = -1;
  std::string out, err;
};

namespace fs = std::filesystem;

constexpr char kCheckbook[] = CHECKBOOK_BIN_DIR "/checkbook";

// `env`: more settings, "NAME=VALUE ...".
Result Checkbook(const std::string& dir, const std::string& args, const std::string& env = "",
                 const std::string& exe = kCheckbook) {
  const std::string err_file = dir + "/stderr.txt";
  const std::string command = "cd '" + dir + "' && CHECKBOOK_DATA='" + dir +
                              "' CHECKBOOK_DATE=122226 " + env + " '" + exe + "' " + args + " 2>'" +
                              err_file + "' </dev/null";
  Result r;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = ReadFile(err_file);
  std::remove(err_file.c_str());
  return r;
}

TEST(ExchangeE2eTest, ExportVerifyAndARefusalFromTheShell) {
  TempDir dir;
  ASSERT_EQ(Checkbook(dir.path(), "demo .").status, 0);
  Result verify = Checkbook(dir.path(), "verify");
  EXPECT_EQ(verify.status, 0) << verify.err;
  EXPECT_EQ(verify.out, "NO INCONSISTENCY FOUND.\n");

  Result checks = Checkbook(dir.path(), "export checks");
  EXPECT_EQ(checks.status, 0) << checks.err;
  EXPECT_EQ(checks.out.substr(0, 74),
            "kind,number,date,payee,amount,ledger,description,reconciled,account,part\r\n");
  Result journal = Checkbook(dir.path(), "export journal");
  EXPECT_EQ(journal.status, 0);
  EXPECT_NE(journal.out.find("    Assets:Checking:HOME "), std::string::npos);

  Result refused = Checkbook(dir.path(), "import checks no-such.csv");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "checkbook import: no-such.csv: No such file or directory. NOTHING WAS CHANGED.\n");
  Result usage = Checkbook(dir.path(), "export payees");
  EXPECT_EQ(usage.status, 2);
}

// A full disk under standard output: the export says so and fails, whatever
// part of it went out.
TEST(ExchangeE2eTest, AnExportToAFullDiskFails) {
  TempDir dir;
  ASSERT_EQ(Checkbook(dir.path(), "demo .").status, 0);
  for (const char* table : {"journal", "checks"}) {
    Result full = Checkbook(dir.path(), std::string("export ") + table + " >/dev/full");
    EXPECT_EQ(full.status, 1) << table;
    EXPECT_EQ(full.err,
              "checkbook export: THE OUTPUT IS NOT WHOLE: writing standard output: the disk is "
              "full.\n");
  }
}

// A terminal set to code page 437 gets the book's text in UTF-8 all the same:
// what the commands write is for scripts, as what they read is UTF-8.
TEST(ExchangeE2eTest, TheBooksTextIsUtf8WhateverTheTerminalsCharset) {
  TempDir dir;
  ASSERT_EQ(Checkbook(dir.path(), "demo .").status, 0);
  const std::string cp437 = "CHECKBOOK_CHARSET=cp437";
  Result changed = Checkbook(dir.path(), "change 13 --payee 'CAF\u00c9'", cp437);
  EXPECT_EQ(changed.status, 0) << changed.err;
  EXPECT_EQ(changed.out, "RECORD 13 IS NOW DEPOSIT CAF\u00c9 $1450.00.\n");
  Result voided = Checkbook(dir.path(), "void 13", cp437);
  EXPECT_EQ(voided.out, "RECORD 13, DEPOSIT CAF\u00c9 $1450.00, IS VOID.\n");
  Result refused = Checkbook(dir.path(), "add C --payee X --amount 1 --ledger '\u00c91'", cp437);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "checkbook add: THERE IS NO LEDGER ACCOUNT \u00c91. NOTHING WAS CHANGED.\n");
}

// The demo book with a check format of six lines a check: number, date,
// payee, amount and the amount in words.
void DemoBookWithCheckFormat(const std::string& dir) {
  ASSERT_EQ(Checkbook(dir, "demo .").status, 0);
  HelpImage help(ReadFile(dir + "/HELP.DAT"));
  help.Edit<CheckFormatRecord>(kCheckFormatRecord, [](CheckFormatRecord* f) {
    f->set_check_length(6);
    f->set_item(1, {1, 66, 1});
    f->set_item(2, {2, 66, 2});
    f->set_item(3, {3, 8, 3});
    f->set_item(4, {3, 66, 4});
    f->set_item(8, {4, 3, 0});
  });
  std::ofstream(dir + "/HELP.DAT", std::ios::binary) << help.bytes();
}

// The book's files by name, with their bytes; not the lock's, which names
// each command that takes the lock.
std::map<std::string, std::string> Files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& f : fs::directory_iterator(dir)) {
    const std::string name = f.path().filename().string();
    if (name != kLockFile) files[name] = ReadFile(f.path().string());
  }
  return files;
}

std::string TestData(const std::string& name) {
  return std::string(CHECKBOOK_TESTDATA) + "/" + name;
}

// libcsv, libofx and libharu are loaded by the commands that use them, from
// the build's module folder, as from the installed one.
TEST(ExchangeE2eTest, BankFilesAndAPdfThroughTheirModules) {
  TempDir dir;
  DemoBookWithCheckFormat(dir.path());
  Result printed = Checkbook(dir.path(), "print-checks --unprinted --pdf checks.pdf --confirm");
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_NE(printed.out.find("PRINTED INTO checks.pdf AND RECORDED AS PRINTED"), std::string::npos)
      << printed.out;
  EXPECT_EQ(ReadFile(dir.path() + "/checks.pdf").substr(0, 5), "%PDF-");

  Result rows = Checkbook(dir.path(), "import csv '" + TestData("checking.csv") + "' --dry-run");
  EXPECT_EQ(rows.status, 0) << rows.err;
  EXPECT_NE(rows.out.find("DRY RUN: 5 ENTRIES WOULD BE ADDED"), std::string::npos) << rows.out;

  Result imported =
      Checkbook(dir.path(), "import ofx '" + TestData("bank.ofx") + "' --ledger 1000");
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("6 ENTRIES ADDED"), std::string::npos) << imported.out;
  EXPECT_EQ(Checkbook(dir.path(), "verify").status, 0);
}

// A checkbook without its modules beside it: each command that needs one
// says which and why on one line, and leaves the book and the terminal as
// they were.
TEST(ExchangeE2eTest, WithoutItsModuleACommandSaysSoAndChangesNothing) {
  TempDir dir, bin;
  DemoBookWithCheckFormat(dir.path());
  const std::string exe = bin.path() + "/checkbook";
  std::error_code linked;
  fs::create_hard_link(kCheckbook, exe, linked);
  if (linked) fs::copy_file(kCheckbook, exe);
  const std::map<std::string, std::string> before = Files(dir.path());
  struct Case {
    std::vector<std::string> args;
    std::string err;  // what standard error starts with
    std::string module;
  } cases[] = {
      {{"import", "ofx", TestData("bank.ofx"), "--ledger", "1000"},
       "checkbook import: the module ",
       "/ofx.so cannot be loaded: "},
      {{"import", "csv", TestData("checking.csv")},
       "checkbook import: the module ",
       "/csv.so cannot be loaded: "},
      {{"print-checks", "--unprinted", "--pdf", "checks.pdf", "--confirm"},
       "checkbook print-checks: THE PDF COULD NOT BE MADE: the module ",
       "/pdf.so cannot be loaded: "},
  };
  TempDir elsewhere;
  const std::string err_file = elsewhere.path() + "/stderr.txt";
  for (const Case& c : cases) {
    PtyOptions o;
    o.exe = exe;
    o.dir = dir.path();
    o.args = c.args;
    o.env = {"CHECKBOOK_DATE=122226"};
    o.stderr_file = err_file;
    PtySession pty(o);
    const int status = pty.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << c.args[0];
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.args[0];
    const std::string err = ReadFile(err_file);
    EXPECT_EQ(err.substr(0, c.err.size()), c.err) << err;
    EXPECT_NE(err.find(c.module), std::string::npos) << err;
    EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_TRUE(pty.Modes().c_lflag & ICANON) << c.args[0];
    EXPECT_TRUE(Files(dir.path()) == before) << c.args[0] << ": the book's folder changed";
  }
}

}  // namespace
}  // namespace checkbook::exchange
