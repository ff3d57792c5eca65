// A program started for the user and left running (a browser shown a page):
// its argv as given, no shell between, not waited for.
#ifndef CHECKBOOK_FOUNDATION_DETACHED_POSIX_H_
#define CHECKBOOK_FOUNDATION_DETACHED_POSIX_H_

#include <string>
#include <vector>

#include "foundation/status.h"

namespace checkbook {

// NotFound when argv[0] cannot be run; IOError when no process can be made.
Status StartDetached(const std::vector<std::string>& argv);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_DETACHED_POSIX_H_
