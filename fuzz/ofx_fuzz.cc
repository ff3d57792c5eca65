// A bank's download as a user may give it, whatever it holds: libofx reads
// it or it is refused with a message naming the file; what is read goes into
// the test book (a dry run first, then for real), which verify then finds
// whole, and the same download again adds nothing.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "book/store_testing.h"
#include "exchange/data_command.h"
#include "foundation/fake_platform.h"

namespace checkbook::exchange {
namespace {

[[noreturn]] void Broke(const std::string& what) {
  std::fprintf(stderr, "ofx: %s\n", what.c_str());
  std::abort();
}

// The download on the disk, where libofx reads it, for as long as it lives.
class Download {
 public:
  explicit Download(const std::string& bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ofx_fuzz_XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) Broke("no file for the download");
    path_ = pattern;
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      Broke("the download was not written");
    }
    close(fd);
  }
  Download(const Download&) = delete;
  Download& operator=(const Download&) = delete;
  ~Download() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void Check(const std::string& bytes) {
  Download download(bytes);
  FakePlatform fake;
  fake.clock.set_today(kBookToday);
  Status s = RegisterBook().Write(fake.files);
  if (!s.ok()) Broke("the test book: " + s.message());
  std::string out, err;
  const auto run = [&](std::vector<std::string> args) {
    out.clear();
    err.clear();
    return DataCommand(fake.platform, PosixInputs(), args, &out, &err);
  };
  // Whichever account it is: the first of several, chosen.
  const std::vector<std::string> import = {
      "import", "ofx", download.path(), "--ledger", "7000", "--from-account", "1"};
  std::vector<std::string> dry = import;
  dry.push_back("--dry-run");
  const int tried = run(dry);
  if (tried != 0) {
    if (err.empty() || err.find("NOTHING WAS CHANGED.") == std::string::npos) {
      Broke("a refusal that does not say nothing changed: " + err);
    }
  }
  const int status = run(import);
  if (status != tried) Broke("the dry run and the import disagree: " + err);
  if (status != 0) return;
  if (run({"verify"}) != 0) Broke("verify after the import: " + out);
  if (run(import) != 0) Broke("the second import is refused: " + err);
  if (out.find("0 ENTRIES ADDED") == std::string::npos) {
    Broke("the second import adds again: " + out);
  }
}

}  // namespace
}  // namespace checkbook::exchange

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkbook::exchange::Check(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
