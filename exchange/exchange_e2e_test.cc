// The data tool as a user runs it: the real `checkbook` binary on a demo book
// in a temporary folder, its standard output and error apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/files_testing.h"

namespace checkbook::exchange {
namespace {

struct Result {
  int status = -1;
  std::string out, err;
};

// `env`: more settings, "NAME=VALUE ...".
Result Checkbook(const std::string& dir, const std::string& args, const std::string& env = "") {
  const std::string err_file = dir + "/stderr.txt";
  const std::string command =
      "cd '" + dir + "' && CHECKBOOK_DATA='" + dir + "' CHECKBOOK_DATE=122226 " + env + " " +
      CHECKBOOK_BIN_DIR "/checkbook " + args + " 2>'" + err_file + "' </dev/null";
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

}  // namespace
}  // namespace checkbook::exchange
