#include "foundation/progress_line.h"

#include <algorithm>
#include <span>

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
  if (!Plain(value)) plain_ = false;
  if (InPlace(value.size())) {
    if (HoldBack()) {
      waiting_.assign(value);
      waiting_is_pattern_ = false;
      return;
    }
  } else if (holding_) {
    out_.ReleaseHeld();
  }
  Draw(value);
}

void ProgressLine::Show(std::string_view pattern, std::initializer_list<int> values) {
  const std::span<const int> given(values.begin(), values.size());
  // The pattern's own characters are the only ones that could be other than
  // printable; a value that fits its field keeps the text as long as the
  // pattern. So a value that waits is not even formatted.
  if (!pattern_ || pattern_->pattern() != pattern) {
    if (holding_ && waiting_is_pattern_) {
      // What waits is made text while its pattern is still at hand.
      pattern_->Format(waiting_values_, &waiting_);
      waiting_is_pattern_ = false;
    }
    pattern_.emplace(pattern);
    pattern_plain_ = Plain(pattern);
  }
  if (!pattern_plain_) plain_ = false;
  if (InPlace(pattern.size()) && pattern_->Fits(given)) {
    if (HoldBack()) {
      waiting_values_.assign(given.begin(), given.end());
      waiting_is_pattern_ = true;
      return;
    }
  } else if (holding_) {
    out_.ReleaseHeld();
  }
  pattern_->Format(given, &formatted_);
  Draw(formatted_);
}

bool ProgressLine::Plain(std::string_view text) {
  // A control byte or a byte above 126 can leave the terminal in the midst of
  // a sequence that takes the bytes after it, so that no later value is sure
  // to land where the last one did.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

bool ProgressLine::InPlace(size_t length) const {
  if (!plain_ || back_.empty() || back_[0] != '\b' || length != back_.size()) return false;
  const int column = out_.column();
  return column - static_cast<int>(back_.size()) >= 1 && column <= kLastColumn;
}

bool ProgressLine::HoldBack() {
  const int64_t now = clock_.MonotonicMs();
  if (drawn_ms_ && now - *drawn_ms_ < kPaceMs) {
    if (!holding_) out_.Hold(this);
    holding_ = true;
    return true;
  }
  drawn_ms_ = now;
  // The value drawn now overwrites the one waiting cell for cell.
  if (holding_) out_.Hold(nullptr);
  holding_ = false;
  return false;
}

void ProgressLine::Draw(std::string_view value) {
  out_.Control(back_);
  // A terminal does not back up past the first column.
  out_.set_column(std::max(1, out_.column() - static_cast<int>(back_.size())));
  out_.Text(value);
}

void ProgressLine::Release() {
  holding_ = false;
  if (waiting_is_pattern_) {
    pattern_->Format(waiting_values_, &formatted_);
    Draw(formatted_);
  } else {
    Draw(waiting_);
  }
  // The next value, after whatever made this one land, shows at once.
  drawn_ms_.reset();
}

}  // namespace checkbook
