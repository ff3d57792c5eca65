#include "book/key_sort.h"

#include <algorithm>
#include <cstring>

namespace checkbook::rebuild {

namespace {

bool KeyLess(const SortItem& a, const SortItem& b) {
  size_t n = std::min(a.key.size(), b.key.size());
  int c = std::memcmp(a.key.data(), b.key.data(), n);
  return c != 0 ? c < 0 : a.key.size() < b.key.size();
}

// One pass over one gap chain. Each element walks left past every element not
// less than itself, so it lands before the equal keys already in place: the
// chain ends sorted with each run of equal keys in reverse of the order it had
// before the pass. A stable sort of the reversed chain gives that same order
// without the walk, whose cost grows with the square of a run of equal keys.
void SortChain(std::vector<SortItem>* items, size_t start, size_t gap,
               std::vector<SortItem>* chain) {
  chain->clear();
  for (size_t i = start; i < items->size(); i += gap) chain->push_back(std::move((*items)[i]));
  std::reverse(chain->begin(), chain->end());
  std::stable_sort(chain->begin(), chain->end(), KeyLess);
  size_t i = start;
  for (SortItem& item : *chain) {
    (*items)[i] = std::move(item);
    i += gap;
  }
}

}  // namespace

void KeySort(std::vector<SortItem>* items, const std::function<void(int)>& show_pass) {
  size_t gap = items->size();
  std::vector<SortItem> chain;
  for (int pass = 1;; ++pass) {
    gap /= 2;
    show_pass(pass);
    if (gap == 0) return;
    for (size_t start = 0; start < gap; ++start) SortChain(items, start, gap, &chain);
  }
}

}  // namespace checkbook::rebuild
