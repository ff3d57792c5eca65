// An 80x25 text screen that renders what a program wrote (code page 437 bytes
// with ANSI sequences), so tests can compare whole screens with golden text.
#ifndef CHECKBOOK_FOUNDATION_SCREEN_GRID_H_
#define CHECKBOOK_FOUNDATION_SCREEN_GRID_H_

#include <string>
#include <string_view>
#include <vector>

namespace checkbook {

class ScreenGrid {
 public:
  static constexpr int kColumns = 80, kRows = 25;
  ScreenGrid();

  // Carriage return, line feed, backspace (8), ESC [ r ; c f or H, ESC [ 2 J
  // (clear and home, as on the suite's original terminals); other SGR and
  // control sequences change no cell. A line past row 25 scrolls the screen.
  void Feed(std::string_view bytes);

  // The screen as UTF-8 lines, trailing blanks cut, trailing empty lines left out.
  std::string Text() const;
  int row() const { return row_ + 1; }
  int column() const { return col_ + 1; }

 private:
  void Put(unsigned char c);
  void LineFeed();
  void Clear();
  void Sequence(std::string_view params, char final);
  static std::string RowText(const std::string& row);

  std::vector<std::string> cells_;  // kRows rows of kColumns bytes
  int row_ = 0, col_ = 0;
  std::string pending_;  // an unfinished escape sequence
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_SCREEN_GRID_H_
