// The output-line model shared by the screen and the printer: items written
// one after another with the column tracked, so that tabs and print zones land
// where the original screens put them.
#ifndef CHECKBOOK_FOUNDATION_LINE_OUTPUT_H_
#define CHECKBOOK_FOUNDATION_LINE_OUTPUT_H_

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/amount.h"

namespace checkbook {

class LineOutput {
 public:
  // The screen's width: a terminal wraps a line that runs past it.
  static constexpr int kColumns = 80;

  using Sink = std::function<void(std::string_view)>;
  // What Text() does with control bytes (0-31, 127). The screen blanks them:
  // text read from a book's files (titles, names, payees) could otherwise move
  // the cursor or drive the terminal. The printer keeps them, since sample
  // checks and listings print exactly what the files hold.
  enum class Controls { kKeep, kBlank };
  explicit LineOutput(Sink sink, Controls controls = Controls::kKeep)
      : sink_(std::move(sink)), controls_(controls) {}

  // Output that a writer holds back for a moment (a paced progress line): it
  // must leave the column as it is, and is put out before anything else.
  class Held {
   public:
    virtual void Release() = 0;

   protected:
    ~Held() = default;
  };
  // `held` is released before the next item, the next set_column or the
  // next ReleaseHeld; what was held before by another is released now.
  // Hold(nullptr) forgets what is held without putting it out.
  void Hold(Held* held);
  // Puts out what is held back; before the program waits or ends.
  void ReleaseHeld();

  // Characters; each moves the position one column.
  LineOutput& Text(std::string_view text);
  // Control bytes (ANSI sequences, a clear-screen code), sent as they are: no
  // column moves. Never for text that came from a file.
  LineOutput& Control(std::string_view bytes);
  // An integer with one leading blank (or its minus) and one trailing blank.
  LineOutput& Number(long value);
  // Blanks up to column c; from beyond c, a line end first.
  LineOutput& Tab(int c);
  // Blanks up to the next of the columns 15, 29, 43, 57, 71; past 71, a line end.
  LineOutput& NextZone();
  // Values placed by an edit pattern.
  LineOutput& Pattern(std::string_view pattern, std::initializer_list<double> values);
  LineOutput& Pattern(std::string_view pattern, std::initializer_list<Amount> values);
  // Carriage return and line feed.
  LineOutput& EndLine();
  // Text and a line end.
  // Text and a line end, sent as one piece.
  LineOutput& Line(std::string_view text);

  // The column the next character goes to, counted from 1.
  int column() const { return column_; }
  // Whether column() is where the cursor of an 80-column screen really is:
  // not once a line ran past the last column (the terminal wrapped it), again
  // after a line end or a cursor move.
  bool column_exact() const { return exact_; }
  // For steps that move the cursor themselves (a cursor position sequence).
  void set_column(int c) {
    ReleaseHeld();
    column_ = c;
    exact_ = true;
  }
  // For a writer that moves the cursor back itself (backspaces), or that
  // holds back output that will leave the cursor at `c`: nothing is
  // released, and a column past the screen's edge is no longer exact.
  void move_column(int c) {
    column_ = c;
    if (c > kColumns + 1) exact_ = false;
  }

 private:
  Sink sink_;
  Controls controls_;
  std::string line_;  // kept for its room
  int column_ = 1;
  bool exact_ = true;
  Held* held_ = nullptr;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_LINE_OUTPUT_H_
