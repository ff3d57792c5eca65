/*
 * Checks KeySort against orders written out by hand and against Stepwise, a plain exchange sort
 * that serves as the reference. Items numbers the keys from 1 as they come in and Pointers reads
 * those numbers back after the sort, so the comparison covers the order of equal keys as well as
 * the order of the keys. The pass numbers are collected through the callback.
 */
#include "book/key_sort.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

namespace checkbook::rebuild {
namespace {

// The sort as a floppy-era program ran it, line by line: arrays from 1, the
// gap as the integer part of gap * 0.5, every exchange made.
std::vector<int> Stepwise(std::vector<std::string> key) {
  const int n = static_cast<int>(key.size());
  // The filler in slot 0 moves the keys to 1..n. The walk below ends once i reaches 0, so the
  // filler is never compared or exchanged.
  key.insert(key.begin(), "");
  std::vector<int> pointer(static_cast<size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) pointer[static_cast<size_t>(k)] = k;
  auto at = [](auto& v, int i) -> auto& { return v[static_cast<size_t>(i)]; };
  int gap = n;
  for (;;) {
    gap = static_cast<int>(gap * 0.5);
    if (gap == 0) break;
    // Four equal keys, worked through: gap 2 turns the pointers 1 2 3 4 into 3 4 1 2, then gap 1
    // carries each element to the front in turn and leaves 2 1 4 3.
    for (int j = 1; j <= n - gap; ++j) {
      int i = j;
      do {
        int k = i + gap;
        // Only a strictly smaller left key stops the walk, so equal keys are exchanged too. With
        // <= here two equal keys would stay 1 2 instead of becoming 2 1.
        if (at(key, i) < at(key, k)) break;
        std::swap(at(key, i), at(key, k));
        std::swap(at(pointer, i), at(pointer, k));
        i -= gap;
      } while (i > 0);
    }
  }
  return std::vector<int>(pointer.begin() + 1, pointer.end());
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
    // This also holds the hand-written orders and the reference against each other, so a slip in
    // either one shows.
    EXPECT_EQ(Pointers(items), Stepwise(c.keys)) << c.name;
    ASSERT_FALSE(passes.empty()) << c.name;
    EXPECT_EQ(passes.back(), c.last_pass) << c.name;
    for (size_t k = 0; k < items.size(); ++k) {
      // Pointers count from 1, hence the - 1. This catches a key that parted from its pointer on
      // the way.
      EXPECT_EQ(items[k].key, c.keys[static_cast<size_t>(items[k].pointer - 1)]) << c.name;
    }
  }
}

TEST(KeySortTest, PassCounterIsOneMoreThanTheRealPasses) {
  struct Case {
    int n, last_pass;
  } cases[] = {{1000, 10}, {2, 2}, {3, 2}, {4, 3}, {32766, 15}};
  // 1000 keys run through the gaps 500, 250, 125, 62, 31, 15, 7, 3 and 1, which is nine sorting
  // passes; the tenth number is shown when the gap becomes 0.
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
// shape of input: few distinct keys, many, sorted, reversed.
TEST(KeySortTest, SameOrderAsTheStepwiseSort) {
  // The fixed seed draws the same inputs each time, so the run number in a failure message is
  // enough to find the keys again.
  std::mt19937 rng(1987);
  for (int run = 0; run < 600; ++run) {
    const size_t n = rng() % 300;
    const int alphabet = 1 + static_cast<int>(rng() % 5);
    const size_t width = 1 + rng() % 6;
    std::vector<std::string> keys;
    for (size_t k = 0; k < n; ++k) {
      std::string key;
      for (size_t b = 0; b < width; ++b) {
        // Every seventh run uses bytes above 127, where a signed comparison would order them
        // differently from letters.
        key += static_cast<char>(run % 7 == 0 ? 0xF0 + static_cast<int>(rng() % 3)
                                              : 'A' + static_cast<int>(rng()) % alphabet);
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

}  // namespace
}  // namespace checkbook::rebuild
