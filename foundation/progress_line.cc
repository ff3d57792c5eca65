#include "foundation/progress_line.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>

#include "foundation/edit_pattern.h"

namespace checkbook {

namespace {

constexpr int kColumns = LineOutput::kColumns;
// Rows traced beyond these go out even before the pace: what waits stays small
// however long the time between two values that may go out.
constexpr size_t kMostRows = 24;
// Values between two looks at the clock, at most: a few microseconds of a
// fast counter.
constexpr int kMostSkipped = 15;

uint64_t Load(const char* at, size_t n) {
  uint64_t word = 0;
  std::memcpy(&word, at, n);
  return word;
}

// A pattern is a few words long: compared in line, a word or two at a time
// (the last one overlapping those before), not by a call.
bool SameText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char *x = a.data(), *y = b.data();
  if (n < 8) {
    if (n < 4) {
      for (size_t i = 0; i < n; ++i) {
        if (x[i] != y[i]) return false;
      }
      return true;
    }
    return ((Load(x, 4) ^ Load(y, 4)) | (Load(x + n - 4, 4) ^ Load(y + n - 4, 4))) == 0;
  }
  uint64_t differ = (Load(x, 8) ^ Load(y, 8)) | (Load(x + n - 8, 8) ^ Load(y + n - 8, 8));
  if (n > 16) {
    differ |= (Load(x + 8, 8) ^ Load(y + 8, 8)) | (Load(x + n - 16, 8) ^ Load(y + n - 16, 8));
  }
  for (size_t i = 16; i + 16 < n; i += 8) differ |= Load(x + i, 8) ^ Load(y + i, 8);
  return differ == 0;
}

}  // namespace

ProgressLine::ProgressLine(LineOutput& out, char backspace, int width, Clock& clock)
    : out_(out),
      backspace_(backspace),
      width_(width),
      back_(static_cast<size_t>(width), backspace),
      clock_(clock) {}

ProgressLine::~ProgressLine() {
  if (holding_) out_.ReleaseHeld();
}

void ProgressLine::Show(std::string_view value) {
  if (!Plain(value)) plain_ = false;
  Put(value);
}

void ProgressLine::Show(std::string_view pattern, std::initializer_list<int> values) {
  const std::span<const int> given(values.begin(), values.size());
  // The pattern's own characters are the only ones that could be other than
  // printable; a value that fits its field keeps the text as long as the
  // pattern. So a value that waits in place is not even formatted.
  if (!pattern_ || !SameText(pattern_->pattern(), pattern)) NewPattern(pattern);
  if (!pattern_plain_) plain_ = false;
  if (!Follow()) {
    pattern_->Format(given, &formatted_);
    Put(formatted_);
    return;
  }
  // As long as the pattern exactly when every value fits its field.
  const size_t length = LengthOf(given);
  if (length == pattern.size() && InPlace(length)) {
    if (given.size() <= kMostValues && !Due()) {
      // LengthOf took them in.
      waiting_at_ ^= 1;
      waiting_count_ = given.size();
      waiting_ = Waiting::kValues;
      Hold();
      return;
    }
    pattern_->Format(given, &formatted_);
    SendInPlace(formatted_, /*hold_again=*/true);
    return;
  }
  if (Creep(given, length)) return;
  if (given.size() <= tail_values_.size() && PutTail(given, static_cast<int>(length))) return;
  pattern_->Format(given, &formatted_);
  Put(formatted_);
}

bool ProgressLine::Creep(std::span<const int> given, size_t length) {
  // As PutTail does, with what it finds each time for a creeping counter
  // taken as found: the tail lies on the last row.
  if (!tail_ || length != static_cast<size_t>(tail_length_) || given.size() != tail_count_) {
    return false;
  }
  const int col = std::max(0, traced_ - width_);
  const int n = col - tail_col_;
  if (n <= 0 || col + tail_length_ > kColumns || n != prefix_.n || tail_count_ != prefix_.count) {
    return false;
  }
  bool alike = true;
  for (size_t k = 0; k < tail_count_; ++k) {
    alike &= tail_values_[k] >= prefix_.alike[k].least && tail_values_[k] <= prefix_.alike[k].most;
  }
  if (!alike) return false;
  Row& row = rows_.back();
  // A few cells: copied in line.
  const char* const from = prefix_.cells.data();
  char* const to = row.cells.data() + tail_col_;
  for (int i = 0, made = prefix_.made; i < made; ++i) to[i] = from[i];
  row.lo = std::min(row.lo, tail_col_);
  row.hi = std::max(row.hi, tail_col_ + prefix_.made);
  out_.move_column(std::max(1, out_.column() - width_) + tail_length_);
  CopyValues(given, tail_values_.data());
  tail_col_ = col;
  traced_ = col + tail_length_;
  if (Due() || rows_.size() > kMostRows) {
    SendRows(/*hold_again=*/true);
  } else {
    Hold();
  }
  return true;
}

void ProgressLine::NewPattern(std::string_view pattern) {
  // What waits is made text while its pattern is still at hand.
  if (waiting_ == Waiting::kValues) {
    pattern_->Format(Waited(), &waiting_text_);
    waiting_ = Waiting::kText;
  }
  if (tail_) WriteTail();
  pattern_.emplace(pattern);
  pattern_plain_ = Plain(pattern);
  same_length_.count = kNoLength;
  prefix_.n = 0;
}

void ProgressLine::CopyValues(std::span<const int> from, int* to) {
  // A few values: a call to copy them would cost more.
  for (size_t k = 0; k < from.size(); ++k) to[k] = from[k];
}

size_t ProgressLine::Measure(std::span<const int> given) {
  SameLength& same = same_length_;
  const size_t length = pattern_->Length(given);
  same.count = kNoLength;
  if (given.size() > kMostValues) return length;
  CopyValues(given, Incoming());
  // A field's text is as long for every value with as many digits and the
  // same sign: so is the pattern's for values each like the last.
  for (size_t k = 0; k < given.size(); ++k) {
    const int v = given[k];
    const int64_t magnitude = v < 0 ? -int64_t{v} : int64_t{v};
    int64_t least = 1, most = 9;
    while (magnitude > most) {
      least *= 10;
      most = most * 10 + 9;
    }
    if (v >= 0) {
      if (least == 1) least = 0;
    } else {
      const int64_t low = -most;
      most = -least;
      least = low;
    }
    least = std::max<int64_t>(least, std::numeric_limits<int>::min());
    most = std::min<int64_t>(most, std::numeric_limits<int>::max());
    same.alike[k] = {static_cast<uint32_t>(least), static_cast<uint32_t>(most - least)};
  }
  same.count = given.size();
  same.length = length;
  return length;
}

bool ProgressLine::PutTail(std::span<const int> given, int length) {
  const int col = std::max(0, traced_ - width_);
  // One that would run past the row is traced as its text.
  if (col + length > kColumns) return false;
  out_.move_column(std::max(1, out_.column() - width_) + length);
  if (tail_ && col > tail_col_ && col + length >= tail_col_ + tail_length_) {
    // A counter creeping on: of the value before, the cells up to this one
    // are made straight into its row, which holds both.
    LeaveTail(col - tail_col_);
  } else {
    if (waiting_ != Waiting::kNothing) TraceWaiting();
    Prepare(col, length);
  }
  CopyValues(given, tail_values_.data());
  tail_count_ = given.size();
  tail_col_ = col;
  tail_length_ = length;
  tail_ = true;
  traced_ = col + length;
  if (Due() || rows_.size() > kMostRows) {
    SendRows(/*hold_again=*/true);
  } else {
    Hold();
  }
  return true;
}

bool ProgressLine::Plain(std::string_view text) {
  // A control byte or a byte above 126 can leave the terminal in the midst of
  // a sequence that takes the bytes after it, so that no later value is sure
  // to land where the model says.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

bool ProgressLine::Resync() {
  if (!plain_) return following_ = false;
  if (following_ && !resync_) return true;
  resync_ = false;
  // Column 81: the last column was just written, and the terminal waits to
  // wrap.
  following_ = backspace_ == '\b' && out_.column_exact() && out_.column() <= kColumns + 1;
  if (following_) cursor_ = traced_ = out_.column() - 1;
  return following_;
}

bool ProgressLine::InPlace(size_t length) const {
  return rows_.empty() && length == static_cast<size_t>(width_) && cursor_ >= width_ &&
         cursor_ < kColumns;
}

bool ProgressLine::ReadClock() {
  skipped_ = 0;
  const int64_t now = clock_.MonotonicMs();
  skip_ = read_ms_ && now - *read_ms_ < 1 ? std::min(2 * skip_ + 1, kMostSkipped) : 0;
  read_ms_ = now;
  if (sent_ms_ && now - *sent_ms_ < kPaceMs) return false;
  sent_ms_ = now;
  return true;
}

void ProgressLine::Put(std::string_view value) {
  if (!Follow()) {
    // The model was right up to this value: what waits goes out by it.
    if (waiting_ != Waiting::kNothing) TraceWaiting();
    if (!rows_.empty()) SendRows(/*hold_again=*/false);
    DrawNow(value);
    return;
  }
  if (InPlace(value.size())) {
    if (!Due()) {
      waiting_text_.assign(value);
      waiting_ = Waiting::kText;
      Hold();
      return;
    }
    SendInPlace(value, /*hold_again=*/true);
    return;
  }
  if (waiting_ != Waiting::kNothing) TraceWaiting();
  // The line output counts columns as if every value were drawn.
  out_.move_column(std::max(1, out_.column() - width_) + static_cast<int>(value.size()));
  Trace(value);
  if (Due() || rows_.size() > kMostRows) {
    SendRows(/*hold_again=*/true);
  } else {
    Hold();
  }
}

void ProgressLine::Prepare(int col, int length) {
  if (tail_) {
    // Of the value before, only what this one leaves uncovered is made.
    const int end = tail_col_ + tail_length_;
    if (col + length >= end) {
      // Straight into the row: the tail lies on it.
      if (col > tail_col_) LeaveTail(std::min(col, end) - tail_col_);
      tail_ = false;
    } else {
      WriteTail();
    }
  }
  if (rows_.size() == 1 && rows_[0].lo < rows_[0].hi) {
    // The cells that wait on the first row must be one run, to go out in one.
    const Row& first = rows_[0];
    if (col > first.hi || std::min(kColumns, col + length) < first.lo) {
      SendRows(/*hold_again=*/false);
    }
  }
  if (rows_.empty()) AddRow(kColumns);
}

void ProgressLine::LeaveTail(int n) {
  Prefix& prefix = prefix_;
  bool alike = n == prefix.n && tail_count_ == prefix.count;
  for (size_t k = 0; alike && k < tail_count_; ++k) {
    alike = tail_values_[k] >= prefix.alike[k].least && tail_values_[k] <= prefix.alike[k].most;
  }
  if (!alike) {
    prefix.made = static_cast<int>(pattern_->FormatPrefix(
        Tail(), static_cast<size_t>(n), prefix.cells.data(), {prefix.alike.data(), tail_count_}));
    prefix.n = n;
    prefix.count = tail_count_;
  }
  Row& row = rows_.back();
  for (int i = 0; i < prefix.made; ++i)
    row.cells[static_cast<size_t>(tail_col_ + i)] = prefix.cells[i];
  row.lo = std::min(row.lo, tail_col_);
  row.hi = std::max(row.hi, tail_col_ + prefix.made);
}

void ProgressLine::AddRow(int lo) {
  // Rows sent are kept for their room.
  std::string cells;
  if (!spare_.empty()) {
    cells = std::move(spare_.back());
    spare_.pop_back();
  }
  cells.assign(kColumns, ' ');
  rows_.push_back({std::move(cells), lo, 0});
}

void ProgressLine::WriteCells(int col, std::string_view cells) {
  Row& row = rows_.back();
  std::copy(cells.begin(), cells.end(), row.cells.begin() + col);
  row.lo = std::min(row.lo, col);
  row.hi = std::max(row.hi, col + static_cast<int>(cells.size()));
}

void ProgressLine::WriteTail() {
  pattern_->Format(Tail(), &tail_text_);
  WriteCells(tail_col_, tail_text_);
  tail_ = false;
}

void ProgressLine::Trace(std::string_view value) {
  int col = std::max(0, traced_ - width_);
  Prepare(col, static_cast<int>(value.size()));
  for (size_t at = 0; at < value.size();) {
    if (col == kColumns) {
      AddRow(0);
      col = 0;
    }
    Row& row = rows_.back();
    const size_t n = std::min(value.size() - at, static_cast<size_t>(kColumns - col));
    std::copy_n(value.data() + at, n, row.cells.data() + col);
    row.lo = std::min(row.lo, col);
    col += static_cast<int>(n);
    row.hi = std::max(row.hi, col);
    at += n;
  }
  traced_ = col;
}

void ProgressLine::TraceWaiting() {
  if (waiting_ == Waiting::kValues) pattern_->Format(Waited(), &waiting_text_);
  waiting_ = Waiting::kNothing;
  Trace(waiting_text_);
}

void ProgressLine::SendRows(bool hold_again) {
  Unhold();
  if (tail_) WriteTail();
  sending_.clear();
  int at = cursor_;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Row& row = rows_[i];
    if (i > 0) {
      // The line before is full: it goes on at the start of the next
      // however wide the terminal, and no backspace has to leave a line.
      sending_ += "\r\n";
      at = 0;
    }
    if (row.lo >= row.hi) continue;
    MoveTo(at, row.lo);
    sending_.append(row.cells, static_cast<size_t>(row.lo), static_cast<size_t>(row.hi - row.lo));
    at = row.hi;
  }
  MoveTo(at, traced_);
  // Printable ASCII and cursor moves, all of it: nothing to blank, and the
  // line output already counts the columns.
  out_.Control(sending_);
  for (Row& row : rows_) spare_.push_back(std::move(row.cells));
  rows_.clear();
  cursor_ = traced_;
  if (hold_again) Hold();
}

void ProgressLine::MoveTo(int from, int to) {
  if (from == to) return;
  if (from < kColumns && to < from) {
    sending_.append(static_cast<size_t>(from - to), '\b');
    return;
  }
  // Just after the last column terminals differ in where a backspace goes;
  // from the line's start every one goes forward alike.
  sending_ += '\r';
  if (to > 0) sending_ += "\x1b[" + std::to_string(to) + "C";
}

void ProgressLine::SendInPlace(std::string_view value, bool hold_again) {
  Unhold();
  waiting_ = Waiting::kNothing;
  sending_ = back_;
  sending_ += value;
  out_.Control(sending_);
  if (hold_again) Hold();
}

void ProgressLine::DrawNow(std::string_view value) {
  Unhold();
  out_.Control(back_);
  // A terminal does not back up past the first column.
  out_.move_column(std::max(1, out_.column() - width_));
  out_.Text(value);
}

void ProgressLine::Hold() {
  if (holding_) return;
  out_.Hold(this);
  holding_ = true;
}

void ProgressLine::Unhold() {
  if (!holding_) return;
  out_.Hold(nullptr);
  holding_ = false;
}

void ProgressLine::Release() {
  // The line output has let go of this already; something else is about to
  // go out, or the program waits.
  holding_ = false;
  if (waiting_ != Waiting::kNothing && rows_.empty()) {
    if (waiting_ == Waiting::kValues) pattern_->Format(Waited(), &waiting_text_);
    SendInPlace(waiting_text_, /*hold_again=*/false);
  } else {
    if (waiting_ != Waiting::kNothing) TraceWaiting();
    if (!rows_.empty()) SendRows(/*hold_again=*/false);
  }
  // Whatever comes next may move the cursor; and the next value, after what
  // made this one land, shows at once.
  resync_ = true;
  sent_ms_.reset();
}

}  // namespace checkbook
