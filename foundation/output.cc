/*
 * Passes buffered bytes to Put, discarding them once a write fails.
 */
#include "foundation/output.h"

namespace checkbook {

void Output::Drain() {
  if (status_.ok() && !buffer_.empty()) status_ = Put(buffer_);
  buffer_.clear();
}

}  // namespace checkbook
