// Runs a real program of the suite in a pseudo-terminal, as a user would:
// keys in, screen bytes out, and the terminal's modes readable afterwards.
#ifndef CHECKBOOK_FOUNDATION_PTY_TESTING_H_
#define CHECKBOOK_FOUNDATION_PTY_TESTING_H_

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

namespace checkbook {

class PtySession {
 public:
  // Starts `exe` in `dir` with the environment `env` added ("KEY=VALUE").
  PtySession(const std::string& exe, const std::string& dir, const std::vector<std::string>& env);
  ~PtySession();

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  void Type(const std::string& keys);
  // Reads until `text` has appeared in the output or `seconds` have passed.
  bool WaitFor(const std::string& text, double seconds = 10);
  // Waits for the program to end; its wait status, or -1 on time-out.
  int Wait(double seconds = 10);
  void Signal(int sig);
  const std::string& output() const { return output_; }
  // The terminal's modes as the program left them.
  struct termios Modes() const;

 private:
  // Reads what the program wrote, waiting at most `timeout_ms` for it; false
  // when nothing came.
  bool ReadAvailable(int timeout_ms);

  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_PTY_TESTING_H_
