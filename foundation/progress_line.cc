#include "foundation/progress_line.h"

#include <algorithm>

#include "foundation/edit_pattern.h"

namespace checkbook {

namespace {

// Past it a terminal wraps, and how a backspace leaves the last column
// differs from one terminal to the next.
constexpr int kLastColumn = 80;

}  // namespace

ProgressLine::ProgressLine(LineOutput& out, char backspace, int width, Clock& clock)
    : out_(out), back_(static_cast<size_t>(width), backspace), clock_(clock) {}

ProgressLine::~ProgressLine() {
  if (holding_) out_.ReleaseHeld();
}

void ProgressLine::Show(std::string_view value) {
  // A control byte or a byte above 126 can leave the terminal in the midst of
  // a sequence that takes the bytes after it, so that no later value is sure
  // to land where the last one did.
  if (!std::all_of(value.begin(), value.end(), [](char c) { return c >= ' ' && c <= '~'; })) {
    plain_ = false;
  }
  if (InPlace(value)) {
    const int64_t now = clock_.MonotonicMs();
    if (drawn_ms_ && now - *drawn_ms_ < kPaceMs) {
      waiting_.assign(value);
      if (!holding_) out_.Hold(this);
      holding_ = true;
      return;
    }
    drawn_ms_ = now;
    // This value overwrites the one waiting cell for cell.
    if (holding_) out_.Hold(nullptr);
    holding_ = false;
  } else if (holding_) {
    out_.ReleaseHeld();
  }
  Draw(value);
}

void ProgressLine::Show(std::string_view pattern, std::initializer_list<int> values) {
  Show(FormatEditPatternIntegers(pattern, values));
}

bool ProgressLine::InPlace(std::string_view value) const {
  if (!plain_ || back_.empty() || back_[0] != '\b' || value.size() != back_.size()) return false;
  const int column = out_.column();
  return column - static_cast<int>(back_.size()) >= 1 && column <= kLastColumn;
}

void ProgressLine::Draw(std::string_view value) {
  out_.Control(back_);
  // A terminal does not back up past the first column.
  out_.set_column(std::max(1, out_.column() - static_cast<int>(back_.size())));
  out_.Text(value);
}

void ProgressLine::Release() {
  holding_ = false;
  Draw(waiting_);
  // The next value, after whatever made this one land, shows at once.
  drawn_ms_.reset();
}

}  // namespace checkbook
