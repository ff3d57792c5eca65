#include "foundation/pty_testing.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace checkbook {

PtySession::PtySession(const std::string& exe, const std::string& dir,
                       const std::vector<std::string>& env) {
  struct winsize ws = {25, 80, 0, 0};
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    close(master_);
    if (slave_ > 2) close(slave_);
    if (chdir(dir.c_str()) != 0) _exit(126);
    for (const std::string& kv : env) putenv(strdup(kv.c_str()));
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
}

PtySession::~PtySession() {
  if (pid_ > 0 && Wait(0.1) == -1) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

void PtySession::Type(const std::string& keys) {
  for (char c : keys) {
    (void)!write(master_, &c, 1);
    usleep(2000);
  }
}

bool PtySession::ReadAvailable(int timeout_ms) {
  struct pollfd p = {master_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return false;
  char buf[4096];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n > 0) output_.append(buf, static_cast<size_t>(n));
  return n > 0;
}

bool PtySession::WaitFor(const std::string& text, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (output_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > end) return false;
    ReadAvailable(20);
  }
  return true;
}

int PtySession::Wait(double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      // All it wrote before it ended, however much is still in the terminal.
      while (ReadAvailable(50)) {
      }
      return status;
    }
    if (std::chrono::steady_clock::now() > end) return -1;
    ReadAvailable(20);
  }
}

void PtySession::Signal(int sig) { kill(pid_, sig); }

struct termios PtySession::Modes() const {
  struct termios t;
  std::memset(&t, 0, sizeof t);
  tcgetattr(slave_, &t);
  return t;
}

}  // namespace checkbook
