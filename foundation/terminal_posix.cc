#include "foundation/terminal_posix.h"

#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "foundation/cp437.h"

namespace checkbook {

namespace {

// Signal handlers reach the terminal through these; only async-signal-safe
// calls touch them there.
int g_tty_fd = -1;
int g_screen_fd = -1;  // the output, when it is a terminal
struct termios g_saved, g_raw;
volatile sig_atomic_t g_raw_on = 0;
// Set when the program runs again after a stop: the next flush repaints.
volatile sig_atomic_t g_repaint = 0;

constexpr char kResetAttributes[] = "\x1b[0m";
// Normal attributes, the screen cleared, the cursor at its top: the shell's
// prompt lands on a clean screen, not inside a menu frame.
constexpr char kTidy[] = "\x1b[0m\x1b[H\x1b[2J";

void Tidy() {
  if (g_screen_fd >= 0) (void)!write(g_screen_fd, kTidy, sizeof(kTidy) - 1);
}

// What Write has buffered, for the handler of a signal that ends the program
// to write out before it goes: published after each Write, withdrawn while
// the buffer changes.
int g_out_fd = -1;
const char* volatile g_buffered = nullptr;
volatile sig_atomic_t g_buffered_size = 0;

void WithdrawBuffered() {
  g_buffered_size = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void PublishBuffered(int fd, const std::string& out) {
  g_out_fd = fd;
  g_buffered = out.data();
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_buffered_size = static_cast<sig_atomic_t>(out.size());
}

void WriteBuffered() {
  const char* p = g_buffered;
  size_t n = static_cast<size_t>(g_buffered_size);
  g_buffered_size = 0;
  while (n > 0) {
    ssize_t w = write(g_out_fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// Without a wait for a key first, output goes out at this size: few writes,
// and never long unseen.
constexpr size_t kFlushAt = 16384;

// TCSADRAIN, not TCSAFLUSH: keys typed ahead while one program hands over to
// the next are kept for it.
void LeaveRaw() {
  if (!g_raw_on) return;
  g_raw_on = 0;
  (void)!write(g_tty_fd, kResetAttributes, sizeof(kResetAttributes) - 1);
  tcsetattr(g_tty_fd, TCSADRAIN, &g_saved);
}

void EnterRaw() {
  if (g_tty_fd < 0 || g_raw_on) return;
  if (tcsetattr(g_tty_fd, TCSADRAIN, &g_raw) == 0) g_raw_on = 1;
}

void OnFatalSignal(int sig) {
  int saved = errno;
  WriteBuffered();
  Tidy();
  LeaveRaw();
  signal(sig, SIG_DFL);
  raise(sig);
  errno = saved;
}

// A crash gives the terminal back too, then takes its course with the action
// that was there before (the default, or a sanitizer's report): the signal,
// raised again, is delivered as soon as this handler returns.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_before_crash[NSIG];

void OnCrash(int sig) {
  WriteBuffered();
  LeaveRaw();
  sigaction(sig, &g_before_crash[sig], nullptr);
  raise(sig);
}

void OnStop(int) {
  int saved = errno;
  Tidy();
  LeaveRaw();
  signal(SIGTSTP, SIG_DFL);
  // Unblocked, the stop takes effect now instead of coming back to this
  // handler once it returns.
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);
  // Running again, or never stopped (the kernel drops a stop for an orphaned
  // process group): either way raw mode comes back.
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnStop;
  sigaction(SIGTSTP, &sa, nullptr);
  EnterRaw();
  g_repaint = 1;
  errno = saved;
}

void OnContinue(int) {
  int saved = errno;
  EnterRaw();
  g_repaint = 1;
  errno = saved;
}

void Install(int sig, void (*handler)(int)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void RestoreAtExit() { LeaveRaw(); }

// The terminal's size, or 25 lines of 80 columns when it does not say.
ScreenGrid GridFor(int fd) {
  struct winsize ws {};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return ScreenGrid();
  return ScreenGrid(ws.ws_row, ws.ws_col);
}

// The first byte from `from` on that Write must look at: a 'J' (that may end
// a clear screen) and, with `high`, any byte from 128 up. Eight bytes at a
// time: a word without a zero byte after the XOR with 'J's has no 'J'.
size_t NextToLookAt(std::string_view s, size_t from, bool high) {
  constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080, kJs = kOnes * 'J';
  size_t i = from;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    const uint64_t x = w ^ kJs;
    if (((x - kOnes) & ~x & kHighs) != 0 || (high && (w & kHighs) != 0)) break;
  }
  for (; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 'J' || (high && c >= 128)) return i;
  }
  return s.size();
}

// Set once the size has been said, so that the programs started next, each
// a process of its own, do not say it again.
constexpr char kSizeToldVariable[] = "CHECKBOOK_TERMINAL_SIZE_TOLD";
constexpr int kSizeNoticeMs = 2000;

}  // namespace

bool WantUtf8(const char* setting) { return !setting || strcasecmp(setting, "cp437") != 0; }

PosixTerminal::PosixTerminal(int in_fd, int out_fd, bool utf8)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      utf8_(utf8),
      screen_(isatty(out_fd) != 0),
      shown_(GridFor(out_fd)) {
  shown_.set_keep_history(false);
  if (!isatty(in_fd_) || tcgetattr(in_fd_, &g_saved) != 0) return;
  g_tty_fd = in_fd_;
  if (isatty(out_fd_)) g_screen_fd = out_fd_;
  g_raw = g_saved;
  // ISIG stays on: Ctrl-C interrupts and Ctrl-Z suspends as anywhere else.
  g_raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON | IEXTEN));
  g_raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON));
  g_raw.c_cc[VMIN] = 1;
  g_raw.c_cc[VTIME] = 0;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) Install(sig, OnFatalSignal);
  for (int sig : kCrashSignals) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnCrash;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, &g_before_crash[sig]);
  }
  Install(SIGTSTP, OnStop);
  Install(SIGCONT, OnContinue);
  std::atexit(RestoreAtExit);
  EnterRaw();
  if (g_screen_fd >= 0) SaySmallSize();
}

void PosixTerminal::SaySmallSize() {
  int rows = shown_.rows(), columns = shown_.columns();
  if ((rows >= ScreenGrid::kRows && columns >= ScreenGrid::kColumns) ||
      std::getenv(kSizeToldVariable)) {
    return;
  }
  setenv(kSizeToldVariable, "1", 1);
  Write("The screens need 80x25; this terminal is " + std::to_string(columns) + "x" +
        std::to_string(rows) + ".\r\n");
  Flush();
  // Time to read it; a key typed meanwhile ends the wait and is kept.
  struct pollfd p = {in_fd_, POLLIN, 0};
  while (poll(&p, 1, kSizeNoticeMs) < 0 && errno == EINTR) {
  }
}

PosixTerminal::~PosixTerminal() {
  // The shell's prompt goes on a line of its own.
  if (screen_ && shown_.column() != 1) Write("\r\n");
  Flush();
  Restore();
}

void PosixTerminal::Restore() {
  Flush();
  LeaveRaw();
}

void PosixTerminal::Write(std::string_view bytes) {
  // Only a terminal is ever repainted.
  if (screen_) shown_.Feed(bytes);
  Emit(bytes);
}

void PosixTerminal::Emit(std::string_view bytes) {
  WithdrawBuffered();
  for (size_t from = 0;;) {
    const size_t at = NextToLookAt(bytes, from, utf8_);
    out_.append(bytes.data() + from, at - from);
    if (at == bytes.size()) break;
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (utf8_ && c >= 128) {
      AppendUtf8(Cp437ToUnicode(c), &out_);
    } else {
      out_.push_back(static_cast<char>(c));
    }
    // ESC [ 2 J homed the cursor on the suite's first terminals; today's
    // terminals clear without moving it.
    if (c == 'J' && out_.size() >= 4 && out_.compare(out_.size() - 4, 4, "\x1b[2J") == 0) {
      out_ += "\x1b[H";
    }
    from = at + 1;
  }
  if (out_.size() > kFlushAt) {
    Flush();
  } else {
    PublishBuffered(out_fd_, out_);
  }
}

void PosixTerminal::Flush() {
  WithdrawBuffered();
  if (g_repaint && screen_) {
    // Back from a stop: the whole screen anew, which includes what was
    // waiting to be written.
    g_repaint = 0;
    out_.clear();
    Emit(shown_.Repaint());
    WithdrawBuffered();
  }
  size_t done = 0;
  while (done < out_.size()) {
    ssize_t n = write(out_fd_, out_.data() + done, out_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a console that fails is not reported, as on the original machine
    done += static_cast<size_t>(n);
  }
  out_.clear();
}

Key PosixTerminal::Poll(int wait_ms) {
  // Flush first, even once input has ended: what was written must show before
  // any wait for a key.
  Flush();
  char key;
  if (keys_.Next(&key)) return Key::Char(key);
  if (ended_) return Key::End();
  for (;;) {
    struct pollfd p = {in_fd_, POLLIN, 0};
    int rc = poll(&p, 1, wait_ms);
    if (rc < 0 && errno == EINTR) return Key::None();
    if (rc <= 0) return rc < 0 ? (ended_ = true, Key::End()) : Key::None();
    // One byte at a time: keys left unread stay in a pipe for the program
    // that is started next.
    char buf[1];
    ssize_t n = read(in_fd_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Key::None();
    if (n <= 0) {
      ended_ = true;
      return Key::End();
    }
    const auto byte = static_cast<unsigned char>(buf[0]);
    const int taken = utf8_ ? typed_.Feed(byte) : byte;
    if (taken >= 0) {
      const char c = static_cast<char>(taken);
      keys_.Feed(std::string_view(&c, 1));
      break;
    }
    // The rest of a character comes with it; one the code page lacks is refused.
    if (!typed_.pending()) return Key::None();
  }
  if (keys_.Next(&key)) return Key::Char(key);
  return Key::None();  // a lone line feed after a carriage return
}

}  // namespace checkbook
