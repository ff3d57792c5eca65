// What the benchmarks share: the bench's book, the largest the files can
// hold (a check file of 32,767 records, 32,766 entries of every kind, posted
// to 300 ledger accounts of every class), and whole processes timed with
// their processor time and peak memory.
#ifndef CHECKBOOK_BENCH_BENCH_BOOK_H_
#define CHECKBOOK_BENCH_BENCH_BOOK_H_

#include <functional>
#include <string>
#include <vector>

namespace checkbook::bench {

constexpr int kRecords = 32767, kLedgers = 300;
constexpr double kCatGoal = 4.0, kMemoryGoalMiB = 16.0;
// REBUILD's keys for the complete rebuild, which MakeBook leaves in the book.
constexpr char kRebuildKeys[] = "REBUILD.IN";

// The code of ledger account i (0 to kLedgers - 1).
std::string LedgerCode(int i);

// HELP.DAT with HOME current and its EOF records, then HOME's files as
// ALLOCATE and the entry programs leave them, before any rebuild: `records`
// check records (the header and records - 1 entries); `one_key` puts every
// entry under one check number and one date. False (said on standard
// error) when a file could not be written.
bool MakeBook(const std::string& dir, bool one_key, int records = kRecords);

// HOME's files and HELP.DAT, by their names in the book's folder.
std::vector<std::string> BookFiles();

struct Sample {
  double seconds = 0;
  double cpu_seconds = 0;  // user and system
  long peak_kib = 0;
};

// Runs `argv` in `dir` with standard input from `in` and standard output to
// `out` (both relative to `dir`; an empty `in` reads nothing, an empty
// `out` keeps this process's own), and waits. `settle` first lets the disk
// take what earlier runs wrote. False (said on standard error) when it could
// not start or did not exit with 0.
bool RunProcess(const std::vector<std::string>& argv, const std::string& dir, const std::string& in,
                const std::string& out, Sample* sample, bool settle = true);

// Runs `work` in a child process and waits: a process started later takes
// this one's memory at its start into its peak, so big work is done apart.
bool InChild(const std::function<bool()>& work);

double Median(std::vector<double> v);
std::string Verdict(bool met);
long long FileSize(const std::string& path);

}  // namespace checkbook::bench

#endif  // CHECKBOOK_BENCH_BENCH_BOOK_H_
