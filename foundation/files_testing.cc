/*
 * Makes and removes temporary directories for tests and reads whole files back.
 */
#include "foundation/files_testing.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace checkbook {

std::string MakeTempDir() {
  std::error_code ec;
  std::string tmpl = (std::filesystem::temp_directory_path(ec) / "checkbook-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `tmpl` then holds the real path.
  return mkdtemp(tmpl.data()) ? tmpl : "";
}

TempDir::TempDir() : path_(MakeTempDir()) {}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code keeps a failed removal from throwing.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace checkbook
