#include "book/rebuild/key_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <utility>

namespace checkbook::rebuild {
namespace {

// The sort as a floppy-era program ran it, line by line: arrays from 1, the
// gap as the integer part of gap * 0.5, every exchange made. The keys are
// replaced first by numbers in the same order, which keeps the exchanges and
// lets the walk past long runs of equal keys finish in time.
std::vector<int> Stepwise(const std::vector<std::string>& keys) {
  const int n = static_cast<int>(keys.size());
  std::map<std::string, int> number;
  for (const std::string& k : keys) number[k];
  int next = 0;
  for (auto& [k, v] : number) v = next++;
  std::vector<int> key_array = {0};
  for (const std::string& k : keys) key_array.push_back(number[k]);
  std::vector<int> pointer_array(static_cast<size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) pointer_array[static_cast<size_t>(k)] = k;
  // Plain arrays: the walks past equal keys run to billions of steps.
  int* key = key_array.data();
  int* pointer = pointer_array.data();
  int gap = n;
  for (;;) {
    gap = static_cast<int>(gap * 0.5);
    if (gap == 0) break;
    for (int j = 1; j <= n - gap; ++j) {
      int i = j;
      do {
        int k = i + gap;
        if (key[i] < key[k]) break;
        std::swap(key[i], key[k]);
        std::swap(pointer[i], pointer[k]);
        i -= gap;
      } while (i > 0);
    }
  }
  return std::vector<int>(pointer_array.begin() + 1, pointer_array.end());
}

std::vector<SortItem> Items(const std::vector<std::string>& keys) {
  std::vector<SortItem> items;
  for (size_t k = 0; k < keys.size(); ++k) items.push_back({keys[k], static_cast<int>(k) + 1});
  return items;
}

std::vector<int> Pointers(const std::vector<SortItem>& items) {
  std::vector<int> out;
  for (const SortItem& item : items) out.push_back(item.pointer);
  return out;
}

TEST(KeySortTest, Cases) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::vector<int> pointers;  // work records in sorted order
    int last_pass;
  } cases[] = {
      {"no entries", {}, {}, 1},
      {"one entry", {"  100"}, {1}, 1},
      {"two descending: one exchange", {"B", "A"}, {2, 1}, 2},
      {"two ascending stay", {"A", "B"}, {1, 2}, 2},
      {"two equal keys are exchanged", {"X", "X"}, {2, 1}, 2},
      {"a blank sorts before a digit", {"  100", "  100", "   99"}, {3, 2, 1}, 2},
      {"31 December before 1 January", {"880101", "871231"}, {2, 1}, 2},
      {"year 00 before year 99", {"991231", "000101", "990101"}, {2, 3, 1}, 2},
      {"bytes compare unsigned", {"\xC4", "z", "A"}, {3, 2, 1}, 2},
      {"blank codes first", {"FOOD", "    ", "AUTO", "    "}, {2, 4, 3, 1}, 3},
      {"four equal keys", {"K", "K", "K", "K"}, {2, 1, 4, 3}, 3},
  };
  for (const Case& c : cases) {
    std::vector<SortItem> items = Items(c.keys);
    std::vector<int> passes;
    KeySort(&items, [&](int pass) { passes.push_back(pass); });
    EXPECT_EQ(Pointers(items), c.pointers) << c.name;
    EXPECT_EQ(Pointers(items), Stepwise(c.keys)) << c.name;
    ASSERT_FALSE(passes.empty()) << c.name;
    EXPECT_EQ(passes.back(), c.last_pass) << c.name;
    for (size_t k = 0; k < items.size(); ++k) {
      EXPECT_EQ(items[k].key, c.keys[static_cast<size_t>(items[k].pointer - 1)]) << c.name;
    }
  }
}

TEST(KeySortTest, PassCounterIsOneMoreThanTheRealPasses) {
  struct Case {
    int n, last_pass;
  } cases[] = {{1000, 10}, {2, 2}, {3, 2}, {4, 3}, {32766, 15}};
  for (const Case& c : cases) {
    std::vector<SortItem> items(static_cast<size_t>(c.n), SortItem{"K", 0});
    std::vector<int> passes;
    KeySort(&items, [&](int pass) { passes.push_back(pass); });
    std::vector<int> expected;
    for (int p = 1; p <= c.last_pass; ++p) expected.push_back(p);
    EXPECT_EQ(passes, expected) << c.n;
  }
}

// Equal keys come out exactly where the exchanges leave them, over every
// shape of input: few distinct keys, many, sorted, reversed, short and long.
TEST(KeySortTest, SameOrderAsTheStepwiseSort) {
  std::mt19937 rng(1987);
  for (int run = 0; run < 600; ++run) {
    const size_t n = rng() % 300;
    const int alphabet = 1 + static_cast<int>(rng() % 5);
    // Up to ten bytes, and now and then keys of several widths with zero
    // bytes in them, a short one sorting before the longer ones it begins.
    const size_t width = 1 + rng() % 10;
    const bool widths_differ = run % 11 == 3;
    std::vector<std::string> keys;
    for (size_t k = 0; k < n; ++k) {
      std::string key;
      for (size_t b = 0, w = widths_differ ? 1 + rng() % width : width; b < w; ++b) {
        if (widths_differ) {
          key += static_cast<char>(rng() % 2);
        } else {
          key += static_cast<char>(run % 7 == 0 ? 0xF0 + static_cast<int>(rng() % 3)
                                                : 'A' + static_cast<int>(rng()) % alphabet);
        }
      }
      keys.push_back(key);
    }
    if (run % 5 == 1) std::sort(keys.begin(), keys.end());
    if (run % 5 == 2) std::sort(keys.rbegin(), keys.rend());
    std::vector<SortItem> items = Items(keys);
    KeySort(&items, [](int) {});
    ASSERT_EQ(Pointers(items), Stepwise(keys)) << "run " << run << ", " << n << " keys";
  }
}

// Under a sanitizer the literal sort's walks past 32,767 equal keys take
// minutes; the plain build runs them, the sanitized one stops below.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLongestEqualRun = 8191;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kLongestEqualRun = 8191;
#else
constexpr int kLongestEqualRun = 32767;
#endif
#else
constexpr int kLongestEqualRun = 32767;
#endif

// The shapes that make the passes work hardest on equal keys, up to the
// largest index the files can hold: every key equal, two or three keys, runs
// of one key sorted or reversed, distinct keys sorted or reversed, and a
// check file's numbers, each entry with a twin.
TEST(KeySortTest, SameOrderAsTheStepwiseSortOnLargeAndDegenerateInputs) {
  auto key = [](int v) {
    std::string k = std::to_string(v);
    return std::string(5 - std::min<size_t>(5, k.size()), ' ') + k;
  };
  std::mt19937 rng(1231);
  struct Shape {
    const char* name;
    bool long_equal_runs;  // the literal sort's walks grow with their square
    std::function<std::string(int k, int n)> key_of;
  } shapes[] = {
      {"all equal", true, [&](int, int) { return key(100); }},
      {"two keys at random", true, [&](int, int) { return key(static_cast<int>(rng() % 2)); }},
      {"three keys at random", true, [&](int, int) { return key(static_cast<int>(rng() % 3)); }},
      {"runs of 100 ascending", false, [&](int k, int) { return key(k / 100); }},
      {"runs of 100 descending", false, [&](int k, int n) { return key((n - k) / 100); }},
      {"distinct ascending", false, [&](int k, int) { return key(k); }},
      {"distinct descending", false, [&](int k, int n) { return key(n - k); }},
      {"twins", false, [&](int k, int) { return key(100 + k / 2); }},
      {"one key but the last", true, [&](int k, int n) { return key(k == n - 1 ? 0 : 1); }},
  };
  for (const Shape& shape : shapes) {
    for (int n : {2, 3, 5, 16, 17, 31, 32, 33, 1000, 1799, 1800, 1801, 4097, 8191, 32767}) {
      if (shape.long_equal_runs && n > kLongestEqualRun) continue;
      std::vector<std::string> keys;
      for (int k = 0; k < n; ++k) keys.push_back(shape.key_of(k, n));
      std::vector<SortItem> items = Items(keys);
      KeySort(&items, [](int) {});
      ASSERT_EQ(Pointers(items), Stepwise(keys)) << shape.name << ", " << n << " keys";
    }
  }
}

}  // namespace
}  // namespace checkbook::rebuild
