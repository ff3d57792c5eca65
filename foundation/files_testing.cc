#include "foundation/files_testing.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace checkbook {

TempDir::TempDir() {
  char tmpl[] = "/tmp/checkbook-test-XXXXXX";
  path_ = mkdtemp(tmpl) ? tmpl : "";
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace checkbook
