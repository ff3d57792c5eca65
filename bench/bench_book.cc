/*
 * Prepares a large account book on disk and measures whole programs run against it. MakeBook fills
 * a TestBook from a fixed random seed and writes it through PosixFiles, so repeated calls with the
 * same arguments give the same data. RunProcess forks, lets Exec set up the child's folder and
 * streams, and collects time and memory when the child ends. The remaining helpers isolate
 * memory-hungry work and summarise results.
 */
#include "bench/bench_book.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

#include "book/book_testing.h"
#include "foundation/files_posix.h"

namespace checkbook::bench {
namespace {

// Every kind of line the income statement has: income, four groups of
// expenses, deductions and the two classes it leaves out, capital items of
// the four depreciation classes and one of none, and other expenses.
std::string ClassCode(int i) {
  static const char* const kClasses[] = {"DP", "C1", "TX", "G1", "G2",
                                         "G3", "G4", "EX", "IN", "C9"};
  // Takes over every index ending in 1 before the table is used, cycling through four codes: 1
  // gives C1, 11 gives C2, 31 gives C4 and 41 gives C1 again.
  if (i % 10 == 1) return "C" + std::to_string(1 + i / 10 % 4);
  return kClasses[i % 10];
}

TestEntry RandomEntry(std::mt19937& rng, int r, bool one_key) {
  // Repeated letters act as weights: 5 of the 12 are C, so about five entries in twelve get that
  // kind.
  static const char kKinds[] = "CCCCCDDWSPPG";
  TestEntry e;
  e.kind = std::string(1, kKinds[rng() % 12]) + " ";
  // Two neighbouring records share a number, since r / 2 drops the remainder: records 2 and 3 both
  // get 101.
  e.number = one_key ? "100" : std::to_string(100 + r / 2);
  char date[8];
  // Days stop at 28 so that the date exists in every month. The random numbers are drawn even when
  // `one_key` discards the date, which keeps the other fields the same in both kinds of book.
  std::snprintf(date, sizeof date, "%02d%02d%02d", 1 + static_cast<int>(rng() % 12),
                1 + static_cast<int>(rng() % 28), 86 + static_cast<int>(rng() % 2));
  e.date = one_key ? "070486" : date;
  e.payee = "PAYEE " + std::to_string(rng() % 500);
  e.amount = static_cast<double>(rng() % 100000) / 100;
  e.ledger = LedgerCode(static_cast<int>(rng() % kLedgers));
  e.description = "DESCRIPTION OF ENTRY " + std::to_string(r);
  e.mark = rng() % 2 ? "  " : "R ";
  e.account = std::to_string(rng() % 1000);
  return e;
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
}

// In the child: the folder, standard input and output, then the program.
[[noreturn]] void Exec(const std::vector<std::string>& argv, const std::string& dir,
                       const std::string& in, const std::string& out) {
  // The folder comes first because the stream paths are relative to it. Failures leave by _exit so
  // that the child does not flush output buffers copied from the parent; 126 means the setup
  // failed and 127 that the program could not be started.
  if (chdir(dir.c_str()) != 0) _exit(126);
  int fd = open(in.empty() ? "/dev/null" : in.c_str(), O_RDONLY);
  if (fd < 0 || dup2(fd, 0) < 0) _exit(126);
  if (!out.empty()) {
    fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // execvp needs a null pointer to find the end of the list.
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

}  // namespace

std::string LedgerCode(int i) {
  char buf[8];
  // The codes rise in steps of 7 and are distinct over the range used: 0 gives 1000, 1 gives 1007
  // and 299 gives 3093.
  std::snprintf(buf, sizeof buf, "%04d", 1000 + i * 7 % 9000);
  return buf;
}

bool MakeBook(const std::string& dir, bool one_key, int records) {
  TestBook book;
  book.current_date = "122287";
  book.slot = 1;
  book.rebuilt = false;
  book.credit = {"1", ".5", ".25", ".1"};
  book.depreciation = {".15", ".2", ".25", ".3"};
  std::mt19937 rng(1);
  // Starts at 2 because record 1 is the header, so `records` includes it.
  for (int r = 2; r <= records; ++r) book.entries.push_back(RandomEntry(rng, r, one_key));
  for (int i = 0; i < kLedgers; ++i) {
    book.accounts.push_back({LedgerCode(i), "ACCOUNT " + std::to_string(i), ClassCode(i)});
  }
  for (int g = 1; g <= 4; ++g) {
    book.groups.push_back({"G" + std::to_string(g), "EXPENSE GROUP " + std::to_string(g)});
  }
  PosixFiles files{DriveMap(dir)};
  Status s = book.Write(files);
  if (!s.ok()) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return false;
  }
  std::ofstream(dir + "/" + kRebuildKeys) << "5";
  return true;
}

std::vector<std::string> BookFiles() {
  return {"HELP.DAT",  "CHOME.TXT", "LHOME.TXT", "LHOME.GRP", "LHOME.NDX",
          "CHOME.NDX", "GHOME.NDX", "PHOME.NDX", "DHOME.NDX"};
}

bool RunProcess(const std::vector<std::string>& argv, const std::string& dir, const std::string& in,
                const std::string& out, Sample* sample, bool settle) {
  if (settle) {
    // The writes of the last run and of the book's restoring, still going
    // to the disk, would slow this one: what it flushes would wait for them.
    sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) Exec(argv, dir, in, out);
  int status = 0;
  struct rusage usage {};
  // wait4 gives the usage of this one child, so earlier runs do not add to its figures.
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  // Wall time runs from just before the fork until the child is collected, so process start-up is
  // included.
  sample->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  sample->peak_kib = usage.ru_maxrss;
  sample->cpu_seconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  // Setup failures in Exec arrive here too, as 126 or 127. The status printed is the raw wait
  // value, so an exit code of 1 shows as 256.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d)\n", argv[0].c_str(), status);
    return false;
  }
  return true;
}

bool InChild(const std::function<bool()>& work) {
  pid_t pid = fork();
  if (pid < 0) return false;
  // The exit code is all that comes back: files that `work` writes remain, but changes it makes to
  // variables are lost with the child.
  if (pid == 0) _exit(work() ? 0 : 1);
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Sorts its own copy and needs at least one value. An even count averages the middle two: 4, 1, 2,
// 3 gives 2.5.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Verdict(bool met) { return met ? "met" : "NOT MET"; }

long long FileSize(const std::string& path) {
  struct stat st {};
  // A file that cannot be examined counts as 0 bytes, the same as an empty one.
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

}  // namespace checkbook::bench
