#include "book/rebuild/key_sort.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <span>
#include <string_view>

namespace checkbook::rebuild {

namespace {

bool KeyLess(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  int c = std::memcmp(a.data(), b.data(), n);
  return c != 0 ? c < 0 : a.size() < b.size();
}

// Keys of up to seven bytes as integers in the same order: the bytes from the
// top down, the length in the lowest byte (so a key sorts before the longer
// keys it begins). False when a key is longer.
bool PackKeys(std::span<const std::string_view> keys, std::vector<uint64_t>* packed) {
  packed->clear();
  packed->reserve(keys.size());
  for (std::string_view key : keys) {
    if (key.size() > 7) return false;
    uint64_t v = 0;
    for (size_t b = 0; b < 7; ++b) {
      v = (v << 8) | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
    }
    packed->push_back(v << 8 | key.size());
  }
  return true;
}

struct Keyed {
  uint64_t key;
  uint32_t item;
};

// Sorts by key a byte at a time from the lowest, passing over the bytes that
// all keys share (the length, the unused bytes, often a leading blank).
void RadixSort(std::vector<Keyed>* keyed) {
  const size_t n = keyed->size();
  if (n == 0) return;
  std::array<std::array<uint32_t, 256>, 8> counts{};
  for (const Keyed& k : *keyed) {
    for (size_t b = 0; b < 8; ++b) ++counts[b][(k.key >> (8 * b)) & 0xff];
  }
  std::vector<Keyed> sorted(n);
  for (size_t b = 0; b < 8; ++b) {
    std::array<uint32_t, 256>& next = counts[b];
    if (next[(keyed->front().key >> (8 * b)) & 0xff] == n) continue;
    uint32_t before = 0;
    for (uint32_t& c : next) {
      const uint32_t count = c;
      c = before;
      before += count;
    }
    for (const Keyed& k : *keyed) sorted[next[(k.key >> (8 * b)) & 0xff]++] = k;
    keyed->swap(sorted);
  }
}

// The items' numbers (from 0) in key order, equal keys in any order, and
// `*rank` per item: equal keys share one, ranks count up from 0 in key order.
// `*first` gets, per rank, how many items have a smaller one.
std::vector<uint32_t> RankKeys(std::span<const std::string_view> keys, std::vector<uint32_t>* rank,
                               std::vector<uint32_t>* first) {
  const size_t n = keys.size();
  std::vector<uint32_t> order(n);
  rank->resize(n);
  first->clear();
  std::vector<uint64_t> packed;
  if (PackKeys(keys, &packed)) {
    std::vector<Keyed> keyed(n);
    for (size_t k = 0; k < n; ++k) keyed[k] = {packed[k], static_cast<uint32_t>(k)};
    RadixSort(&keyed);
    for (size_t k = 0; k < n; ++k) {
      if (k == 0 || keyed[k - 1].key != keyed[k].key) first->push_back(static_cast<uint32_t>(k));
      order[k] = keyed[k].item;
      (*rank)[order[k]] = static_cast<uint32_t>(first->size() - 1);
    }
    return order;
  }
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return KeyLess(keys[a], keys[b]); });
  for (size_t k = 0; k < n; ++k) {
    if (k == 0 || KeyLess(keys[order[k - 1]], keys[order[k]])) {
      first->push_back(static_cast<uint32_t>(k));
    }
    (*rank)[order[k]] = static_cast<uint32_t>(first->size() - 1);
  }
  return order;
}

// An element of the sort arrays as the passes move it: the item and the rank
// of its key.
struct Placed {
  uint32_t item, rank;
};

// What one pass leaves, without its exchanges. Each element walks towards the
// front of its gap chain past every element not less than itself, so each
// chain ends sorted with the elements of one key in reverse of the order they
// had before the pass. So the pass hands out the places of each chain, from
// its front, to the chain's elements taken by key and within a key from the
// back: a counting sort by rank over the positions from the last, then each
// element to the next free place of its chain.
class Passes {
 public:
  // `first`: per rank, how many elements have a smaller one.
  Passes(std::vector<uint32_t> first, size_t n) : first_(std::move(first)), handed_(n) {}

  void Run(size_t gap, std::vector<Placed>* at) {
    const size_t n = at->size();
    next_of_rank_ = first_;
    size_t chain = (n - 1) % gap;
    for (size_t p = n; p-- > 0;) {
      const Placed e = (*at)[p];
      handed_[next_of_rank_[e.rank]++] = {e, static_cast<uint32_t>(chain)};
      chain = chain == 0 ? gap - 1 : chain - 1;
    }
    next_place_.resize(gap);
    std::iota(next_place_.begin(), next_place_.end(), size_t{0});
    for (const Handed& h : handed_) {
      (*at)[next_place_[h.chain]] = h.placed;
      next_place_[h.chain] += gap;
    }
  }

 private:
  struct Handed {
    Placed placed;
    uint32_t chain;
  };
  const std::vector<uint32_t> first_;
  std::vector<uint32_t> next_of_rank_;
  std::vector<Handed> handed_;
  std::vector<size_t> next_place_;
};

}  // namespace

std::vector<uint32_t> KeySortOrder(std::span<const std::string_view> keys,
                                   const std::function<void(int)>& show_pass) {
  const size_t n = keys.size();
  std::vector<uint32_t> rank, first;
  std::vector<uint32_t> order = RankKeys(keys, &rank, &first);
  // Without equal keys the passes can only leave the key order; with them,
  // the order of each key's elements is what the passes make of it.
  const bool equal_keys = first.size() < n;
  std::vector<Placed> at(equal_keys ? n : 0);
  for (size_t k = 0; k < at.size(); ++k) at[k] = {static_cast<uint32_t>(k), rank[k]};
  Passes passes(std::move(first), equal_keys ? n : 0);
  size_t gap = n;
  for (int pass = 1;; ++pass) {
    gap /= 2;
    show_pass(pass);
    if (gap == 0) break;
    if (equal_keys) passes.Run(gap, &at);
  }
  for (size_t k = 0; k < at.size(); ++k) order[k] = at[k].item;
  return order;
}

void KeySort(std::vector<SortItem>* items, const std::function<void(int)>& show_pass) {
  std::vector<std::string_view> keys;
  keys.reserve(items->size());
  for (const SortItem& item : *items) keys.push_back(item.key);
  const std::vector<uint32_t> order = KeySortOrder(keys, show_pass);
  std::vector<SortItem> sorted;
  sorted.reserve(order.size());
  for (uint32_t k : order) sorted.push_back(std::move((*items)[k]));
  *items = std::move(sorted);
}

}  // namespace checkbook::rebuild
