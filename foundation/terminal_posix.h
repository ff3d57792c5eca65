// The console on a real terminal or on piped input. On a terminal it holds raw
// mode (no echo, no line buffering; Ctrl-C and Ctrl-Z keep working) for the
// whole run and restores the terminal on every way out: normal end, exit,
// start of another program, SIGINT, SIGTERM, SIGHUP, a crash. SIGINT, SIGTERM
// and SIGHUP also leave the screen tidy (normal attributes, cleared, the
// cursor at its top), and so does SIGTSTP before stopping; SIGCONT takes raw
// mode up again and repaints the screen as it was, from the grid of what it
// showed. At start-up a terminal smaller than 80x25 is said in one line.
#ifndef CHECKBOOK_FOUNDATION_TERMINAL_POSIX_H_
#define CHECKBOOK_FOUNDATION_TERMINAL_POSIX_H_

#include <string>

#include "foundation/cp437.h"
#include "foundation/key_input.h"
#include "foundation/platform.h"
#include "foundation/screen_grid.h"

namespace checkbook {

class PosixTerminal : public Console {
 public:
  // `utf8`: translate code page 437 to UTF-8 on output, and typed UTF-8 to
  // code page 437 (a character it lacks is not taken).
  PosixTerminal(int in_fd, int out_fd, bool utf8);
  ~PosixTerminal() override;

  void Write(std::string_view bytes) override;
  Key Poll(int wait_ms) override;

  // Writes out what is buffered.
  void Flush();
  // Puts the terminal back as it was (idempotent); used before exec.
  void Restore();

 private:
  // Translates and buffers bytes already fed to `shown_`.
  void Emit(std::string_view bytes);
  void SaySmallSize();

  int in_fd_, out_fd_;
  bool utf8_;
  bool screen_;  // the output is a terminal
  bool ended_ = false;
  std::string out_;
  Utf8KeyDecoder typed_;  // in UTF-8 mode, before keys_
  KeyDecoder keys_;
  ScreenGrid shown_;  // what the terminal shows; kept for a terminal only
};

// Whether output should be UTF-8: yes unless CHECKBOOK_CHARSET is "cp437",
// whatever the locale says (a C locale on a UTF-8 terminal is common).
bool WantUtf8(const char* charset_setting);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_TERMINAL_POSIX_H_
