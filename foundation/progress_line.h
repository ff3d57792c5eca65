// A running counter that overwrites itself in place: before each value it
// writes as many backspace codes as the counter is wide, so the first value
// stands that many columns left of where the cursor was.
//
// A counter that changes thousands of times a second is paced: it reaches the
// terminal about 30 times a second, and the screen ends exactly as if every
// value had been drawn, as the suite's 80-column screen draws them (a
// backspace stops at the first column; a line that runs past the last column
// goes on at the start of the next, scrolling at the bottom). The progress
// line follows the cursor through what its values draw; what is not sent yet
// waits as the cells it leaves and where it leaves the cursor, and goes out
// before anything else goes out on the line output, before the program waits
// for a key, and when the progress line ends. A value that overwrites the
// last one cell for cell waits as it is, not even formatted; a counter wider
// than its field (each value a little to the right of the last, so that the
// line creeps on and scrolls) waits as the cells its values leave. What goes
// out moves the cursor back only within a line and never past its first
// column, and ends a full line with a line end, so every terminal shows what
// the screen model shows.
//
// Where the cursor cannot be followed, every value is drawn as it comes, as
// it always was: once a value had other bytes than printable ASCII, with a
// backspace code other than 8, and from a column the line output does not
// know exactly.
#ifndef CHECKBOOK_FOUNDATION_PROGRESS_LINE_H_
#define CHECKBOOK_FOUNDATION_PROGRESS_LINE_H_

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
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
  // Sends what waits.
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
  // A screen row that values not yet sent have written on: its cells, of
  // which `lo` to `hi` (columns counted from 0) are theirs.
  struct Row {
    std::string cells;
    int lo = 0, hi = 0;
  };
  // A value that overwrites the last one cell for cell, waiting unformatted.
  enum class Waiting { kNothing, kText, kValues };

  // Values of a pattern kept unformatted, at most.
  static constexpr size_t kMostValues = 8;
  // The values' text length, the last one's when each value has as many
  // digits and the same sign as the last measured.
  struct SameLength {
    // For each value, from the least like it, how many more are.
    struct Alike {
      uint32_t least, more;
    };
    std::array<Alike, kMostValues> alike;
    size_t count;  // kNoLength when none measured
    size_t length;
  };
  static constexpr size_t kNoLength = ~size_t{0};

  static bool Plain(std::string_view text);
  static void CopyValues(std::span<const int> from, int* to);
  // Takes `pattern` for the values to come, making text of what waits in the
  // one before.
  void NewPattern(std::string_view pattern);
  // Takes in the values too, when no more than kMostValues.
  size_t LengthOf(std::span<const int> given) {
    const SameLength& same = same_length_;
    if (given.size() == same.count) {
      int* const to = Incoming();
      bool alike = true;
      for (size_t k = 0; k < given.size(); ++k) {
        const int v = given[k];
        to[k] = v;
        alike &= static_cast<uint32_t>(v) - same.alike[k].least <= same.alike[k].more;
      }
      if (alike) return same.length;
    }
    return Measure(given);
  }
  size_t Measure(std::span<const int> given);
  // Whether the cursor is followed; after other output, where the line
  // output says it is.
  bool Follow() { return plain_ && following_ && !resync_ ? true : Resync(); }
  bool Resync();
  // Whether a value of `length` from the cursor overwrites exactly the cells
  // the last one took and leaves the cursor where it is.
  bool InPlace(size_t length) const;
  // True when the pace lets a value out now (and counts it as sent).
  bool Due() {
    // Values that come less than a millisecond apart read the clock only now
    // and then.
    if (sent_ms_ && skipped_ < skip_) {
      ++skipped_;
      return false;
    }
    return ReadClock();
  }
  bool ReadClock();
  // A value to be drawn from the cursor as it stands after those traced.
  void Put(std::string_view value);
  // Draws `value` into the rows that wait.
  void Trace(std::string_view value);
  // A pattern's values to be drawn past the cursor, within its row: they
  // wait as the tail. False, taking nothing, for values that would wrap.
  bool PutTail(std::span<const int> given, int length);
  // The same for a counter creeping on, its tail's cells alike with those
  // last made: a few steps. False, taking nothing, for any other value.
  bool Creep(std::span<const int> given, size_t length);
  // Before a value of `length` is drawn from `col`: the tail's cells that it
  // leaves are made, and the row it starts on is there.
  void Prepare(int col, int length);
  // Of the tail, its first `n` cells (at most the row's width) are left on
  // its row.
  void LeaveTail(int n);
  // A blank row after those that wait, its cells from `lo` on not yet theirs.
  void AddRow(int lo);
  void WriteCells(int col, std::string_view cells);
  void WriteTail();
  void TraceWaiting();
  // Sends the rows that wait, then the cursor's move back to where the last
  // value left it; `hold_again` when the progress line goes on.
  void SendRows(bool hold_again);
  // Appends to `sending_` the cursor's move on its row from column `from` to
  // column `to` (from 0).
  void MoveTo(int from, int to);
  void SendInPlace(std::string_view value, bool hold_again);
  // One value as it comes, the cursor not followed.
  void DrawNow(std::string_view value);
  void Hold();
  void Unhold();
  void Release() override;

  LineOutput& out_;
  const char backspace_;
  const int width_;
  const std::string back_;
  Clock& clock_;
  std::optional<int64_t> sent_ms_;  // when a value last went out
  std::optional<int64_t> read_ms_;  // when the clock was last read
  int skip_ = 0, skipped_ = 0;      // values to take without reading it
  bool plain_ = true;               // no value had bytes other than printable ASCII
  bool holding_ = false;            // the line output tells us before it writes

  // The cursor, followed: where the terminal has it (columns from 0; 80 when
  // the last column was just written), and where the values traced since
  // leave it, on the last of `rows_` (on the cursor's row when none).
  bool following_ = false;
  bool resync_ = true;
  int cursor_ = 0, traced_ = 0;
  std::vector<Row> rows_;
  std::vector<std::string> spare_;  // cells of rows sent, for their room
  // The last value traced, when a pattern's values on the last row: a value
  // that runs on past its field is overwritten by the next but for its first
  // few cells, so it waits unformatted, at `tail_col_`, `tail_length_` long.
  bool tail_ = false;
  int tail_col_ = 0, tail_length_ = 0;
  std::array<int, 8> tail_values_;
  size_t tail_count_ = 0;
  std::span<const int> Tail() const { return {tail_values_.data(), tail_count_}; }
  // The cells the last tail left, and the values that leave the same: a
  // counter's values mostly do, one after the other.
  struct Prefix {
    int n = 0;  // 0: none made
    int made = 0;
    size_t count = 0;
    std::array<char, LineOutput::kColumns> cells;
    std::array<IntegerEditPattern::Range, 8> alike;
  };
  Prefix prefix_;

  std::optional<IntegerEditPattern> pattern_;  // the last one shown
  bool pattern_plain_ = true;
  SameLength same_length_{{}, kNoLength, 0};
  Waiting waiting_ = Waiting::kNothing;
  std::string waiting_text_;
  // The values that wait, for pattern_, and those taken in, in turns.
  std::array<std::array<int, kMostValues>, 2> values_;
  int waiting_at_ = 0;
  size_t waiting_count_ = 0;
  std::span<const int> Waited() const { return {values_[waiting_at_].data(), waiting_count_}; }
  int* Incoming() { return values_[waiting_at_ ^ 1].data(); }
  // Kept for their room; the tail's text apart, as a value being traced may
  // be formatted_ itself.
  std::string formatted_, sending_, tail_text_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_PROGRESS_LINE_H_
