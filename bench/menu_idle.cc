// How much processor a program uses while it waits at its menu with the title
// animation running: the checkbook main menu, in a pseudo-terminal, measured
// over 10 seconds from the process's own CPU counters. The goal is under 2 %
// of one core, and one wipe of the title lines between 1 and 10 seconds.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "foundation/files_testing.h"
#include "foundation/pty_testing.h"

namespace {

// utime + stime of a process, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

}  // namespace

int main(int argc, char** argv) {
  std::string bin = argc > 1 ? argv[1] : "build/bin";
  double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
  checkbook::TempDir temp;
  const std::string& dir = temp.path();
  std::string exe = std::filesystem::absolute(bin + "/checkbook").string();
  if (std::system((exe + " new " + dir + " > /dev/null").c_str()) != 0) return 2;
  {
    checkbook::PtySession pty(exe, dir, {"CHECKBOOK_CHARSET=utf-8"});
    if (!pty.WaitFor("ENTER YOUR CHOICE:")) return 2;
    long before = CpuTicks(pty.pid());
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
      pty.WaitFor("\x01never", 0.5);  // keep draining the screen output
    }
    double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = static_cast<double>(CpuTicks(pty.pid()) - before) /
                 static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("menu idle: %.3f s of CPU in %.1f s = %.2f %% of one core (goal: under 2 %%)\n",
                cpu, elapsed, 100.0 * cpu / elapsed);
    // Each full wipe of the title lines starts twice at row 1, column 18:
    // once in normal video, once in reverse.
    const std::string& out = pty.output();
    size_t starts = 0;
    for (size_t at = out.find("\x1b[1;18f"); at != std::string::npos;
         at = out.find("\x1b[1;18f", at + 1)) {
      ++starts;
    }
    if (starts > 2) {
      std::printf("title wipe: %.2f s per pass (goal: 1 to 10 s)\n",
                  elapsed / (static_cast<double>(starts) / 2.0));
    }
    pty.Type("E");
    pty.Wait();
  }
  return 0;
}
