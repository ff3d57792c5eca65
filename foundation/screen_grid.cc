/*
 * Keeps a grid of characters and a matching grid of attribute bits, and updates both from a stream
 * of terminal output. Feed splits the stream: printable bytes go to Put, and finished escape
 * sequences go to Sequence, which moves the cursor, clears, or changes the attributes that later
 * characters take. An unfinished sequence stays in pending_, so a stream may be cut anywhere
 * between calls. Text and History give the result as UTF-8, while Repaint turns the state back
 * into bytes that recreate it.
 */
#include "foundation/screen_grid.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/cp437.h"

namespace checkbook {

namespace {

// One bit each, so that a cell's whole attribute set fits in one byte of attributes_of_.
constexpr uint8_t kBold = 1, kUnderline = 2, kBlink = 4, kReverse = 8;

// ESC [ 0 ... m for an attribute set: from normal, whatever was on before.
std::string Sgr(uint8_t a) {
  // The leading 0 makes the result independent of earlier attributes: bold with reverse (1 | 8 =
  // 9) gives ESC [0;1;7m.
  std::string s = "\x1b[0";
  if (a & kBold) s += ";1";
  if (a & kUnderline) s += ";4";
  if (a & kBlink) s += ";5";
  if (a & kReverse) s += ";7";
  return s + "m";
}

std::string MoveTo(int row, int col) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

}  // namespace

ScreenGrid::ScreenGrid(int rows, int columns)
    : rows_(std::max(rows, 1)), columns_(std::max(columns, 1)) {
  Clear();
}

void ScreenGrid::Clear() {
  cells_.assign(static_cast<size_t>(rows_), std::string(static_cast<size_t>(columns_), ' '));
  attributes_of_.assign(static_cast<size_t>(rows_),
                        std::string(static_cast<size_t>(columns_), '\0'));
  // The history goes too, but the current attributes, the saved cursor and pending_ are left as
  // they are.
  scrolled_.clear();
  row_ = col_ = 0;
}

void ScreenGrid::LineFeed() {
  // The column is kept; only a carriage return or a wrap sets it to 0.
  if (++row_ < rows_) return;
  if (keep_history_) scrolled_.push_back(RowText(cells_.front()));
  cells_.erase(cells_.begin());
  cells_.emplace_back(static_cast<size_t>(columns_), ' ');
  // Both grids must scroll together, or cells would take the attributes of another row.
  attributes_of_.erase(attributes_of_.begin());
  attributes_of_.emplace_back(static_cast<size_t>(columns_), '\0');
  row_ = rows_ - 1;
}

void ScreenGrid::Put(unsigned char c) {
  // After 80 characters on an 80-column screen col_ is 80 and nothing has moved yet; the 81st goes
  // to the start of the next row.
  if (col_ >= columns_) {  // wraps like a terminal: on the next character
    col_ = 0;
    LineFeed();
  }
  auto r = static_cast<size_t>(row_);
  auto k = static_cast<size_t>(col_++);
  cells_[r][k] = static_cast<char>(c);
  attributes_of_[r][k] = static_cast<char>(attributes_);
}

void ScreenGrid::SelectAttributes(std::string_view params) {
  struct Code {
    int code;
    uint8_t bit;
    bool on;
  };
  static constexpr Code kCodes[] = {
      {1, kBold, true},   {4, kUnderline, true},   {5, kBlink, true},   {7, kReverse, true},
      {22, kBold, false}, {24, kUnderline, false}, {25, kBlink, false}, {27, kReverse, false},
  };
  size_t start = 0;
  for (;;) {
    size_t end = params.find(';', start);
    // An empty parameter reads as 0, so ESC [m resets like ESC [0m. Codes run from left to right:
    // "0;7" clears all, then sets reverse.
    int p = std::atoi(std::string(params.substr(start, end - start)).c_str());
    if (p == 0) attributes_ = 0;
    for (const Code& k : kCodes) {
      if (k.code != p) continue;
      attributes_ = static_cast<uint8_t>(k.on ? attributes_ | k.bit : attributes_ & ~k.bit);
    }
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

void ScreenGrid::Sequence(std::string_view params, char final) {
  if (final == 'J' && params == "2") {
    Clear();
  } else if (final == 'f' || final == 'H') {
    size_t semi = params.find(';');
    int r = std::atoi(std::string(params.substr(0, semi)).c_str());
    int c = semi == std::string_view::npos
                ? 1
                : std::atoi(std::string(params.substr(semi + 1)).c_str());
    // A missing or zero coordinate means 1, and the rest is held to the screen: "5;10" gives row_
    // 4 and col_ 9.
    row_ = std::max(0, std::min(rows_ - 1, (r ? r : 1) - 1));
    col_ = std::max(0, std::min(columns_ - 1, (c ? c : 1) - 1));
  } else if (final == 'C') {
    const int n = std::atoi(std::string(params).c_str());
    // The outer max keeps a waiting wrap: at col_ 80 of 80 the inner min gives 79, which would
    // otherwise move the cursor back.
    col_ = std::max(col_, std::min(columns_ - 1, col_ + (n ? n : 1)));
  } else if (final == 'm') {
    SelectAttributes(params);
  }
}

void ScreenGrid::Feed(std::string_view bytes) {
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (!pending_.empty()) {
      pending_ += ch;
      if (pending_.size() == 2 && c != '[') {
        if (c == '7') saved_ = {row_, col_, attributes_};
        if (c == '8') {
          row_ = saved_.row;
          col_ = saved_.col;
          attributes_ = saved_.attributes;
        }
        pending_.clear();  // any other escape is dropped
      } else if (pending_.size() > 2 && c >= 0x40 && c <= 0x7E) {
        // Drops ESC [ in front and the final byte behind: ESC [5;10f passes "5;10". The view
        // points into pending_, so pending_ may be cleared only afterwards.
        Sequence(std::string_view(pending_).substr(2, pending_.size() - 3), ch);
        pending_.clear();
      }
      continue;
    }
    if (c == 27) {
      pending_.assign(1, static_cast<char>(27));
    } else if (c == '\r') {
      col_ = 0;
    } else if (c == '\n') {
      LineFeed();
    } else if (c == 8) {
      // Only moves the cursor; the character under it stays.
      if (col_ > 0) --col_;
    } else if (c >= 32 && c != 127) {
      Put(c);
    }
  }
}

std::string ScreenGrid::Repaint() const {
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  // Tracks the attributes now on at the receiving terminal, so that a new sequence goes out only
  // where they change.
  uint8_t on = 0;
  auto cell = [&](int r, int c) {
    auto a = static_cast<uint8_t>(attributes_of_[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    if (a != on) out += Sgr(on = a);
    out += cells_[static_cast<size_t>(r)][static_cast<size_t>(c)];
  };
  for (int r = 0; r < rows_; ++r) {
    const std::string& text = cells_[static_cast<size_t>(r)];
    const std::string& attrs = attributes_of_[static_cast<size_t>(r)];
    int last = columns_ - 1;
    // The clear above already left normal blanks, so trailing ones are skipped. A reverse or
    // underlined blank is visible and must be drawn.
    while (last >= 0 && text[static_cast<size_t>(last)] == ' ' &&
           attrs[static_cast<size_t>(last)] == '\0') {
      --last;
    }
    if (last < 0) continue;
    // Positioning each row avoids line feeds, so a full last row does not scroll the terminal.
    out += MoveTo(r, 0);
    for (int c = 0; c <= last; ++c) cell(r, c);
  }
  // The saved cursor, for an ESC 8 to come ("\0337" is ESC 7).
  out += Sgr(saved_.attributes) + MoveTo(saved_.row, std::min(saved_.col, columns_ - 1));
  out += "\0337";
  on = saved_.attributes;
  if (col_ < columns_) {
    out += MoveTo(row_, col_);
  } else {
    // Past the last column: writing that cell again leaves the terminal
    // waiting to wrap, as it was.
    out += MoveTo(row_, columns_ - 1);
    cell(row_, columns_ - 1);
  }
  // Must come last, since redrawing the last cell may have switched to that cell's attributes.
  if (on != attributes_) out += Sgr(attributes_);
  return out;
}

std::string ScreenGrid::RowText(const std::string& row) {
  // Trims the code page 437 bytes before converting them; attributes are not consulted, so a
  // reverse blank at the end is cut as well.
  size_t end = row.find_last_not_of(' ');
  std::string text = end == std::string::npos ? "" : row.substr(0, end + 1);
  return Cp437ToUtf8(text);
}

std::string ScreenGrid::Text() const {
  std::vector<std::string> rows;
  for (const auto& r : cells_) rows.push_back(RowText(r));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (const auto& r : rows) out += r + "\n";
  return out;
}

std::string ScreenGrid::History() const {
  std::string out;
  for (const auto& r : scrolled_) out += r + "\n";
  return out + Text();
}

}  // namespace checkbook
