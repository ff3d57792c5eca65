#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "foundation/module.h"
#include "foundation/platform_posix.h"

namespace checkbook {

namespace {

struct Registered {
  const char* symbol;
  const void* table;
};

std::vector<Registered>& Registry() {
  static std::vector<Registered> registered;
  return registered;
}

// Installed, `checkbook` lives in bin/ and the other programs in
// libexec/checkbook/: the first of their ways to the module folder that
// leads to one. The build tree puts the modules where bin/'s way leads.
std::string ModuleFolder() {
  const std::string self = ExecutableDirectory();
  for (const char* way : {CHECKBOOK_MODULES_FROM_BIN, CHECKBOOK_MODULES_FROM_LIBEXEC}) {
    const std::string dir = self + "/" + way;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dir;
  }
  return self + "/" + CHECKBOOK_MODULES_FROM_BIN;
}

// dlerror's text on one line, without the path it starts with.
std::string Reason(const std::string& path) {
  const char* said = dlerror();
  std::string reason = said ? said : "unknown error";
  if (reason.starts_with(path + ": ")) reason.erase(0, path.size() + 2);
  for (char& c : reason) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return reason;
}

}  // namespace

void RegisterModule(const Module& module, const void* table) {
  Registry().push_back({module.symbol, table});
}

Status LoadModule(const Module& module, const void** table) {
  for (const Registered& r : Registry()) {
    if (std::strcmp(r.symbol, module.symbol) != 0) continue;
    *table = r.table;
    return Status::Ok();
  }
  // The executable's own path holds no link, so ".." can go by the letter.
  const std::string path =
      (std::filesystem::path(ModuleFolder()) / module.file).lexically_normal().string();
  // Every symbol bound now: a library the module lacks fails here, not
  // halfway through the command.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  const void* found = handle ? dlsym(handle, module.symbol) : nullptr;
  if (!found) {
    *table = nullptr;
    return Status::IOError("the module " + path + " cannot be loaded: " + Reason(path));
  }
  *table = found;
  return Status::Ok();
}

}  // namespace checkbook
