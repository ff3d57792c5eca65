// The chosen line of a list seen through the rows of a screen (fourteen
// unless it says otherwise): the arrow keys move it a line, Page Up and Page
// Down a screen, Home and End to the first and the last; the rows follow it.
#ifndef CHECKBOOK_REGISTER_LIST_VIEW_H_
#define CHECKBOOK_REGISTER_LIST_VIEW_H_

#include "foundation/platform.h"
#include "register/layout.h"

namespace checkbook::check_register {

struct ListView {
  int count = 0;         // lines in the list
  int chosen = 0;        // from 0; meaningless while count is 0
  int top = 0;           // the line on the first row
  int rows = kLineRows;  // rows the list has on the screen

  // True when `key` was a moving key (moved or not).
  bool Move(const Key& key);
  // Holds chosen within the list and top so that chosen is in view.
  void Clamp();
  void ToEnd() {
    chosen = count - 1;
    Clamp();
  }
};

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_LIST_VIEW_H_
