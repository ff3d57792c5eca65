/*
 * Drives the screen and keyboard for programs through one console. Output passes through a line
 * writer that tracks the cursor column, so code that moves the cursor by control bytes must
 * correct that column itself. Input passes through ReadKey, which folds escape sequences into
 * single keys and can hold one key back in pending_; Poll reduces navigation keys to ESC, and the
 * waits, line entry and animation are built on those two. An end of input travels up through them
 * as nullopt.
 */
#include "foundation/console.h"

#include <algorithm>
#include <cmath>

#include "foundation/key_sequence.h"
#include "foundation/programs.h"
#include "foundation/startup_settings.h"
#include "foundation/text.h"

namespace checkbook {

std::string CursorPosition(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "f";
}

ScreenSetup SetupFrom(const StartupSettings& s) {
  return {s.clear_code, s.backspace, {s.titles[0], s.titles[1], s.titles[2]}};
}

// Text has its control bytes blanked by this writer, so escape sequences and backspaces have to go
// through Control. The sink uses console_, which is declared, and so initialized, before out_.
Screen::Screen(Console& console, ScreenSetup setup)
    : console_(console),
      setup_(std::move(setup)),
      out_([this](std::string_view b) { console_.Write(b); }, LineOutput::Controls::kBlank) {}

void Screen::Clear() {
  // The line end puts the tracked column back to 1 before the clear code, which itself leaves the
  // count alone.
  out_.EndLine();
  if (!setup_.clear_code.empty()) out_.Control(setup_.clear_code);
}

void Screen::Heading() {
  Clear();
  for (const std::string& title : setup_.titles) {
    out_.Text(std::string(17, ' ')).Control(kReverse).Text(title).Control(kNormal).EndLine();
  }
}

Key Screen::ReadKey(int wait_ms) {
  // What a progress line holds back shows before any wait.
  out_.ReleaseHeld();
  Key k;
  if (pending_) {
    k = *pending_;
    pending_.reset();
    // A kept ESC may still begin a sequence.
    if (!k.is(kEscape)) return k;
  } else {
    k = console_.Poll(wait_ms);
    if (!k.is(kEscape)) return k;
  }
  // A lone ESC stays ESC, and the key after it is kept for the next read.
  Key next = console_.Poll(kSequenceWaitMs);
  if (!next.is('[') && !next.is('O')) {
    // A timeout is not worth keeping, but an end of input is, so that the next read reports it.
    // For ESC ESC [ B the second ESC is kept here; the next read picks it up, finds the '[' and
    // returns the down key.
    if (next.kind != Key::Kind::kNone) pending_ = next;
    return k;
  }
  std::string sequence(1, next.ch);
  // Every byte up to the final one is taken, so none is read as typed.
  while (!SequenceComplete(sequence) && sequence.size() < 16) {
    Key part = console_.Poll(kSequenceWaitMs);
    // A timeout or an end of input breaks the sequence off, and what has come so far is decoded.
    // The limit of 16 bytes stops a sequence that never completes.
    if (!part.is_char()) break;
    sequence.push_back(part.ch);
  }
  NavKey nav = DecodeKeySequence(sequence);
  return nav == NavKey::kNone ? k : Key::Nav(nav);
}

Key Screen::Poll(int wait_ms) {
  Key k = ReadKey(wait_ms);
  return k.is_nav() ? Key::Char(kEscape) : k;
}

std::optional<Key> Screen::WaitAnyKey() {
  for (;;) {
    Key k = ReadKey(kKeyWaitMs);
    if (k.is_end()) return std::nullopt;
    if (k.kind != Key::Kind::kNone) return k;
  }
}

void Screen::Linger(int ms) {
  // A key already held ends the pause before it starts.
  if (pending_) return;
  Key k = ReadKey(ms);
  if (k.kind != Key::Kind::kNone) pending_ = k;
}

std::optional<char> Screen::WaitKey() {
  for (;;) {
    Key k = Poll(kKeyWaitMs);
    if (k.is_end()) return std::nullopt;
    if (k.is_char()) return k.ch;
  }
}

namespace {

bool Printable(char c) {
  // Where char is signed, bytes from 128 up are negative and would fail the test for 32; the cast
  // lets them count as printable.
  auto u = static_cast<unsigned char>(c);
  return u >= 32 && u != 127;
}

}  // namespace

std::optional<char> Screen::BlinkWait(BlinkStyle style) {
  if (style == BlinkStyle::kWritesMark) out_.Text("_");
  const std::string back(1, setup_.backspace);
  bool visible = true;
  for (;;) {
    for (int i = 0; i < kBlinkPolls; ++i) {
      Key k = Poll(kBlinkPollMs);
      if (k.is_end()) return std::nullopt;
      if (!k.is_char()) continue;
      if (Printable(k.ch)) out_.Text(std::string(1, k.ch));
      if (style == BlinkStyle::kWritesMark) out_.EndLine();
      return k.ch;
    }
    // The cursor rests just behind the mark, so each phase steps back over it and writes the other
    // state. With kMarkWritten the caller must have left the mark directly before the cursor, or
    // the first step overwrites something else.
    out_.Control(back).Text(visible ? " " : "_");
    out_.set_column(out_.column() - 1);  // the backspace moved back one column
    visible = !visible;
  }
}

std::optional<std::string> Screen::LineEntry(std::string_view prompt) {
  out_.Text(prompt).Text("? ");
  std::string answer;
  for (;;) {
    std::optional<char> key = WaitKey();
    if (!key) return std::nullopt;
    char c = *key;
    if (c == kEnter) break;
    if (c == 8 || c == 127) {
      // Nothing is left to take back; stepping further would wipe out the prompt.
      if (answer.empty()) continue;
      answer.pop_back();
      std::string back(1, setup_.backspace);
      out_.Control(back).Text(" ").Control(back);
      // Text counted the blank but Control did not count the two backspaces. From column 15 the
      // count goes to 16 and the cursor to 14, hence minus 2.
      out_.set_column(out_.column() - 2);
      continue;
    }
    if (!Printable(c)) continue;
    answer.push_back(c);
    out_.Text(std::string(1, c));
  }
  out_.EndLine();
  return answer;
}

std::optional<char> Screen::ChoicePrompt() {
  out_.Tab(20).Control(kBlinkReverse).Text("ENTER YOUR CHOICE:").Control(kNormal);
  return TitleAnimation();
}

std::optional<char> Screen::TitleAnimation() {
  // Drawing moves both the cursor and the tracked column. The terminal restores its own position,
  // but the count has to be put back by hand.
  const int column = out_.column();
  out_.Control(kSaveCursor);
  auto step = [&](int row, int col) -> std::optional<Key> {
    for (int i = 0; i < kAnimationPolls; ++i) {
      Key k = Poll(kAnimationPollMs);
      if (k.kind == Key::Kind::kNone) continue;
      out_.Control(kRestoreCursor);
      out_.set_column(column);
      return k;
    }
    const std::string& title = setup_.titles[static_cast<size_t>(row - 1)];
    // A title shorter than 28 characters is drawn as if padded with blanks.
    char c = static_cast<size_t>(col) <= title.size() ? title[static_cast<size_t>(col - 1)] : ' ';
    out_.Control(CursorPosition(row, col + 17)).Text(std::string(1, c));
    out_.set_column(col + 18);
    return std::nullopt;
  };
  for (;;) {
    out_.Control(kNormal);
    for (int row = 1; row <= 3; ++row) {
      for (int col = 1; col <= 28; ++col) {
        // Poll has already turned navigation keys into ESC, so a key that is no character here
        // means the end of input.
        if (auto k = step(row, col))
          return k->is_char() ? std::optional<char>(k->ch) : std::nullopt;
      }
    }
    for (int row = 3; row >= 1; --row) {
      out_.Control(kReverse);
      for (int col = 28; col >= 1; --col) {
        if (auto k = step(row, col))
          return k->is_char() ? std::optional<char>(k->ch) : std::nullopt;
      }
    }
  }
}

void Screen::MenuFrame(int width, int column, const std::vector<std::string>& lines) {
  const std::string bar(static_cast<size_t>(width), '\xCD');
  out_.Text("\xC9" + bar + "\xBB").EndLine();
  out_.Text("\xBA").Tab(width + 2).Text("\xBA").EndLine();
  for (const std::string& line : lines) {
    // The left edge is column 1 and the inside runs to width + 1, so the right edge is at width +
    // 2: 64 for a width of 62. A line reaching past that would push the edge onto the next row.
    out_.Text("\xBA").Tab(column).Text(line).Tab(width + 2).Text("\xBA").EndLine();
  }
  out_.Text("\xC8" + bar + "\xBC").EndLine();
  out_.EndLine();
}

std::optional<int> Screen::ScreenOrPrinter(bool clear_each) {
  for (;;) {
    if (clear_each) Clear();
    std::optional<std::string> answer = LineEntry("OUTPUT TO 1) SCREEN OR 2) PRINTER");
    if (!answer) return std::nullopt;
    double v = NumericValue(*answer);
    if (v == 1 || v == 2) return static_cast<int>(v);
  }
}

int Screen::ReturnToChecks(ProgramStarter& starter, bool normal_first) {
  if (normal_first) out_.Control(kNormal).EndLine();
  Clear();
  for (int i = 0; i < 8; ++i) out_.EndLine();
  out_.Tab(20).Text("LOADING MAIN MENU").EndLine();
  Status s = StartProgram(starter, ProgramId::kChecks);
  if (s.ok()) return 0;
  // Reached only when the start failed; the reason appears below the loading line.
  out_.Line(s.message());
  return 1;
}

}  // namespace checkbook
