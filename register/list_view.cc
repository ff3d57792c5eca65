/*
 * Turns moving keys into a new chosen line and first visible line, then clamps both to the list.
 */
#include "register/list_view.h"

#include <algorithm>

namespace checkbook::check_register {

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
      // Both move by a screen, so the choice keeps its row unless an end of the list is reached.
      chosen -= rows;
      top -= rows;
      break;
    case NavKey::kPageDown:
      chosen += rows;
      top += rows;
      break;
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
  // The outer max turns the -1 of an empty list into 0.
  chosen = std::max(0, std::min(chosen, count - 1));
  top = std::max(0, std::min(top, count - rows));
  if (chosen < top) top = chosen;
  // With 14 rows, chosen 20 and top 0, top becomes 7 and the choice stands on the last row.
  if (chosen >= top + rows) top = chosen - rows + 1;
  top = std::max(0, top);
}

}  // namespace checkbook::check_register
