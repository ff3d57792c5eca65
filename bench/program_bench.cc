// What the programs' longest paths cost, as whole processes, on the largest
// book the files can hold: a check file of 32,767 records (32,766 entries of
// every kind) posted to 300 ledger accounts of every class, once with keys of
// every kind and once with every entry under one check number and one date.
// Each path runs from a file of keys, its screen to a file and its printer to
// a file on the book's disk, alternately with `cat` of the files it reads to
// a file in one run; the ratio of the medians is the figure, with the path's
// peak memory:
//   REBUILD's complete rebuild (the key "5");
//   REPORTS' report 3, all transactions by account, to the printer;
//   REPORTS' report 4, the year-to-date income statement, to the printer;
//   SPLIT's first split of a year, on a fresh copy of the book each time.
// Then, when tmux is there, the complete rebuild with its screen in a real
// terminal against the same rebuild with its screen to a file.
//
// Usage: program_bench BIN_DIR [ROUNDS [WORD]]  (WORD: only the paths whose
//                                              title holds it, and no tmux)
//        program_bench --make-book DIR [one-key] [ENTRIES]  (a book to look at or profile)
//        program_bench --in-terminal BIN_DIR BOOK_DIR RESULT_FILE ROUNDS  (run by tmux)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_book.h"
#include "foundation/files_testing.h"

namespace checkbook::bench {
namespace {

constexpr double kTerminalGoal = 1.2;
constexpr char kScreen[] = "SCREEN.OUT", kCopy[] = "COPY.OUT", kPrinter[] = "PRINTER.OUT";
constexpr char kSplitYear[] = "86";

// Copies of the book: as made, before any rebuild (every chain, total and
// index still to be made), and as REBUILD leaves it.
constexpr char kMade[] = "made", kRebuilt[] = "rebuilt";

bool Keep(const std::string& dir, const std::string& copy) {
  std::error_code e;
  std::filesystem::create_directories(dir + "/" + copy, e);
  for (const std::string& name : BookFiles()) {
    std::filesystem::copy_file(dir + "/" + name, dir + "/" + copy + "/" + name,
                               std::filesystem::copy_options::overwrite_existing, e);
    if (e) return false;
  }
  return true;
}

bool Restore(const std::string& dir, const std::string& copy,
             const std::vector<std::string>& names) {
  std::error_code e;
  for (const std::string& name : names) {
    std::filesystem::copy_file(dir + "/" + copy + "/" + name, dir + "/" + name,
                               std::filesystem::copy_options::overwrite_existing, e);
    if (e) return false;
  }
  return true;
}

// Each rebuild starts from the book as made, so that it has everything to do.
bool NotRebuilt(const std::string& dir) { return Restore(dir, kMade, BookFiles()); }

// One path: a program run from a file of keys, and the files it reads.
struct Path {
  std::string title;
  std::string program;             // in BIN_DIR
  std::string keys_file, keys;     // written into the book's folder
  std::vector<std::string> files;  // what `cat` copies once
  // Puts the book as the path expects it before each run (untimed).
  std::function<bool(const std::string& dir)> prepare;
};

std::vector<Path> Paths() {
  const std::vector<std::string> rebuild_files = BookFiles();
  auto rebuilt = [](const std::string& dir) {
    for (const char* name : {kPrinter, "OHOME.TXT", "NHOME.TXT"}) {
      std::filesystem::remove(dir + "/" + name);
    }
    // A split files its old checks file in the archive's year folder.
    std::filesystem::remove_all(dir + "/19" + kSplitYear);
    return Restore(dir, kRebuilt, BookFiles());
  };
  return {
      {"REBUILD complete rebuild", "rebuild", kRebuildKeys, "5", rebuild_files, NotRebuilt},
      // 3, the printer (2), narrow (N), no page per account (N), the closing pause.
      {"REPORTS report 3 to the printer",
       "reports",
       "REPORT3.IN",
       "32\nN\nN\n\n",
       {"HELP.DAT", "CHOME.TXT", "LHOME.TXT", "LHOME.NDX"},
       rebuilt},
      // 4, the printer (2), narrow (N), the year to date (1), the closing pause.
      {"REPORTS report 4 to the printer",
       "reports",
       "REPORT4.IN",
       "42\nN\n1\n\n",
       {"HELP.DAT", "CHOME.TXT", "LHOME.TXT", "LHOME.NDX", "LHOME.GRP"},
       rebuilt},
      // 1, Enter at the disk warning, the year, Y, N to the rebuild it offers
      // (REBUILD's own path is timed apart); input ends at the closing key.
      {"SPLIT first split",
       "split",
       "SPLIT.IN",
       std::string("1\n") + kSplitYear + "\nY\nN\n",
       {"HELP.DAT", "CHOME.TXT"},
       rebuilt},
  };
}

bool RunPath(const Path& path, const std::string& bin, const std::string& dir, Sample* sample) {
  if (!path.prepare(dir)) return false;
  return RunProcess({bin + "/" + path.program}, dir, path.keys_file, kScreen, sample);
}

bool Cat(const std::vector<std::string>& files, const std::string& dir, Sample* sample) {
  std::vector<std::string> argv = {"cat"};
  argv.insert(argv.end(), files.begin(), files.end());
  return RunProcess(argv, dir, "", kCopy, sample);
}

// The path against cat, alternately; false when a run failed.
bool TimeAgainstCat(const Path& path, const std::string& book, const std::string& bin,
                    const std::string& dir, int rounds) {
  std::ofstream(dir + "/" + path.keys_file) << path.keys;
  std::vector<double> run, cat, run_cpu, cat_cpu;
  long peak = 0;
  for (int i = 0; i < rounds; ++i) {
    Sample r, c;
    if (!RunPath(path, bin, dir, &r) || !Cat(path.files, dir, &c)) return false;
    run.push_back(r.seconds);
    cat.push_back(c.seconds);
    run_cpu.push_back(r.cpu_seconds);
    cat_cpu.push_back(c.cpu_seconds);
    peak = std::max(peak, r.peak_kib);
  }
  const double ratio = Median(run) / Median(cat);
  const double mib = static_cast<double>(peak) / 1024;
  std::printf("%s, %s: %.1f ms, cat of its files %.1f ms: %.1fx (goal %.0fx: %s)\n",
              path.title.c_str(), book.c_str(), 1000 * Median(run), 1000 * Median(cat), ratio,
              kCatGoal, Verdict(ratio <= kCatGoal).c_str());
  std::printf("  processor time %.1f ms against %.1f ms: %.1fx\n", 1000 * Median(run_cpu),
              1000 * Median(cat_cpu), Median(run_cpu) / Median(cat_cpu));
  std::printf("  peak memory %.1f MiB (goal under %.0f MiB: %s); screen %lld bytes", mib,
              kMemoryGoalMiB, Verdict(mib < kMemoryGoalMiB).c_str(), FileSize(dir + "/" + kScreen));
  if (std::filesystem::exists(dir + "/" + kPrinter)) {
    std::printf(", printer %lld bytes", FileSize(dir + "/" + kPrinter));
  }
  std::printf("\n");
  std::fflush(stdout);
  return true;
}

bool Rebuild(const std::string& bin, const std::string& dir, const std::string& out,
             Sample* sample) {
  return RunProcess({bin + "/rebuild"}, dir, kRebuildKeys, out, sample);
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// In a tmux pane: `rounds` rebuilds with the screen in the pane's terminal,
// each followed by one with the screen to a file, so that both meet the same
// machine. Their times go to `result`, a pair a line; "failed" if one failed.
int InTerminal(const std::string& bin, const std::string& dir, const std::string& result,
               int rounds) {
  std::string times;
  bool ok = true;
  for (int i = 0; ok && i < rounds; ++i) {
    Sample terminal, file;
    ok = NotRebuilt(dir) && Rebuild(bin, dir, "", &terminal) && NotRebuilt(dir) &&
         Rebuild(bin, dir, kScreen, &file);
    times += std::to_string(terminal.seconds) + " " + std::to_string(file.seconds) + "\n";
  }
  std::ofstream(result + ".part") << (ok ? times : "failed\n");
  std::filesystem::rename(result + ".part", result);
  return ok ? 0 : 1;
}

// Runs InTerminal in a tmux pane of 80 by 25, on a tmux server of its own.
bool TimeInTerminal(const std::string& self, const std::string& bin, const std::string& dir,
                    int rounds) {
  if (!HaveTmux()) {
    std::printf(
        "REBUILD in a real terminal: skipped, tmux is not installed "
        "(bash tools/deps bench installs it)\n");
    return true;
  }
  const std::string socket = dir + "/tmux.sock", result = dir + "/terminal.times";
  std::filesystem::remove(result);
  std::string cmd = "tmux -S '" + socket + "' -f /dev/null new-session -d -x 80 -y 25 \"'" + self +
                    "' --in-terminal '" + bin + "' '" + dir + "' '" + result + "' " +
                    std::to_string(rounds) + "\"";
  if (std::system(cmd.c_str()) != 0) return false;
  std::vector<double> terminal, file;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30 + 10 * rounds);
  while (!std::filesystem::exists(result)) {
    if (std::chrono::steady_clock::now() > deadline) {
      (void)std::system(("tmux -S '" + socket + "' kill-server >/dev/null 2>&1").c_str());
      std::fprintf(stderr, "the rebuilds in tmux did not finish\n");
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::ifstream in(result);
  for (double t, f; in >> t >> f;) {
    terminal.push_back(t);
    file.push_back(f);
  }
  if (terminal.size() != static_cast<size_t>(rounds)) {
    std::fprintf(stderr, "a rebuild in tmux failed\n");
    return false;
  }
  const double ratio = Median(terminal) / Median(file);
  std::printf(
      "REBUILD complete rebuild in a real terminal (tmux): %.1f ms, screen to a file "
      "%.1f ms: %.2fx (goal %.1fx: %s)\n",
      1000 * Median(terminal), 1000 * Median(file), ratio, kTerminalGoal,
      Verdict(ratio <= kTerminalGoal).c_str());
  return true;
}

// A book for every path: rebuilt once, as the reports and the split expect
// it, with the register kept aside for the split to start from each time.
bool PrepareBook(const std::string& bin, const std::string& dir, bool one_key) {
  Sample ignored;
  return MakeBook(dir, one_key) && Keep(dir, kMade) && Rebuild(bin, dir, kScreen, &ignored) &&
         Keep(dir, kRebuilt);
}

}  // namespace

int Main(int argc, char** argv) {
  // Both sides of every comparison write the same characters.
  setenv("CHECKBOOK_CHARSET", "utf-8", 1);
  if (argc == 6 && std::string(argv[1]) == "--in-terminal") {
    return InTerminal(argv[2], argv[3], argv[4], std::max(1, std::atoi(argv[5])));
  }
  if (argc >= 3 && std::string(argv[1]) == "--make-book") {
    std::filesystem::create_directories(argv[2]);
    const bool one_key = argc > 3 && std::string(argv[3]) == "one-key";
    const int records = argc > 3 + one_key ? std::atoi(argv[3 + one_key]) + 1 : kRecords;
    return MakeBook(argv[2], one_key, std::clamp(records, 2, kRecords)) ? 0 : 2;
  }
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string bin = std::filesystem::absolute(argc > 1 ? argv[1] : "build/bin").string();
  int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
  const std::string only = argc > 3 ? argv[3] : "";
  checkbook::TempDir mixed, one_key;
  if (!InChild([&] { return PrepareBook(bin, mixed.path(), false); }) ||
      !InChild([&] { return PrepareBook(bin, one_key.path(), true); })) {
    return 2;
  }
  std::printf("%d entries, %d ledger accounts; medians of %d runs\n", kRecords - 1, kLedgers,
              rounds);
  for (const auto& [book, dir] :
       {std::pair<std::string, std::string>{"keys of every kind", mixed.path()},
        {"one sort key", one_key.path()}}) {
    // The printer output goes to a file beside the book.
    setenv("CHECKBOOK_PRINTER", (dir + "/" + kPrinter).c_str(), 1);
    for (const Path& path : Paths()) {
      if (path.title.find(only) == std::string::npos) continue;
      if (!TimeAgainstCat(path, book, bin, dir, rounds)) return 2;
    }
  }
  if (only.empty() && !TimeInTerminal(exe, bin, mixed.path(), rounds)) return 2;
  return 0;
}

}  // namespace checkbook::bench

int main(int argc, char** argv) { return checkbook::bench::Main(argc, argv); }
