// The console on a real terminal or on piped input. On a terminal it holds raw
// mode (no echo, no line buffering; Ctrl-C and Ctrl-Z keep working) for the
// whole run and restores the terminal on every way out: normal end, exit,
// start of another program, SIGINT, SIGTERM, SIGHUP; SIGTSTP restores it
// before stopping and SIGCONT takes raw mode up again.
#ifndef CHECKBOOK_FOUNDATION_TERMINAL_POSIX_H_
#define CHECKBOOK_FOUNDATION_TERMINAL_POSIX_H_

#include <string>

#include "foundation/key_input.h"
#include "foundation/platform.h"

namespace checkbook {

class PosixTerminal : public Console {
 public:
  // `utf8`: translate code page 437 to UTF-8 on output.
  PosixTerminal(int in_fd, int out_fd, bool utf8);
  ~PosixTerminal() override;

  void Write(std::string_view bytes) override;
  Key Poll(int wait_ms) override;

  // Writes out what is buffered.
  void Flush();
  // Puts the terminal back as it was (idempotent); used before exec.
  void Restore();

 private:
  int in_fd_, out_fd_;
  bool utf8_;
  bool ended_ = false;
  std::string out_;
  KeyDecoder keys_;
};

// Whether output should be UTF-8: CHECKBOOK_CHARSET ("cp437" or "utf-8") when
// given, else the locale's character set.
bool WantUtf8(const char* charset_setting);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_TERMINAL_POSIX_H_
