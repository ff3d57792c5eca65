// What a progress line costs a value, with the programs' own clock and the
// line output counting the bytes it would send:
//   a record number counting past 9,999 in a 4-wide field, so that from then
//   on each value runs 2 columns past the last and the line creeps, wraps and
//   scrolls;
//   the same behind a text ("RECORD ==> ####");
//   REBUILD's scan, a record number and four counts, in place;
//   a record number up to 9,999, in place.
//
// Usage: progress_line_bench [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "foundation/line_output.h"
#include "foundation/platform_posix.h"
#include "foundation/progress_line.h"

namespace checkbook {
namespace {

struct Case {
  const char* title;
  int values;
  std::function<void(LineOutput&, Clock&)> run;
};

void Counter(LineOutput& out, Clock& clock, int tab, std::string_view pattern, int first,
             int last) {
  out.EndLine().Tab(tab);
  ProgressLine progress(out, '\b', static_cast<int>(pattern.size()), clock);
  for (int r = first; r <= last; ++r) progress.Show(pattern, r);
}

void Scan(LineOutput& out, Clock& clock) {
  out.EndLine();
  ProgressLine progress(out, '\b', 26, clock);
  for (int r = 2; r <= 32767; ++r) {
    const int count = r / 4;
    progress.Show("#####  #### #### #### ####", {r, count, count, count, count});
    progress.Show("#####  #### #### #### ####", {r, count + 1, count, count, count});
  }
}

}  // namespace
}  // namespace checkbook

int main(int argc, char** argv) {
  using namespace checkbook;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  const Case cases[] = {
      {"\"####\" 2 to 32,767, creeping past 9,999", 32766,
       [](LineOutput& out, Clock& clock) { Counter(out, clock, 10, "####", 2, 32767); }},
      {"\"RECORD ==> ####\" 1 to 32,767, creeping past 9,999", 32767,
       [](LineOutput& out, Clock& clock) { Counter(out, clock, 20, "RECORD ==> ####", 1, 32767); }},
      {"the scan's five fields in place", 65532, Scan},
      {"\"####\" 2 to 9,999 in place", 9998,
       [](LineOutput& out, Clock& clock) { Counter(out, clock, 10, "####", 2, 9999); }},
  };
  PosixClock clock("");
  for (const Case& c : cases) {
    size_t bytes = 0;
    LineOutput out([&](std::string_view b) { bytes += b.size(); });
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
      bytes = 0;
      const auto start = std::chrono::steady_clock::now();
      c.run(out, clock);
      const auto end = std::chrono::steady_clock::now();
      best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::printf("progress line, %s: %.3f ms best of %d, %.1f ns a value, %zu bytes sent\n", c.title,
                best, rounds, 1e6 * best / c.values, bytes);
  }
  return 0;
}
