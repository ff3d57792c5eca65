// The suite's modules: each a shared object over a library that only a
// command or two use (libofx for bank downloads, libharu for PDFs), loaded
// when such a command runs instead of by every program at its start. A
// module holds one table of functions under one symbol; the table's type is
// its interface, declared beside the code that calls it.
#ifndef CHECKBOOK_FOUNDATION_MODULE_H_
#define CHECKBOOK_FOUNDATION_MODULE_H_

#include "foundation/status.h"

// Marks a module's table, the one symbol the module shows.
#define CHECKBOOK_MODULE_TABLE extern "C" __attribute__((visibility("default")))

namespace checkbook {

struct Module {
  const char* file;    // "ofx.so", in the suite's module folder
  const char* symbol;  // the table's
};

// For a program that links a module's code itself (the tests, the fuzz
// targets): `table` stands for `module`'s, and no file is loaded. Made by a
// static registration, before main.
void RegisterModule(const Module& module, const void* table);

// `module`'s table: the registered one, else the one in the module's file,
// loaded on the first call and kept to the end. The folder is found from the
// running executable alone, never from a setting: beside it in the build
// tree as in the install's library folder. IOError, one line naming the
// module's path and the loader's reason, when it cannot be loaded.
Status LoadModule(const Module& module, const void** table);

template <typename Table>
Status LoadModule(const Module& module, const Table** table) {
  const void* found = nullptr;
  Status s = LoadModule(module, &found);
  *table = static_cast<const Table*>(found);
  return s;
}

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_MODULE_H_
