// A running counter that overwrites itself in place: before each value it
// writes as many backspace codes as the counter is wide, so the first value
// stands that many columns left of where the cursor was.
//
// A counter that changes thousands of times a second is paced: a value that
// would only overwrite the previous one cell for cell (as wide as the counter,
// printable ASCII, the backspace code 8, clear of both screen edges) waits
// while the last was drawn less than kPaceMs ago; a newer value replaces it
// unseen. The value waiting is drawn before anything else goes out on the
// line output, before the program waits for a key, and when the progress
// line ends; so the screen ends exactly as if every value had been drawn.
// Any other value is drawn at once, as it always was, and once a value had
// other bytes than printable ASCII every later one is drawn too.
#ifndef CHECKBOOK_FOUNDATION_PROGRESS_LINE_H_
#define CHECKBOOK_FOUNDATION_PROGRESS_LINE_H_

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/edit_pattern.h"
#include "foundation/line_output.h"
#include "foundation/platform.h"

namespace checkbook {

class ProgressLine final : private LineOutput::Held {
 public:
  // About 30 redraws a second.
  static constexpr int64_t kPaceMs = 33;

  // `out` and `clock` must outlive the progress line; `backspace` is the
  // start-up code.
  ProgressLine(LineOutput& out, char backspace, int width, Clock& clock);
  // Draws the value still waiting.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Backs up the width, then writes `value` (a formatted number or a text
  // field; one wider than the width runs on to the right).
  void Show(std::string_view value);
  // Integers in the edit pattern `pattern`, one per field.
  void Show(std::string_view pattern, std::initializer_list<int> values);
  void Show(std::string_view pattern, int value) { Show(pattern, {value}); }

 private:
  static bool Plain(std::string_view text);
  // Whether drawing a plain value of `length` now would write exactly the
  // cells the last value took and leave the cursor where it is.
  bool InPlace(size_t length) const;
  // For a value in place: true when it is to wait (the last was drawn less
  // than kPaceMs ago), false when it is to be drawn now.
  bool HoldBack();
  void Draw(std::string_view value);
  void Release() override;

  LineOutput& out_;
  std::string back_;
  Clock& clock_;
  std::optional<int64_t> drawn_ms_;            // when a value in place was last drawn
  std::optional<IntegerEditPattern> pattern_;  // the last one shown
  bool pattern_plain_ = true;
  std::string waiting_;              // a value given as text
  std::vector<int> waiting_values_;  // or the values for pattern_
  bool waiting_is_pattern_ = false;
  std::string formatted_;  // kept for its room
  bool holding_ = false;
  bool plain_ = true;  // no value had bytes other than printable ASCII
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_PROGRESS_LINE_H_
