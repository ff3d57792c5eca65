/*
 * Turns moving keys into a chosen item and a first visible row, where one item may take several
 * rows. RowOf and ItemAt convert between items and rows, and Move finishes in Clamp, so its steps
 * may overshoot either end.
 */
#include "register/list_view.h"

#include <algorithm>

namespace checkbook::check_register {

int ListView::RowOf(int item) const {
  int row = item;
  for (int i = 0; i < item && i < static_cast<int>(below.size()); ++i) {
    row += below[static_cast<size_t>(i)];
  }
  return row;
}

int ListView::ItemAt(int row) const {
  if (row < 0) return -1;
  if (below.empty()) return std::min(row, count - 1);
  int at = 0;
  for (int i = 0; i < count; ++i) {
    at += 1 + below[static_cast<size_t>(i)];
    if (row < at) return i;
  }
  return count - 1;
}

bool ListView::Move(const Key& key) {
  if (!key.is_nav()) return false;
  switch (key.nav) {
    case NavKey::kUp:
      --chosen;
      break;
    case NavKey::kDown:
      ++chosen;
      break;
    case NavKey::kPageUp:
    case NavKey::kPageDown: {
      // A screen of rows: the chosen item stays on its row of the screen, as
      // far as the list goes.
      const int step = key.nav == NavKey::kPageUp ? -rows : rows;
      // A page counts rows, not items: with 4 rows on the screen and 3 below item 2, a page down
      // from item 0 wants row 4, which belongs to item 2.
      const int wanted = RowOf(std::max(chosen, 0)) + step;
      chosen = wanted < 0 ? 0 : ItemAt(wanted);
      top += step;
      break;
    }
    case NavKey::kHome:
      chosen = 0;
      break;
    case NavKey::kEnd:
      chosen = count - 1;
      break;
    default:
      return false;
  }
  Clamp();
  return true;
}

void ListView::Clamp() {
  // On an empty list this ends at 0, not -1.
  chosen = std::max(0, std::min(chosen, count - 1));
  top = std::max(0, std::min(top, Rows() - rows));
  const int row = RowOf(chosen);
  const int last =
      row + (chosen < static_cast<int>(below.size()) ? below[static_cast<size_t>(chosen)] : 0);
  if (row < top) top = row;
  // Where the item and its rows are taller than the screen, its own row wins and goes to the top.
  if (last >= top + rows) top = std::min(row, last - rows + 1);
  top = std::max(0, top);
}

}  // namespace checkbook::check_register
