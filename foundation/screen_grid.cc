#include "foundation/screen_grid.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/cp437.h"

namespace checkbook {

ScreenGrid::ScreenGrid() { Clear(); }

void ScreenGrid::Clear() {
  cells_.assign(kRows, std::string(kColumns, ' '));
  row_ = col_ = 0;
}

void ScreenGrid::LineFeed() {
  if (++row_ < kRows) return;
  cells_.erase(cells_.begin());
  cells_.emplace_back(kColumns, ' ');
  row_ = kRows - 1;
}

void ScreenGrid::Put(unsigned char c) {
  if (col_ >= kColumns) {  // wraps like a terminal: on the next character
    col_ = 0;
    LineFeed();
  }
  cells_[row_][col_++] = static_cast<char>(c);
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
    row_ = std::max(0, std::min(kRows - 1, (r ? r : 1) - 1));
    col_ = std::max(0, std::min(kColumns - 1, (c ? c : 1) - 1));
  }
}

void ScreenGrid::Feed(std::string_view bytes) {
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (!pending_.empty()) {
      pending_ += ch;
      if (pending_.size() == 2 && c != '[') {
        pending_.clear();  // not a control sequence; dropped
      } else if (pending_.size() > 2 && c >= 0x40 && c <= 0x7E) {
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
      if (col_ > 0) --col_;
    } else if (c >= 32 && c != 127) {
      Put(c);
    }
  }
}

std::string ScreenGrid::RowText(const std::string& row) {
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

}  // namespace checkbook
