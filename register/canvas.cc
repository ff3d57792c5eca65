/*
 * Paints whole rows and remembers each in shown_, so drawing a page again sends only the rows that
 * changed. Text put on the screen by other means is unknown to it until Clear forgets all rows.
 */
#include "register/canvas.h"

#include "foundation/text.h"

namespace checkbook::check_register {

void Canvas::Clear() {
  screen_.out().Control(kNormal);
  screen_.Clear();
  for (std::string& row : shown_) row = std::string(1, '\0');  // matches no row
}

void Canvas::Row(int row, std::string_view text, int reverse_from, int reverse_to) {
  if (row < 1 || row > kRows) return;
  // The last row stays one column short, as filling the bottom right corner can make a terminal
  // scroll.
  const size_t width = row == kRows ? kColumns - 1 : kColumns;
  std::string line(text.substr(0, std::min(text.size(), width)));
  MaskControls(&line);
  line.resize(width, ' ');
  // The range is in the key so that a moved highlight repaints unchanged text.
  std::string key = line + std::to_string(reverse_from) + ":" + std::to_string(reverse_to);
  if (shown_[static_cast<size_t>(row)] == key) return;
  shown_[static_cast<size_t>(row)] = key;

  LineOutput& out = screen_.out();
  out.Control(CursorPosition(row, 1));
  if (reverse_from >= 1 && reverse_to >= reverse_from) {
    // For 2 to 79, one character stays plain and 78 are reversed.
    size_t from = static_cast<size_t>(reverse_from - 1);
    size_t to = std::min(static_cast<size_t>(reverse_to), width);
    out.Text(line.substr(0, from)).Control(kReverse);
    out.Text(line.substr(from, to - from)).Control(kNormal);
    out.Text(line.substr(to));
  } else {
    out.Text(line);
  }
  out.set_column(static_cast<int>(width) + 1);
}

void Canvas::Cursor(int row, int column) {
  screen_.out().Control(CursorPosition(row, column));
  screen_.out().set_column(column);
}

}  // namespace checkbook::check_register
