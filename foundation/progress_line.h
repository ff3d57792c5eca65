// A running counter that overwrites itself in place: before each value it
// writes as many backspace codes as the counter is wide, so the first value
// stands that many columns left of where the cursor was.
#ifndef CHECKBOOK_FOUNDATION_PROGRESS_LINE_H_
#define CHECKBOOK_FOUNDATION_PROGRESS_LINE_H_

#include <string>
#include <string_view>

#include "foundation/line_output.h"

namespace checkbook {

class ProgressLine {
 public:
  // `out` must outlive the progress line; `backspace` is the start-up code.
  ProgressLine(LineOutput& out, char backspace, int width);

  // Backs up the width, then writes `value` (a formatted number or a text
  // field; one wider than the width runs on to the right).
  void Show(std::string_view value);
  // `value` in the edit pattern `pattern`.
  void Show(std::string_view pattern, int value);

 private:
  LineOutput& out_;
  std::string back_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_PROGRESS_LINE_H_
