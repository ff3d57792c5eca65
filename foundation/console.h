// The console steps every program shares: the video sequences, clear screen,
// screen heading, key waits, line entry, the choice prompt with its title
// animation, the menu frame, the screen-or-printer choice and the return to
// CHECKS. Every step that waits for the user returns nullopt when input has
// ended for good; the program then ends at once, writing nothing more.
#ifndef CHECKBOOK_FOUNDATION_CONSOLE_H_
#define CHECKBOOK_FOUNDATION_CONSOLE_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/line_output.h"
#include "foundation/platform.h"

namespace checkbook {

constexpr char kReverse[] = "\x1b[0;7m";
constexpr char kNormal[] = "\x1b[0m";
constexpr char kBlinkReverse[] = "\x1b[5;7m";
constexpr char kEscape = 27;
// Save and restore the cursor position and attributes (ESC 7, ESC 8).
constexpr char kSaveCursor[] = {kEscape, '7', '\0'};
constexpr char kRestoreCursor[] = {kEscape, '8', '\0'};

// ESC [ row ; column f, counted from 1.
std::string CursorPosition(int row, int column);

// Polls per phase of the blinking cursor and per character of the title
// animation, and how long each poll waits. The original counted 60 and 20
// quick polls; one wait of the same span per step behaves the same (a key
// ends it at once) and leaves the processor idle: a blink phase of 0.6 s, a
// wipe of the three title lines in about 3.4 s.
constexpr int kBlinkPolls = 1, kBlinkPollMs = 600;
constexpr int kAnimationPolls = 1, kAnimationPollMs = 20;
// A plain key wait polls in these steps.
constexpr int kKeyWaitMs = 500;
// How long the bytes after an ESC may take to come: a terminal sends a key's
// sequence at once, and a slow line splits it by a few milliseconds at most.
constexpr int kSequenceWaitMs = 50;

// The start-up values the steps use.
struct ScreenSetup {
  std::string clear_code;
  char backspace = 8;
  std::array<std::string, 3> titles;  // 28 characters each
};

struct StartupSettings;
ScreenSetup SetupFrom(const StartupSettings& settings);

class Screen {
 public:
  Screen(Console& console, ScreenSetup setup);
  Screen(const Screen&) = delete;  // the output sink points back at this screen
  Screen& operator=(const Screen&) = delete;

  // For a program that starts before it has read its start-up values.
  void set_setup(ScreenSetup setup) { setup_ = std::move(setup); }

  LineOutput& out() { return out_; }
  Console& console() { return console_; }
  const ScreenSetup& setup() const { return setup_; }

  // A line end, then the clear-screen code (nothing more for an empty code).
  void Clear();
  // Clears, then the three title lines at column 18 in reverse video.
  void Heading();

  // One look for a key, waiting at most `wait_ms`. An escape sequence (an
  // arrow or function key) comes back as the single key ESC, so its bytes are
  // never taken for typed letters.
  Key Poll(int wait_ms);
  // Polls until a key comes; not echoed.
  std::optional<char> WaitKey();
  // As Poll, but an escape sequence of a cursor, editing or function key
  // comes back as that key (Key::Nav); any other sequence is still one ESC,
  // and a lone ESC stays ESC.
  Key ReadKey(int wait_ms);
  // Reads until a character or a navigation key comes; nullopt once input
  // has ended.
  std::optional<Key> WaitAnyKey();
  // A pause of up to `ms` that takes no key from the user: one typed meanwhile
  // ends it and is kept for the next wait (an end of input too).
  void Linger(int ms);
  enum class BlinkStyle { kWritesMark, kMarkWritten };
  // Waits for a key while a cursor mark "_" blinks in place, then echoes the
  // key (a printable one; control keys are not written). kWritesMark writes
  // the mark first and ends the line after the echo.
  std::optional<char> BlinkWait(BlinkStyle style);

  // Writes `prompt`, "? " and reads a line up to Enter, echoed; the backspace
  // key (8 or 127) takes back the last character. Blanks are kept as typed;
  // control keys and escape sequences are ignored.
  std::optional<std::string> LineEntry(std::string_view prompt);
  // Tab to column 20, "ENTER YOUR CHOICE:" blinking in reverse, then the title
  // animation; the key that ends it is the choice.
  std::optional<char> ChoicePrompt();
  // Repaints the title lines until a key comes, and returns it unechoed. The
  // cursor goes back to where the animation found it, so that what is
  // written next (a fatal message) follows the prompt, not the title.
  std::optional<char> TitleAnimation();

  // A double-line box of inner width `width`, items from column `column`: top,
  // an empty framed line, the lines, the bottom, then an empty line.
  void MenuFrame(int width, int column, const std::vector<std::string>& lines);

  // "OUTPUT TO 1) SCREEN OR 2) PRINTER" until the answer's value is 1 or 2.
  // `clear_each` clears the screen before each asking.
  std::optional<int> ScreenOrPrinter(bool clear_each);

  // Leaves for CHECKS: `normal_first` writes the normal sequence and a line
  // end; then clear, eight empty lines, "LOADING MAIN MENU" from column 20,
  // and CHECKS started in place of this program. Returns the exit status for
  // the program (not 0 when CHECKS could not be started; the reason shown).
  int ReturnToChecks(ProgramStarter& starter, bool normal_first);

 private:
  Console& console_;
  ScreenSetup setup_;
  LineOutput out_;
  std::optional<Key> pending_;  // a key read while looking past a lone ESC
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_CONSOLE_H_
