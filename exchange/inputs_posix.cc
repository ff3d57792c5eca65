/*
 * Supplies the inputs that read real files, with errors that name the path and give the system's
 * reason.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "exchange/data_command.h"

namespace checkbook::exchange {

namespace {

Status ReadWholeFile(const std::string& path, std::string* bytes) {
  bytes->clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Status::NotFound(path + ": " + std::strerror(errno));
  char buf[65536];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->append(buf, n);
  const bool failed = std::ferror(f) != 0;
  // Saved before fclose, which may itself change errno and so hide the reason for the read error.
  const int saved = errno;
  std::fclose(f);
  if (failed) return Status::IOError(path + ": " + std::strerror(saved));
  return Status::Ok();
}

}  // namespace

Inputs PosixInputs() { return {ReadWholeFile, ReadStatement}; }

}  // namespace checkbook::exchange
