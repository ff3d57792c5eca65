// The key sort that orders every index: a Shell sort whose gap is halved on
// every pass. Equal keys are exchanged too, so the order in which they come
// out is part of what the index files hold; this sort gives exactly that
// order.
#ifndef CHECKBOOK_BOOK_REBUILD_KEY_SORT_H_
#define CHECKBOOK_BOOK_REBUILD_KEY_SORT_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace checkbook::rebuild {

// One element of the sort arrays: a key and the number of the work record it
// came from.
struct SortItem {
  std::string key;  // all keys of one sort have the same width
  int pointer = 0;
};

// Sorts `items` ascending by key, keys compared byte by byte as unsigned
// values. The gap runs N/2, N/4, ... (integer parts) down to 1; within a pass
// every element, taken in turn, walks towards the front of its gap chain past
// each element whose key is not less than its own. `show_pass` gets the pass
// number before each pass, the final one of gap 0 included: N = 1000 shows 1
// to 10, N = 0 and N = 1 show 1 alone.
void KeySort(std::vector<SortItem>* items, const std::function<void(int)>& show_pass);

// The same sort of `keys` alone: the keys' places (from 0) in sorted order.
std::vector<uint32_t> KeySortOrder(std::span<const std::string_view> keys,
                                   const std::function<void(int)>& show_pass);

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_BOOK_REBUILD_KEY_SORT_H_
