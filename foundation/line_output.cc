/*
 * Sends text to a sink while tracking the column that the next character will take. Text, Line,
 * Control and EndLine write to the sink, and the other writers are built on them. Each of the four
 * first puts out held output, which keeps the order right.
 */
#include "foundation/line_output.h"

#include <algorithm>

#include "foundation/edit_pattern.h"
#include "foundation/text.h"

namespace checkbook {

void LineOutput::Hold(Held* held) {
  if (held_ != held && held) ReleaseHeld();
  held_ = held;
}

void LineOutput::ReleaseHeld() {
  if (!held_) return;
  // The pointer is cleared first, so a Release that writes through this object finds nothing held
  // and does not recurse.
  Held* held = held_;
  held_ = nullptr;
  held->Release();
}

LineOutput& LineOutput::Text(std::string_view text) {
  ReleaseHeld();
  column_ += static_cast<int>(text.size());
  // 80 characters from column 1 leave column 81, with nothing wrapped yet; 82 means a wrap.
  if (column_ > kColumns + 1) exact_ = false;
  if (controls_ == Controls::kKeep || std::none_of(text.begin(), text.end(), IsControl)) {
    sink_(text);
    return *this;
  }
  sink_(Printable(text));
  return *this;
}

LineOutput& LineOutput::Line(std::string_view text) {
  if (controls_ == Controls::kBlank && std::any_of(text.begin(), text.end(), IsControl)) {
    return Text(text).EndLine();
  }
  ReleaseHeld();
  line_.assign(text);
  line_ += "\r\n";
  sink_(line_);
  column_ = 1;
  exact_ = true;
  return *this;
}

LineOutput& LineOutput::Control(std::string_view bytes) {
  ReleaseHeld();
  sink_(bytes);
  return *this;
}

LineOutput& LineOutput::Number(long value) {
  std::string s = value < 0 ? std::to_string(value) : " " + std::to_string(value);
  return Text(s + " ");
}

LineOutput& LineOutput::Tab(int c) {
  // From column 12, Tab(10) ends the line and writes 9 blanks.
  if (column_ > c) EndLine();
  if (column_ < c) Text(std::string(static_cast<size_t>(c - column_), ' '));
  return *this;
}

LineOutput& LineOutput::NextZone() {
  // The comparison is strict: from column 15 the next zone is 29.
  for (int zone = 15; zone <= 71; zone += 14) {
    if (zone > column_) return Tab(zone);
  }
  return EndLine();
}

LineOutput& LineOutput::Pattern(std::string_view pattern, std::initializer_list<double> values) {
  return Text(FormatEditPattern(pattern, values));
}

LineOutput& LineOutput::Pattern(std::string_view pattern, std::initializer_list<Amount> values) {
  return Text(FormatEditPattern(pattern, values));
}

LineOutput& LineOutput::EndLine() {
  ReleaseHeld();
  sink_("\r\n");
  column_ = 1;
  exact_ = true;
  return *this;
}

}  // namespace checkbook
