/*
 * Starts a program on the slave side of a new pseudo-terminal and works it from the master side.
 * Keys are written to the master, and what the program writes is gathered in output_, which
 * WaitFor searches. The waiting calls go on reading the master while they wait, since a program
 * whose output is not read blocks once the terminal's buffer is full. Under job control a second
 * fork puts a small shell between the session and the program: one pipe brings up the program's
 * process id and its stops, the other takes down the order to continue.
 */
#include "foundation/pty_testing.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace checkbook {

namespace {

// Under job control: the small shell, between its fork of the program and
// the program's end. Reports the program's process id and each stop on
// `events`, waits for 'F' on `commands` to continue it, and ends as the
// program ended.
[[noreturn]] void RunShell(pid_t job, int events, int commands) {
  // The job makes the same call for itself; whichever process runs first, the group exists before
  // the terminal is given to it.
  setpgid(job, job);
  tcsetpgrp(0, job);
  (void)!write(events, &job, sizeof job);
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      _exit(127);
    }
    if (WIFSTOPPED(status)) {
      // The terminal is taken back before 'S' is written, so whoever reads the 'S' finds the
      // handover done.
      tcsetpgrp(0, getpgrp());
      (void)!write(events, "S", 1);
      char c = 0;
      while (c != 'F') {
        if (read(commands, &c, 1) != 1) _exit(127);
      }
      // The terminal goes first: a job continued in the background would be stopped again on
      // reading a key.
      tcsetpgrp(0, job);
      kill(-job, SIGCONT);
      continue;
    }
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    // Dying of the same signal gives the session the program's own kind of wait status; the exit
    // code, 137 for SIGKILL, is the fallback.
    int sig = WTERMSIG(status);
    signal(sig, SIG_DFL);
    kill(getpid(), sig);
    _exit(128 + sig);
  }
}

}  // namespace

namespace {

PtyOptions Plain(const std::string& exe, const std::string& dir,
                 const std::vector<std::string>& env) {
  PtyOptions o;
  o.exe = exe;
  o.dir = dir;
  o.env = env;
  return o;
}

}  // namespace

PtySession::PtySession(const std::string& exe, const std::string& dir,
                       const std::vector<std::string>& env)
    : PtySession(Plain(exe, dir, env)) {}

PtySession::PtySession(const PtyOptions& o) {
  struct winsize ws = {static_cast<unsigned short>(o.rows), static_cast<unsigned short>(o.columns),
                       0, 0};
  // On this early return, or the one for the pipes, pid_ stays -1 and started() is false.
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
  int events[2] = {-1, -1}, commands[2] = {-1, -1};
  if (o.job_control && (pipe(events) != 0 || pipe(commands) != 0)) return;
  std::vector<std::string> words = {o.exe};
  words.insert(words.end(), o.args.begin(), o.args.end());
  // The pointers lead into `words`, which must stay unchanged until execv.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // A new session has no controlling terminal, so the slave can become it; job control and
    // Ctrl-C depend on that.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    close(master_);
    // A slave numbered 0 to 2 is itself a standard stream now and must stay open.
    if (slave_ > 2) close(slave_);
    if (chdir(o.dir.c_str()) != 0) _exit(126);
    if (!o.stderr_file.empty()) {
      int fd = open(o.stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) _exit(126);
      dup2(fd, 2);
      close(fd);
    }
    // putenv keeps the pointer it is given, hence the copy.
    for (const std::string& kv : o.env) putenv(strdup(kv.c_str()));
    if (o.job_control) {
      close(events[0]);
      close(commands[1]);
      signal(SIGTTOU, SIG_IGN);  // the shell takes the terminal back from the background
      pid_t job = fork();
      if (job != 0) RunShell(job, events[1], commands[0]);
      close(events[1]);
      close(commands[0]);
      setpgid(0, 0);
      tcsetpgrp(0, getpid());
      // An ignored signal stays ignored across execv, so the default is restored for the program.
      signal(SIGTTOU, SIG_DFL);
    }
    execv(o.exe.c_str(), argv.data());
    _exit(127);
  }
  if (!o.job_control) return;
  // With this copy closed, the read below meets end of file if the shell dies before reporting.
  close(events[1]);
  close(commands[0]);
  events_ = events[0];
  commands_ = commands[1];
  if (read(events_, &job_, sizeof job_) != sizeof job_) job_ = -1;
}

PtySession::~PtySession() {
  // -1 means still running after a tenth of a second; a program that has ended was reaped by Wait.
  if (pid_ > 0 && Wait(0.1) == -1) {
    if (job_ > 0) kill(job_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {master_, slave_, events_, commands_}) {
    if (fd >= 0) close(fd);
  }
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
  if (n <= 0) return false;
  output_.append(buf, static_cast<size_t>(n));
  return true;
}

void PtySession::Drain() {
  while (ReadAvailable(50)) {
  }
}

bool PtySession::WaitFor(const std::string& text, double seconds, size_t from) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (output_.size() < from || output_.find(text, from) == std::string::npos) {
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
      // Started() is false from here on, and the destructor has nothing left to kill.
      pid_ = -1;
      Drain();
      return status;
    }
    if (std::chrono::steady_clock::now() > end) return -1;
    ReadAvailable(20);
  }
}

void PtySession::Signal(int sig) { kill(job_ > 0 ? job_ : pid_, sig); }

bool PtySession::WaitStopped(double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  struct pollfd p = {events_, POLLIN, 0};
  while (std::chrono::steady_clock::now() < end) {
    ReadAvailable(0);
    if (poll(&p, 1, 20) == 1) {
      char c = 0;
      // If the shell has ended, the read meets end of file and the answer is false before the time
      // is up.
      bool stopped = read(events_, &c, 1) == 1 && c == 'S';
      Drain();  // what it wrote before it stopped
      return stopped;
    }
  }
  return false;
}

void PtySession::Foreground() { (void)!write(commands_, "F", 1); }

struct termios PtySession::Modes() const {
  struct termios t;
  std::memset(&t, 0, sizeof t);
  // The session holds the slave open itself, so the modes can be read after the program has ended.
  tcgetattr(slave_, &t);
  return t;
}

}  // namespace checkbook
