// REGISTER's screens are drawn row by row at fixed places: each row is
// written whole (its cursor position, then its 80 characters, part of it in
// reverse video where asked) and only when it differs from what the screen
// shows, so moving through the register sends a row or two, not a screen.
#ifndef CHECKBOOK_REGISTER_CANVAS_H_
#define CHECKBOOK_REGISTER_CANVAS_H_

#include <array>
#include <string>
#include <string_view>

#include "foundation/console.h"

namespace checkbook::check_register {

class Canvas {
 public:
  static constexpr int kRows = 25, kColumns = 80;

  explicit Canvas(Screen& screen) : screen_(screen) {}

  // Clears the screen with the suite's clear step; every row is written anew.
  void Clear();
  // Row 1 to 25, its text cut or filled with blanks to 80 columns (79 on row
  // 25, so that no terminal scrolls); columns `reverse_from` to `reverse_to`
  // (from 1, inclusive) in reverse video. Control characters show as blanks.
  void Row(int row, std::string_view text, int reverse_from = 0, int reverse_to = 0);
  // Where the cursor waits (where the typing goes).
  void Cursor(int row, int column);

 private:
  Screen& screen_;
  std::array<std::string, kRows + 1> shown_;  // as written, reverse span included
};

}  // namespace checkbook::check_register

#endif  // CHECKBOOK_REGISTER_CANVAS_H_
