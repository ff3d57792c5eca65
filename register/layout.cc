/*
 * Builds the frame rows, heading and amount columns as text of fixed width, so that screens can
 * put them on the canvas without measuring.
 */
#include "register/layout.h"

#include "book/entry_rules.h"
#include "foundation/console.h"
#include "foundation/edit_pattern.h"

namespace checkbook::check_register {

namespace {

// The title centred in a run of `width` fill characters.
std::string Titled(char fill, std::string_view title, size_t width) {
  std::string bar(width, fill);
  // A title needs a blank on both sides: 76 characters still fit in 78, while 77 leave the bar
  // plain.
  if (title.empty() || title.size() + 2 > width) return bar;
  std::string t = " " + std::string(title) + " ";
  // An odd remainder goes to the right: "ABC" takes 5 of 78 columns, with 36 fill characters
  // before it and 37 after.
  bar.replace((width - t.size()) / 2, t.size(), t);
  return bar;
}

}  // namespace

std::string FrameTop(std::string_view title) {
  return kTopLeft + Titled(kDouble, title, kInnerWidth) + kTopRight;
}

std::string FrameRule(std::string_view title) {
  return kRuleLeft + Titled(kSingle, title, kInnerWidth) + kRuleRight;
}

std::string FrameBottom() { return kBottomLeft + std::string(kInnerWidth, kDouble) + kBottomRight; }

std::string Framed(std::string_view inner) {
  std::string s(inner.substr(0, std::min<size_t>(inner.size(), kInnerWidth)));
  s.resize(kInnerWidth, ' ');
  return kSide + s + kSide;
}

void DrawHeading(Canvas& canvas, const StartupSettings& settings,
                 const std::array<std::string, 3>& right) {
  for (size_t i = 0; i < 3; ++i) {
    std::string title = settings.titles[i];
    title.resize(28, ' ');
    // 17 blanks, 28 title characters and 3 blanks make 48, which puts `right` at column 49.
    std::string row = std::string(17, ' ') + title + "   " + right[i];
    canvas.Row(static_cast<int>(i) + 1, row, 18, 45);
  }
}

// For width 13 the pattern is 2 + 8 + 3 characters. At least one digit place is kept, however
// narrow the column.
std::string AmountColumn(const Amount& value, int width) {
  // "$$" then width - 5 digit places, the point and two decimals.
  std::string pattern =
      "$$" + std::string(static_cast<size_t>(std::max(width - 5, 1)), '#') + ".##";
  std::string text = FormatEditPattern(pattern, {value});
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return text;
}

}  // namespace checkbook::check_register
