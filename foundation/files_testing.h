// Small helpers for tests that touch real files: a temporary directory that
// removes itself, and whole-file reads for golden texts and results.
#ifndef CHECKBOOK_FOUNDATION_FILES_TESTING_H_
#define CHECKBOOK_FOUNDATION_FILES_TESTING_H_

#include <string>

namespace checkbook {

// A fresh directory under /tmp, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Makes a fresh directory in the system's temporary directory; "" on failure.
std::string MakeTempDir();

// The whole file; "" when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_FILES_TESTING_H_
