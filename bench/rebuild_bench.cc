// How long REBUILD's complete rebuild takes on the largest book the files can
// hold: a check file of 32,767 records (32,766 entries of every kind) posted
// to 300 ledger accounts. The real rebuild binary runs on real files with the
// keys "5" piped in; its screen goes to /dev/null.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "book/book_testing.h"
#include "foundation/files_posix.h"
#include "foundation/files_testing.h"

namespace checkbook {
namespace {

constexpr int kRecords = 32767, kLedgers = 300;

std::string Code(int i) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04d", 1000 + i * 7 % 9000);
  return buf;
}

// HELP.DAT with HOME current and its EOF records, then HOME's files as
// ALLOCATE and the entry programs leave them, before any rebuild.
bool MakeBook(const std::string& dir) {
  TestBook book;
  book.current_date = "122226";
  book.slot = 1;
  book.rebuilt = false;
  std::mt19937 rng(1);
  const char kinds[] = "CCCCCDDWSPPG";
  for (int r = 2; r <= kRecords; ++r) {
    TestEntry e;
    e.kind = std::string(1, kinds[rng() % 12]) + " ";
    e.number = std::to_string(100 + r / 2);
    char date[8];
    std::snprintf(date, sizeof date, "%02d%02d%02d", 1 + static_cast<int>(rng() % 12),
                  1 + static_cast<int>(rng() % 28), 86 + static_cast<int>(rng() % 2));
    e.date = date;
    e.payee = "PAYEE";
    e.amount = static_cast<double>(rng() % 100000) / 100;
    e.ledger = Code(static_cast<int>(rng() % kLedgers));
    e.mark = rng() % 2 ? "  " : "R ";
    book.entries.push_back(e);
  }
  for (int i = 0; i < kLedgers; ++i) {
    book.accounts.push_back({Code(i), "ACCOUNT " + std::to_string(i), i % 5 ? "EX" : "DP"});
  }
  PosixFiles files{DriveMap(dir)};
  Status s = book.Write(files);
  if (!s.ok()) std::fprintf(stderr, "%s\n", s.message().c_str());
  return s.ok();
}

}  // namespace
}  // namespace checkbook

int main(int argc, char** argv) {
  std::string bin = std::filesystem::absolute(argc > 1 ? argv[1] : "build/bin").string();
  int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  checkbook::TempDir dir;
  if (!checkbook::MakeBook(dir.path())) return 2;
  std::string cmd = "cd " + dir.path() + " && printf 5 | " + bin + "/rebuild > /dev/null";
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    int status = std::system(cmd.c_str());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 2;
    best = std::min(best, s);
  }
  std::printf("complete rebuild of %d check records and %d ledger accounts: %.3f s (best of %d)\n",
              checkbook::kRecords, checkbook::kLedgers, best, runs);
  return 0;
}
