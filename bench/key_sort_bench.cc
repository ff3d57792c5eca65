// What the key sort costs on 32,767 keys of the shapes an index gets (check
// numbers with a twin each, dates of two years, every key equal, distinct
// keys), against a plain stable sort of the same items, which would be the
// floor if the order of equal keys were free.
//
// Usage: key_sort_bench [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "book/rebuild/key_sort.h"

namespace checkbook::rebuild {
namespace {

constexpr int kKeys = 32767;

std::vector<SortItem> Items(const std::function<std::string(int)>& key_of) {
  std::vector<SortItem> items;
  for (int k = 0; k < kKeys; ++k) items.push_back({key_of(k), k + 1});
  return items;
}

std::string Number(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%5d", v);
  return buf;
}

template <typename Sort>
double BestMs(const std::vector<SortItem>& input, int rounds, Sort sort) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    std::vector<SortItem> items = input;
    auto start = std::chrono::steady_clock::now();
    sort(&items);
    std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
    best = std::min(best, ms.count());
  }
  return best;
}

}  // namespace
}  // namespace checkbook::rebuild

int main(int argc, char** argv) {
  using namespace checkbook::rebuild;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  std::mt19937 rng(1);
  struct Shape {
    const char* name;
    std::vector<SortItem> items;
  } shapes[] = {
      {"check numbers, each with a twin, shuffled",
       Items([](int k) { return Number(100 + k / 2); })},
      {"dates of two years", Items([&](int) {
         char buf[8];
         std::snprintf(buf, sizeof buf, "%02d%02d%02d", 86 + static_cast<int>(rng() % 2),
                       1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 28));
         return std::string(buf);
       })},
      {"every key equal", Items([](int) { return Number(100); })},
      {"distinct keys, shuffled", Items([](int k) { return Number(k); })},
  };
  std::shuffle(shapes[0].items.begin(), shapes[0].items.end(), rng);
  std::shuffle(shapes[3].items.begin(), shapes[3].items.end(), rng);
  for (const Shape& shape : shapes) {
    double key_sort = BestMs(shape.items, rounds,
                             [](std::vector<SortItem>* items) { KeySort(items, [](int) {}); });
    double stable = BestMs(shape.items, rounds, [](std::vector<SortItem>* items) {
      std::stable_sort(items->begin(), items->end(),
                       [](const SortItem& a, const SortItem& b) { return a.key < b.key; });
    });
    std::printf("key sort of %d keys, %s: %.2f ms; a plain stable sort %.2f ms: %.1fx\n", kKeys,
                shape.name, key_sort, stable, key_sort / stable);
  }
  return 0;
}
