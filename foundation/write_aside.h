// A record file rewritten whole without a moment in which it is half old and
// half new, or open to more users than it was: the new records go to a work
// file beside it, made from the start with the mode, owner and group of the
// file it is to replace, and are flushed before one rename puts them in its
// place.
#ifndef CHECKBOOK_FOUNDATION_WRITE_ASIDE_H_
#define CHECKBOOK_FOUNDATION_WRITE_ASIDE_H_

#include <functional>
#include <string>
#include <string_view>

#include "foundation/platform.h"
#include "foundation/record_io.h"
#include "foundation/status.h"

namespace checkbook {

struct AsideFile {
  FileSpec file;  // the file rewritten ("B:CHOME.TXT")
  FileSpec work;  // where its new records go first, on the same drive ("B:CHOME.NEW")
  // The file whose mode, owner and group the work file takes; empty: `file`.
  std::string like;
};

// Rewrites `aside.file` in these steps: removes a work file an interrupted
// run left (it must not lend the new file its tail); creates the work file
// empty like `aside.like`; `write(aside.work)` puts the records in it and
// flushes them; `before_replace()`, when given, does what must reach the disk
// before the rename; the work file takes the file's place in one rename. The
// first failure comes back, and after one the work file is removed: `*left`,
// when given, says why a work file stays (the leftover or this run's could
// not be removed), ok when none does.
Status WriteAside(Files& files, const AsideFile& aside,
                  const std::function<Status(const FileSpec& work)>& write,
                  const std::function<Status()>& before_replace = nullptr, Status* left = nullptr);

// The same with `records` (whole records) written from record 1 and flushed.
Status WriteAside(Files& files, const AsideFile& aside, std::string_view records,
                  Status* left = nullptr);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_WRITE_ASIDE_H_
