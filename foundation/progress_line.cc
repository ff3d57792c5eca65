#include "foundation/progress_line.h"

#include <algorithm>

#include "foundation/edit_pattern.h"

namespace checkbook {

ProgressLine::ProgressLine(LineOutput& out, char backspace, int width)
    : out_(out), back_(static_cast<size_t>(width), backspace) {}

void ProgressLine::Show(std::string_view value) {
  out_.Control(back_);
  // A terminal does not back up past the first column.
  out_.set_column(std::max(1, out_.column() - static_cast<int>(back_.size())));
  out_.Text(value);
}

void ProgressLine::Show(std::string_view pattern, int value) {
  Show(FormatEditPattern(pattern, {static_cast<double>(value)}));
}

}  // namespace checkbook
