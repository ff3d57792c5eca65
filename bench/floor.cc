// The floor a command is timed against: what no program can do for less.
// It copies every FILE to OUTPUT, as cat does. Each file after --write is
// one the command writes: it also goes into a copy beside it, pushed to the
// disk with one fdatasync, and with --journal into one more file beside
// OUTPUT, pushed once as well, as a journal that kept every file written
// would be. The copies are removed at the end.
//
// Usage: floor [--journal] OUTPUT [FILE...] [--write FILE...]
// With no FILE it only starts and ends: a program's start, and no more.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kBuffer = 1 << 20;
constexpr char kCopySuffix[] = ".FLOOR", kJournal[] = "/FLOOR.JOURNAL";

bool Fail(const std::string& what) {
  std::fprintf(stderr, "floor: %s: %s\n", what.c_str(), std::strerror(errno));
  return false;
}

bool WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Copies `path` to every one of `to`.
bool Copy(const std::string& path, const std::vector<int>& to, std::vector<char>& buffer) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return Fail(path);
  ssize_t n;
  while ((n = read(fd, buffer.data(), buffer.size())) > 0) {
    for (int out : to) {
      if (!WriteAll(out, buffer.data(), static_cast<size_t>(n))) return Fail("writing " + path);
    }
  }
  close(fd);
  return n == 0 || Fail(path);
}

int Create(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

struct Args {
  bool journal = false;
  std::string output;
  std::vector<std::string> read, written;
};

bool Parse(int argc, char** argv, Args* args) {
  int i = 1;
  args->journal = i < argc && std::string(argv[i]) == "--journal";
  if (args->journal) ++i;
  if (i >= argc) return false;
  args->output = argv[i++];
  std::vector<std::string>* into = &args->read;
  for (; i < argc; ++i) {
    if (std::string(argv[i]) == "--write") {
      into = &args->written;
    } else {
      into->push_back(argv[i]);
    }
  }
  return true;
}

std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The written files: each copied beside itself and into the journal, then
// the journal pushed to the disk and each copy after it, as a commit does.
bool Write(const Args& args, int output, std::vector<char>& buffer) {
  const std::string journal = Folder(args.output) + kJournal;
  int journal_fd = args.journal ? Create(journal) : -1;
  if (args.journal && journal_fd < 0) return Fail(journal);
  std::vector<int> copies;
  bool ok = true;
  for (const std::string& path : args.written) {
    copies.push_back(Create(path + kCopySuffix));
    if (copies.back() < 0) return Fail(path + kCopySuffix);
    std::vector<int> to = {output, copies.back()};
    if (journal_fd >= 0) to.push_back(journal_fd);
    ok = ok && Copy(path, to, buffer);
  }
  if (journal_fd >= 0) ok = ok && (fdatasync(journal_fd) == 0 || Fail(journal));
  for (size_t i = 0; i < copies.size(); ++i) {
    const std::string copy = args.written[i] + kCopySuffix;
    ok = ok && (fdatasync(copies[i]) == 0 || Fail(copy));
    close(copies[i]);
    unlink(copy.c_str());
  }
  if (journal_fd >= 0) {
    close(journal_fd);
    unlink(journal.c_str());
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!Parse(argc, argv, &args)) {
    std::fprintf(stderr, "usage: floor [--journal] OUTPUT [FILE...] [--write FILE...]\n");
    return 2;
  }
  int output = Create(args.output);
  if (output < 0) return Fail(args.output), 1;
  std::vector<char> buffer(kBuffer);
  for (const std::string& path : args.read) {
    if (!Copy(path, {output}, buffer)) return 1;
  }
  if (!args.written.empty() && !Write(args, output, buffer)) return 1;
  return close(output) == 0 ? 0 : 1;
}
