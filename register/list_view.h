// The chosen line of a list seen through the rows of a screen (fourteen
// unless it says otherwise): the arrow keys move it a line, Page Up and Page
// Down a screen, Home and End to the first and the last; the rows follow it.
// An item may show rows below its own that are not chosen themselves (the
// parts of a split entry opened under it): the keys move from item to item,
// a page is a screen of rows, and the rows below the chosen item are kept in
// view as far as the screen holds them.
#ifndef CHECKBOOK_REGISTER_LIST_VIEW_H_
#define CHECKBOOK_REGISTER_LIST_VIEW_H_

#include <vector>

#include "foundation/platform.h"
#include "register/layout.h"

namespace checkbook::check_register {

struct ListView {
  int count = 0;         // items in the list
  int chosen = 0;        // from 0; meaningless while count is 0
  int top = 0;           // the row of the list on the screen's first row
  int rows = kLineRows;  // rows the list has on the screen
  // Rows shown below each item, for `count` items; empty when none has any.
  std::vector<int> below;

  // True when `key` was a moving key (moved or not).
  bool Move(const Key& key);
  // Holds chosen within the list and top so that chosen is in view.
  void Clamp();
  void ToEnd() {
    chosen = count - 1;
    Clamp();
  }
  // The list's row of item `item` (from 0), and the rows of the whole list.
  int RowOf(int item) const;
  int Rows() const { return RowOf(count); }
  // The item whose own row or rows below are row `row`; -1 above the first.
  int ItemAt(int row) const;
};

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_LIST_VIEW_H_
