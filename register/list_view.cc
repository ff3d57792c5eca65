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
      chosen -= kLineRows;
      top -= kLineRows;
      break;
    case NavKey::kPageDown:
      chosen += kLineRows;
      top += kLineRows;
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
  chosen = std::max(0, std::min(chosen, count - 1));
  top = std::max(0, std::min(top, count - kLineRows));
  if (chosen < top) top = chosen;
  if (chosen >= top + kLineRows) top = chosen - kLineRows + 1;
  top = std::max(0, top);
}

}  // namespace checkbook::check_register
