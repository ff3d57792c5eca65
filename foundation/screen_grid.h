// A text screen, 80x25 unless told otherwise, that renders what a program
// wrote (code page 437 bytes with ANSI sequences): tests compare whole screens
// with golden text, and the real terminal keeps one to repaint itself.
#ifndef CHECKBOOK_FOUNDATION_SCREEN_GRID_H_
#define CHECKBOOK_FOUNDATION_SCREEN_GRID_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace checkbook {

class ScreenGrid {
 public:
  static constexpr int kColumns = 80, kRows = 25;
  ScreenGrid() : ScreenGrid(kRows, kColumns) {}
  ScreenGrid(int rows, int columns);

  // Carriage return, line feed, backspace (8), ESC [ r ; c f or H, ESC [ n C
  // (forward, stopping at the last column), ESC [ 2 J
  // (clear and home, as on the suite's original terminals), the video
  // attributes of ESC [ ... m (bold 1, underline 4, blink 5, reverse 7, 0 and
  // 22/24/25/27 to end them), ESC 7 and ESC 8 (save and restore the cursor
  // and attributes); other control sequences change no cell. A line past the
  // last row scrolls the screen.
  void Feed(std::string_view bytes);

  // Lines that scroll off are kept for History() unless this is turned off
  // (a terminal that runs for hours keeps only its screen).
  void set_keep_history(bool keep) { keep_history_ = keep; }

  // The screen as UTF-8 lines, trailing blanks cut, trailing empty lines left out.
  std::string Text() const;
  // Every line that scrolled off since the last clear, then the screen.
  std::string History() const;
  // Bytes that draw this screen anew on a terminal of its size, from whatever
  // that terminal shows: every cell with its attributes, the saved cursor,
  // then the cursor and the attributes where they are now.
  std::string Repaint() const;

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int row() const { return row_ + 1; }
  int column() const { return col_ + 1; }
  bool normal_attributes() const { return attributes_ == 0; }

 private:
  struct Cursor {
    int row = 0, col = 0;
    uint8_t attributes = 0;
  };
  void Put(unsigned char c);
  void LineFeed();
  void Clear();
  void Sequence(std::string_view params, char final);
  void SelectAttributes(std::string_view params);
  static std::string RowText(const std::string& row);

  int rows_, columns_;
  std::vector<std::string> cells_;          // rows_ rows of columns_ bytes
  std::vector<std::string> attributes_of_;  // the same shape: each cell's attribute bits
  std::vector<std::string> scrolled_;
  bool keep_history_ = true;
  // col_ == columns_ after the last column is written: the next character
  // goes to the next line, as on a terminal.
  int row_ = 0, col_ = 0;
  uint8_t attributes_ = 0;
  Cursor saved_;
  std::string pending_;  // an unfinished escape sequence
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_SCREEN_GRID_H_
