// PosixTerminal over pipes: not a terminal, so no raw mode, but the same
// output translation, buffering and key reading as on a terminal.
#include "foundation/terminal_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "foundation/cp437.h"

namespace checkbook {
namespace {

class TerminalTest : public testing::Test {
 protected:
  TerminalTest() {
    EXPECT_EQ(pipe(in_), 0);
    EXPECT_EQ(pipe(out_), 0);
  }
  ~TerminalTest() override {
    terminal_.reset();  // flushes into out_ while it is still open
    for (int fd : {in_[0], in_[1], out_[0], out_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  PosixTerminal& Open(bool utf8) {
    terminal_ = std::make_unique<PosixTerminal>(in_[0], out_[1], utf8);
    return *terminal_;
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(in_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void EndInput() {
    close(in_[1]);
    in_[1] = -1;
  }
  // What is readable now from a pipe, without waiting.
  static std::string Pending(int fd) {
    std::string got;
    struct pollfd p = {fd, POLLIN, 0};
    char buf[256];
    while (poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  std::string Shown() { return Pending(out_[0]); }
  // Polls until input has ended; a bounded loop since every byte is there.
  std::string KeysUntilEnd(PosixTerminal& t) {
    std::string keys;
    for (int i = 0; i < 100; ++i) {
      Key k = t.Poll(0);
      if (k.is_end()) return keys;
      if (k.is_char()) keys.push_back(k.ch);
    }
    ADD_FAILURE() << "no end of input after " << keys.size() << " keys";
    return keys;
  }

  int in_[2] = {-1, -1};
  int out_[2] = {-1, -1};
  std::unique_ptr<PosixTerminal> terminal_;
};

TEST_F(TerminalTest, OutputTranslation) {
  struct Case {
    const char* what;
    bool utf8;
    std::vector<std::string> writes;
    std::string shown;
  } cases[] = {
      {"code page 437 as it is", false, {"\xC9\xCD\xBB \x8C\xFF"}, "\xC9\xCD\xBB \x8C\xFF"},
      {"code page 437 to UTF-8", true, {"\xC9\xCD\xBB"}, "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
      {"ANSI sequences pass",
       true,
       {"\x1b[0;7mX\x1b[0m\x1b[5;10f\x1b[5;7m"},
       "\x1b[0;7mX\x1b[0m\x1b[5;10f\x1b[5;7m"},
      {"line ends pass", true, {"a\r\nb\x08 "}, "a\r\nb\x08 "},
      {"clear screen homes", false, {"ab\x1b[2Jcd"}, "ab\x1b[2J\x1b[Hcd"},
      {"clear screen homes in UTF-8", true, {"\r\n\x1b[2J\xC9"}, "\r\n\x1b[2J\x1b[H\xE2\x95\x94"},
      {"clear screen written in parts", false, {"\x1b[", "2", "J"}, "\x1b[2J\x1b[H"},
      {"twice", false, {"\x1b[2J\x1b[2J"}, "\x1b[2J\x1b[H\x1b[2J\x1b[H"},
      {"other erase sequences", false, {"\x1b[J\x1b[2K\x1b[1J"}, "\x1b[J\x1b[2K\x1b[1J"},
  };
  for (const Case& c : cases) {
    PosixTerminal& t = Open(c.utf8);
    for (const std::string& w : c.writes) t.Write(w);
    t.Flush();
    EXPECT_EQ(Shown(), c.shown) << c.what;
  }
}

// Writes of every length, split anywhere, against the translation done one
// byte at a time: clear-screen sequences and high bytes at every offset of the
// words the output is scanned in.
TEST_F(TerminalTest, OutputTranslationOfWritesOfEveryLength) {
  auto byte_by_byte = [](const std::vector<std::string>& writes, bool utf8) {
    std::string out;
    for (const std::string& w : writes) {
      for (char ch : w) {
        auto c = static_cast<unsigned char>(ch);
        if (utf8 && c >= 128) {
          AppendUtf8(Cp437ToUnicode(c), &out);
        } else {
          out.push_back(ch);
        }
        if (c == 'J' && out.size() >= 4 && out.compare(out.size() - 4, 4, "\x1b[2J") == 0) {
          out += "\x1b[H";
        }
      }
    }
    return out;
  };
  const std::string alphabet("\x1b[2JJ a\r\n\x08\x7f\x80\xC9\xFFJK", 17);  // and a NUL
  std::mt19937 rng(437);
  for (int round = 0; round < 300; ++round) {
    const bool utf8 = round % 2 == 1;
    std::vector<std::string> writes(1 + rng() % 4);
    for (std::string& w : writes) {
      for (size_t n = rng() % 40; n > 0; --n) {
        if (rng() % 4) {
          w += alphabet[rng() % alphabet.size()];
        } else {
          w += rng() % 2 ? "\x1b[2J" : "abcdefgh";
        }
      }
    }
    PosixTerminal& t = Open(utf8);
    for (const std::string& w : writes) t.Write(w);
    t.Flush();
    ASSERT_EQ(Shown(), byte_by_byte(writes, utf8)) << "round " << round;
  }
}

TEST_F(TerminalTest, OutputWaitsForFlushPollRestoreOrEnd) {
  PosixTerminal& t = Open(false);
  t.Write("menu");
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(t.Poll(0).kind == Key::Kind::kNone);
  EXPECT_EQ(Shown(), "menu");

  t.Write("leaving");
  t.Restore();
  EXPECT_EQ(Shown(), "leaving");
  t.Restore();  // again: nothing more, no harm

  t.Write("bye");
  terminal_.reset();
  EXPECT_EQ(Shown(), "bye");
}

TEST_F(TerminalTest, OutputAfterInputEndedStillShowsAtEachPoll) {
  PosixTerminal& t = Open(false);
  EndInput();
  EXPECT_TRUE(t.Poll(0).is_end());
  t.Write("no more keys");
  EXPECT_TRUE(t.Poll(0).is_end());
  EXPECT_EQ(Shown(), "no more keys");
}

TEST_F(TerminalTest, PipedKeysWithEveryKindOfLineEnd) {
  PosixTerminal& t = Open(false);
  Type("ab\r\n\n\rc\xC9");
  EndInput();
  EXPECT_EQ(KeysUntilEnd(t), "ab\r\r\rc\xC9");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(t.Poll(0).is_end()) << "poll " << i;
}

// In UTF-8 mode typed or piped characters come as their code page 437
// bytes, so that é is stored as 130 and shown again as é.
TEST_F(TerminalTest, Utf8KeysAreTakenAsCodePage437) {
  PosixTerminal& t = Open(true);
  Type("caf\xC3\xA9\xE2\x82\xAC!\r\n");
  Key k = t.Poll(0);
  ASSERT_TRUE(k.is_char());
  EXPECT_EQ(k.ch, 'c');
  std::string keys(1, k.ch);
  for (int i = 0; i < 10; ++i) {
    Key next = t.Poll(0);
    if (next.is_char()) keys.push_back(next.ch);
  }
  EXPECT_EQ(keys, "caf\x82!\r") << "the euro sign is refused";
  t.Write(keys.substr(0, 4));
  t.Flush();
  EXPECT_EQ(Shown(), "caf\xC3\xA9");

  // A character whose bytes come apart waits for the rest.
  Type("\xE2\x95");
  EXPECT_TRUE(t.Poll(0).kind == Key::Kind::kNone);
  Type("\x90");
  k = t.Poll(0);
  ASSERT_TRUE(k.is_char());
  EXPECT_EQ(static_cast<unsigned char>(k.ch), 0xCD);
  EndInput();
  EXPECT_TRUE(t.Poll(0).is_end());
}

TEST_F(TerminalTest, NoKeyYetIsNotTheEnd) {
  PosixTerminal& t = Open(false);
  EXPECT_TRUE(t.Poll(0).kind == Key::Kind::kNone);
  Type("1");
  Key k = t.Poll(0);
  ASSERT_TRUE(k.is_char());
  EXPECT_EQ(k.ch, '1');
  EXPECT_TRUE(t.Poll(0).kind == Key::Kind::kNone);
}

TEST_F(TerminalTest, UnreadKeysStayInThePipeForTheNextProgram) {
  PosixTerminal& t = Open(false);
  Type("E2\rY");
  Key k = t.Poll(0);
  ASSERT_TRUE(k.is_char());
  EXPECT_EQ(k.ch, 'E');
  terminal_.reset();
  EXPECT_EQ(Pending(in_[0]), "2\rY");
}

// A signal that ends the program lets what was written show first, on a
// terminal as the program leaves it: ended by the signal, or for a crash by
// the action that was there before (under a sanitizer, its report).
TEST(TerminalSignalTest, WhatWasWrittenShowsBeforeASignalEndsTheProgram) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT}) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(master);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);  // a sanitizer's report
      PosixTerminal terminal(slave, slave, false);
      terminal.Write("LAST LINE");
      raise(sig);
      _exit(0);
    }
    close(slave);
    std::string shown;
    char buf[256];
    struct pollfd p = {master, POLLIN, 0};
    while (poll(&p, 1, 5000) == 1) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;  // EIO once the child has gone
      shown.append(buf, static_cast<size_t>(n));
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(master);
    EXPECT_EQ(shown.substr(0, 9), "LAST LINE") << sig;
    EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) != 0) << sig;
  }
}

// LC_ALL for one test; puts it and the process's character set back.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* lc_all) {
    if (const char* v = std::getenv("LC_ALL")) saved_env_ = v;
    if (const char* l = std::setlocale(LC_CTYPE, nullptr)) saved_locale_ = l;
    setenv("LC_ALL", lc_all, 1);
  }
  ~ScopedLocale() {
    if (saved_env_) {
      setenv("LC_ALL", saved_env_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
    std::setlocale(LC_CTYPE, saved_locale_.c_str());
  }

 private:
  std::optional<std::string> saved_env_;
  std::string saved_locale_ = "C";
};

TEST(WantUtf8Test, Utf8UnlessCp437IsAskedFor) {
  ScopedLocale plain("C");  // a locale whose character set is not UTF-8: it has no say
  struct Case {
    const char* setting;
    bool utf8;
  } cases[] = {
      {"cp437", false}, {"CP437", false}, {"utf-8", true},  {"UTF-8", true},
      {"utf8", true},   {"", true},       {"latin1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(WantUtf8(c.setting), c.utf8) << '"' << c.setting << '"';
  EXPECT_TRUE(WantUtf8(nullptr));
}

}  // namespace
}  // namespace checkbook
