// The real binaries: REGISTER in a pseudo-terminal as a user meets it, and
// `checkbook add` killed at random instants.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "foundation/files_posix.h"
#include "foundation/files_testing.h"
#include "foundation/key_sequence.h"
#include "foundation/pty_testing.h"
#include "foundation/text.h"
#include "register/entry_rules.h"
#include "register/register_testing.h"

namespace checkbook::check_register {
namespace {

class RegisterBinaryTest : public testing::Test {
 protected:
  RegisterBinaryTest() : files_(DriveMap(temp_.path())) {
    fake_.clock.set_today(kBookToday);
    disk_ = std::make_unique<Platform>(fake_.WithFiles(files_));
    WriteTestBook(*disk_);
  }
  std::string Check() const { return ReadFile(temp_.path() + "/CHOME.TXT"); }
  CheckEntry Entry(const std::string& file, int record) const {
    return CheckEntry(
        file.substr(static_cast<size_t>(record - 1) * kCheckRecordLength, kCheckRecordLength));
  }

  TempDir temp_;
  PosixFiles files_;
  FakePlatform fake_;
  std::unique_ptr<Platform> disk_;
  const std::string bin_ = CHECKBOOK_BIN_DIR;
};

TEST_F(RegisterBinaryTest, ArrowKeysAnEntryAndBackToTheMenuInATerminal) {
  PtySession pty(bin_ + "/register", temp_.path(),
                 {"CHECKBOOK_CHARSET=cp437", std::string("CHECKBOOK_DATE=") + kBookToday});
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(pty.WaitFor("RECORD 19 OF 19"));
  pty.Type(KeySequence(NavKey::kUp) + KeySequence(NavKey::kUp));
  ASSERT_TRUE(pty.WaitFor("RECORD 17 OF 19")) << pty.output();
  pty.Type(KeySequence(NavKey::kPageUp));
  ASSERT_TRUE(pty.WaitFor("RECORD 3 OF 19")) << pty.output();
  pty.Type("C");
  ASSERT_TRUE(pty.WaitFor("NEW CHECK, RECORD 20"));
  pty.Type("\r\rCOR");
  ASSERT_TRUE(pty.WaitFor("ENTER TAKES CORNER MARKET"));
  pty.Type("\r\r\r\r\r");
  ASSERT_TRUE(pty.WaitFor("RECORD 20 SAVED: CHECK CORNER MARKET $58.20.")) << pty.output();
  pty.Type("E");
  ASSERT_TRUE(pty.WaitFor("=> MAIN MENU <=")) << "CHECKS started in its place";
  pty.Type("e");
  int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << pty.output();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(pty.Modes().c_lflag & ECHO);
  EXPECT_TRUE(pty.Modes().c_lflag & ICANON);

  CheckEntry e = Entry(Check(), 20);
  EXPECT_EQ(e.payee(), Field("CORNER MARKET", 20));
  EXPECT_EQ(e.check_number(), "  111");
  EXPECT_EQ(e.chain_link(), 17);
}

// Starts `checkbook add` with these words in the book's folder, its output
// into `out`.
pid_t StartAdd(const std::string& bin, const std::string& dir,
               const std::vector<std::string>& words, const std::string& out) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(dir.c_str()) != 0) _exit(126);
  int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) _exit(126);
  dup2(fd, 1);
  dup2(fd, 2);
  int null = open("/dev/null", O_RDONLY);
  dup2(null, 0);
  setenv("CHECKBOOK_DATE", kBookToday, 1);
  unsetenv("CHECKBOOK_DATA");
  std::vector<std::string> args = {bin, "add"};
  args.insert(args.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(bin.c_str(), argv.data());
  _exit(127);
}

TEST_F(RegisterBinaryTest, AKilledAddLosesNoEarlierEntryAndNeverTearsTheRegister) {
  // A register of a few thousand entries, so that an add takes a while.
  {
    StoreFor store(files_);
    std::vector<CheckEntry> many;
    for (int i = 0; i < 3000; ++i) many.push_back(Entry(Check(), 3 + i % 18));
    int first = 0;
    ASSERT_TRUE(store->AddEntries(many, &first).ok());
  }
  const std::string start = Check();
  const int start_records = 3019;
  ASSERT_EQ(start.size() / kCheckRecordLength, static_cast<size_t>(start_records));

  std::mt19937 rng(20260704);
  std::map<int, std::string> saved;  // record -> payee, of every add that said it was saved
  const std::string out = temp_.path() + "/out.txt";
  // The instants span a whole add, as long as it takes on this machine: the
  // first runs to its end and is timed.
  int64_t span_us = 0;
  for (int n = 0; n < 40; ++n) {
    const std::string payee = "KILL " + std::to_string(n);
    auto began = std::chrono::steady_clock::now();
    pid_t pid = StartAdd(
        bin_ + "/checkbook", temp_.path(),
        {"C", "--payee", payee, "--amount", std::to_string(n + 1) + ".25", "--ledger", "2000"},
        out);
    ASSERT_GT(pid, 0);
    if (n > 0) {
      std::this_thread::sleep_for(
          std::chrono::microseconds(rng() % static_cast<uint64_t>(span_us * 5 / 4 + 1)));
      kill(pid, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (n == 0) {
      span_us = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - began)
                    .count();
    }
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0) << ReadFile(out);
      saved[std::stoi(ReadFile(out))] = payee;
    }
  }
  // Every add that said it was saved is there, and so is every entry before.
  const std::string check = Check();
  ASSERT_EQ(check.size() % kCheckRecordLength, 0u) << "no record cut short";
  std::string help = ReadFile(temp_.path() + "/HELP.DAT");
  const int eof = EofRecord(HelpRecordOf(help, kCheckEofRecord)).eof_pointer();
  ASSERT_GE(eof, start_records);
  ASSERT_LE(static_cast<size_t>(eof) * kCheckRecordLength, check.size());
  for (int r = 1; r <= start_records; ++r) {
    std::string was = Entry(start, r).bytes(), is = Entry(check, r).bytes();
    if (r == 1) continue;  // the balances
    // All but the chain link, which the rebuild sets.
    was.replace(CheckEntry::kChainOffset, 2, "..");
    is.replace(CheckEntry::kChainOffset, 2, "..");
    ASSERT_EQ(is, was) << "record " << r;
  }
  for (const auto& [record, payee] : saved) {
    ASSERT_LE(record, eof);
    EXPECT_EQ(Entry(check, record).payee(), Field(payee, 20)) << record;
  }
  // Each record after the first ones is one of the adds, whole.
  for (int r = start_records + 1; r <= eof; ++r) {
    CheckEntry e = Entry(check, r);
    EXPECT_EQ(e.kind(), "C ") << r;
    EXPECT_EQ(e.payee().rfind("KILL ", 0), 0u) << r;
  }
  EXPECT_LT(saved.size(), 40u) << "some adds must have been killed";
  // An add after the kills finds the book as it should.
  pid_t pid = StartAdd(bin_ + "/checkbook", temp_.path(),
                       {"D", "--payee", "AFTER", "--amount", "1", "--ledger", "1000"}, out);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(out);
  EXPECT_EQ(ReadFile(out), std::to_string(eof + 1) + "\n");
}

}  // namespace
}  // namespace checkbook::check_register
