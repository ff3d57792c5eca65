/*
 * Sends a drained buffer to a file descriptor, however many calls that takes.
 */
#include "foundation/output_posix.h"

#include <unistd.h>

#include <cerrno>

#include "foundation/files_posix.h"

namespace checkbook {

Status DescriptorOutput::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ErrnoStatus("writing " + name_, errno);
    // After a short write, the next turn sends only what is left.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return Status::Ok();
}

}  // namespace checkbook
