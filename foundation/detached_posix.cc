/*
 * Starts a program through two forks and reports whether its exec worked. The caller reaps the
 * short-lived middle process, then reads the pipe: a whole errno means the exec failed, end of
 * file counts as success. So the call blocks until the exec is settled, not until the program
 * ends.
 */
#include "foundation/detached_posix.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace checkbook {

Status StartDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return Status::InvalidArgument("no program to start");
  std::vector<char*> words;
  for (const std::string& w : argv) words.push_back(const_cast<char*>(w.c_str()));
  words.push_back(nullptr);
  // The exec's error comes back through a pipe that closes on a good exec.
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return Status::IOError(std::strerror(errno));
  const pid_t child = fork();
  if (child < 0) {
    // Kept first, since close may overwrite errno.
    const int e = errno;
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    return Status::IOError(std::strerror(e));
  }
  if (child == 0) {
    // A grandchild runs the program, so that nobody need wait for it.
    close(pipe_ends[0]);
    if (fork() == 0) {
      setsid();
      const int devnull = open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
      }
      execvp(words[0], words.data());
      const int e = errno;
      (void)!write(pipe_ends[1], &e, sizeof e);
    }
    // Unlike exit, this neither runs the parent's atexit handlers nor flushes its copied stdio
    // buffers.
    _exit(0);
  }
  // While the parent held this end open, the read below could never reach end of file.
  close(pipe_ends[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int exec_errno = 0;
  ssize_t n;
  while ((n = read(pipe_ends[0], &exec_errno, sizeof exec_errno)) < 0 && errno == EINTR) {
  }
  close(pipe_ends[0]);
  if (n == static_cast<ssize_t>(sizeof exec_errno)) {
    return Status::NotFound(argv[0] + ": " + std::strerror(exec_errno));
  }
  return Status::Ok();
}

}  // namespace checkbook
