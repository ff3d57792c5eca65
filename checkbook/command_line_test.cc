/*
 * Runs ParseCommandLine over tables of command lines and compares the Command it returns, with no
 * book, files or terminal involved. One table covers the lines that start something, another those
 * answered with text, and two tests between them check that entry and data commands pass their
 * words on untouched. The last test takes the usage and the help of each listed command and checks
 * their layout. Expected complaints are built from Usage() itself, so rewording the usage does not
 * break them.
 */
#include "checkbook/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace checkbook::checks {
namespace {

using Kind = Command::Kind;

// Quotes each word, so a failure message shows where a word with a blank in it, such as 'A -B',
// begins and ends.
std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += "'" + a + "' ";
  return s;
}

// Compares the kind, the program and the directory only; the words passed on are checked in the
// two tests that follow. Fields a kind does not use must stay empty, which catches a program set
// for an entry or data command.
TEST(CommandLineTest, WhatTheWordsAskFor) {
  struct Case {
    std::vector<std::string> args;
    Kind kind;
    std::string program, dir;
  } cases[] = {
      {{}, Kind::kMenu, "", ""},
      {{"new"}, Kind::kNew, "", ""},
      {{"new", "books/a"}, Kind::kNew, "", "books/a"},
      {{"demo"}, Kind::kDemo, "", ""},
      {{"demo", "d"}, Kind::kDemo, "", "d"},
      {{"kelbrin"}, Kind::kStart, "KELBRIN", ""},
      {{"allocate"}, Kind::kStart, "ALLOCATE", ""},
      {{"rebuild"}, Kind::kStart, "REBUILD", ""},
      {{"reports"}, Kind::kStart, "REPORTS", ""},
      {{"split"}, Kind::kStart, "SPLIT", ""},
      {{"register"}, Kind::kStart, "REGISTER", ""},
      {{"add", "C", "--payee", "X"}, Kind::kEntry, "", ""},
      {{"change", "12", "--payee", "X"}, Kind::kEntry, "", ""},
      {{"void", "12"}, Kind::kEntry, "", ""},
      {{"delete", "12"}, Kind::kEntry, "", ""},
      {{"reconcile"}, Kind::kReconcile, "", ""},
      {{"import", "checks", "a.csv"}, Kind::kData, "", ""},
      {{"export", "journal"}, Kind::kData, "", ""},
      {{"show"}, Kind::kData, "", ""},
      {{"verify", "extra"}, Kind::kData, "", ""},  // the data tool judges its words
  };
  for (const Case& c : cases) {
    Command got = ParseCommandLine(c.args);
    EXPECT_EQ(got.kind, c.kind) << Joined(c.args);
    EXPECT_EQ(got.program, c.program) << Joined(c.args);
    EXPECT_EQ(got.dir, c.dir) << Joined(c.args);
  }
}

// "--colour" is no option known here and "--help" comes last, yet neither is acted on: an entry
// command gives help only when --help or -h is its single word. The command word stays at the
// front of `words`.
TEST(CommandLineTest, AddKeepsItsWordsForRegistersRules) {
  Command got = ParseCommandLine({"add", "C", "--payee", "A -B", "--colour", "--help"});
  EXPECT_EQ(got.kind, Kind::kEntry);
  EXPECT_EQ(got.words,
            (std::vector<std::string>{"add", "C", "--payee", "A -B", "--colour", "--help"}));
  // Four words, so "--help" is the payee here and not a call for help.
  got = ParseCommandLine({"change", "12", "--payee", "--help"});
  EXPECT_EQ(got.kind, Kind::kEntry);
  EXPECT_EQ(got.words, (std::vector<std::string>{"change", "12", "--payee", "--help"}));
}

// "--ledger" would be an unknown option for a command such as `new`; for the data tool it goes
// through, in its place and with its value.
TEST(CommandLineTest, TheDataToolGetsItsWordsWhole) {
  Command got = ParseCommandLine({"import", "ofx", "bank.ofx", "--ledger", "7000"});
  EXPECT_EQ(got.kind, Kind::kData);
  EXPECT_EQ(got.words, (std::vector<std::string>{"import", "ofx", "bank.ofx", "--ledger", "7000"}));
}

TEST(CommandLineTest, TextAnswers) {
  // Taken once and used both as an expected answer and as the tail of each complaint, since Misuse
  // puts the usage after its own line.
  const std::string usage = Usage();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string starts;  // the text begins with it
  } cases[] = {
      {{"--help"}, 0, usage},
      {{"-h"}, 0, usage},
      {{"help"}, 0, usage},
      {{"--version"}, 0, "checkbook " CHECKBOOK_VERSION "\n"},
      {{"kelbrin", "--help"}, 0, "usage: checkbook kelbrin\n\nKELBRIN"},
      {{"reports", "-h"}, 0, "usage: checkbook reports\n\nREPORTS"},
      {{"help", "split"}, 0, "usage: checkbook split\n\nSPLIT"},
      {{"register", "--help"}, 0, "usage: checkbook register\n\nREGISTER"},
      {{"add", "--help"}, 0, "usage: checkbook add KIND ...\n\nAdds one entry"},
      {{"change", "--help"}, 0, "usage: checkbook change ...\n\nChanges the fields"},
      {{"void", "-h"}, 0, "usage: checkbook void REC\n\nVoids entry REC"},
      {{"help", "delete"}, 0, "usage: checkbook delete REC\n\nDeletes entry REC"},
      {{"reconcile", "--help"}, 0, "usage: checkbook reconcile\n\nREGISTER's reconcile mode"},
      {{"reconcile", "now"}, 2, "checkbook: unexpected argument 'now'\n" + usage},
      {{"import", "ofx", "x.ofx", "--help"}, 0, "usage: checkbook import ...\n\nImports"},
      {{"export", "--help"}, 0, "usage: checkbook export TABLE\n\nWrites"},
      {{"show", "-h"}, 0, "usage: checkbook show\n\nShows HELP.DAT"},
      {{"verify", "--help"}, 0, "usage: checkbook verify\n\nChecks"},
      {{"new", "somewhere", "--help"}, 0, "usage: checkbook new [DIR]\n"},
      {{"x"}, 2, "checkbook: unknown command 'x'\n" + usage},
      {{"CHECKS"}, 2, "checkbook: unknown command 'CHECKS'\n" + usage},
      {{"--verbose"}, 2, "checkbook: unknown command '--verbose'\n" + usage},
      {{"help", "x"}, 2, "checkbook: unknown command 'x'\n" + usage},
      {{"help", "split", "now"}, 2, "checkbook: unexpected argument 'now'\n" + usage},
      {{"split", "now"}, 2, "checkbook: unexpected argument 'now'\n" + usage},
      {{"new", "a", "b"}, 2, "checkbook: unexpected argument 'b'\n" + usage},
      {{"new", "-f"}, 2, "checkbook: unknown option '-f'\n" + usage},
      {{"--version", "x"}, 2, "checkbook: unexpected argument 'x'\n" + usage},
  };
  for (const Case& c : cases) {
    Command got = ParseCommandLine(c.args);
    // Stops the test at the first line not answered with text, as the checks below would mean
    // nothing for another kind.
    ASSERT_EQ(got.kind, Kind::kText) << Joined(c.args);
    EXPECT_EQ(got.exit_status, c.status) << Joined(c.args);
    EXPECT_EQ(got.to_stderr, c.status != 0) << Joined(c.args);
    // Only the beginning is compared, so the help texts can change further on without touching
    // this table.
    EXPECT_EQ(got.text.substr(0, c.starts.size()), c.starts) << Joined(c.args);
    // Equal length on top of an equal beginning makes it a match of the whole text: a complaint is
    // its one line and the usage, nothing more.
    if (c.status != 0) {
      EXPECT_EQ(got.text.size(), c.starts.size()) << Joined(c.args);
    }
  }
}

// Each command is in the usage and has a help of its own; each program's
// help says how to leave it; every line fits the 80 columns of a terminal.
TEST(CommandLineTest, UsageAndHelpCoverEveryCommand) {
  // A null `program` marks a command that starts none, whose help need not name a program or list
  // keys.
  struct Case {
    const char* word;
    const char* program;
  } cases[] = {{"new", nullptr},         {"demo", nullptr},        {"kelbrin", "KELBRIN"},
               {"allocate", "ALLOCATE"}, {"rebuild", "REBUILD"},   {"reports", "REPORTS"},
               {"split", "SPLIT"},       {"register", "REGISTER"}, {"add", nullptr},
               {"change", nullptr},      {"void", nullptr},        {"delete", nullptr},
               {"import", nullptr},      {"export", nullptr},      {"show", nullptr},
               {"verify", nullptr},      {"undo", nullptr}};
  // The usage goes in with the helps, so the width check at the end covers it too.
  std::vector<std::string> texts = {Usage()};
  for (const Case& c : cases) {
    EXPECT_NE(Usage().find(std::string("checkbook ") + c.word), std::string::npos) << c.word;
    std::string help = ParseCommandLine({c.word, "--help"}).text;
    if (c.program) {
      // The blank line before it comes from HelpFor, which puts one after its "usage:" line, so
      // this wants the help proper to open with the program's name.
      EXPECT_NE(help.find(std::string("\n\n") + c.program), std::string::npos) << help;
      EXPECT_NE(help.find("\nKeys: "), std::string::npos) << help;
    }
    texts.push_back(help);
  }
  for (const std::string& text : texts) {
    std::istringstream lines(text);
    // getline drops the newline, so the limit of 80 counts the visible characters alone.
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), 80u) << line;
    }
  }
}

}  // namespace
}  // namespace checkbook::checks
