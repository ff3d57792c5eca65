#include "foundation/line_output.h"

#include "foundation/edit_pattern.h"

namespace checkbook {

LineOutput& LineOutput::Text(std::string_view text) {
  sink_(text);
  column_ += static_cast<int>(text.size());
  return *this;
}

LineOutput& LineOutput::Control(std::string_view bytes) {
  sink_(bytes);
  return *this;
}

LineOutput& LineOutput::Number(long value) {
  std::string s = value < 0 ? std::to_string(value) : " " + std::to_string(value);
  return Text(s + " ");
}

LineOutput& LineOutput::Tab(int c) {
  if (column_ > c) EndLine();
  if (column_ < c) Text(std::string(static_cast<size_t>(c - column_), ' '));
  return *this;
}

LineOutput& LineOutput::NextZone() {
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
  sink_("\r\n");
  column_ = 1;
  return *this;
}

}  // namespace checkbook
