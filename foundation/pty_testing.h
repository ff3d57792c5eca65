// Runs a real program of the suite in a pseudo-terminal, as a user would:
// keys in, screen bytes out, and the terminal's modes readable afterwards.
#ifndef CHECKBOOK_FOUNDATION_PTY_TESTING_H_
#define CHECKBOOK_FOUNDATION_PTY_TESTING_H_

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

namespace checkbook {

struct PtyOptions {
  std::string exe;
  std::string dir;                // where it starts
  std::vector<std::string> args;  // after the program's name
  std::vector<std::string> env;   // "KEY=VALUE", added to the environment
  int rows = 25, columns = 80;
  // When not empty, standard error goes to this file instead of the terminal.
  std::string stderr_file;
  // Runs the program as a job under a small shell of its own, as a login
  // terminal does: Ctrl-Z really stops it, and Foreground() is `fg`.
  bool job_control = false;
};

class PtySession {
 public:
  // Starts `exe` in `dir` with the environment `env` added ("KEY=VALUE").
  PtySession(const std::string& exe, const std::string& dir, const std::vector<std::string>& env);
  explicit PtySession(const PtyOptions& options);
  ~PtySession();

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  void Type(const std::string& keys);
  // Reads until `text` has appeared in the output from byte `from` on, or
  // `seconds` have passed.
  bool WaitFor(const std::string& text, double seconds = 10, size_t from = 0);
  // Waits for the program to end; its wait status, or -1 on time-out.
  int Wait(double seconds = 10);
  // Sends a signal to the program.
  void Signal(int sig);
  const std::string& output() const { return output_; }
  // The terminal's modes as the program left them.
  struct termios Modes() const;

  // Job control only: waits until the program has stopped (Ctrl-Z), with the
  // terminal handed back to the shell; then continues it in the foreground.
  bool WaitStopped(double seconds = 10);
  void Foreground();

 private:
  // Reads once what the program wrote, waiting up to `timeout_ms`; false
  // when nothing came.
  bool ReadAvailable(int timeout_ms);
  // Reads until the program has written nothing for a moment.
  void Drain();

  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;     // the program, or the small shell under job control
  pid_t job_ = -1;     // under job control: the program
  int events_ = -1;    // the shell's reports: 'S' when the program stopped
  int commands_ = -1;  // to the shell: 'F' for fg
  std::string output_;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_PTY_TESTING_H_
