// Files whose flushes wait for the end of a run of steps: a Flush only starts
// pushing the file to the disk, and the file stays open until FlushAll pushes
// every one and says whether all got there. For the steps of a complete
// rebuild, which run under the rebuild mark: their files need only all be on
// the disk before the mark goes, and the steps then need not each wait.
#ifndef CHECKBOOK_BOOK_REBUILD_FLUSH_AT_END_H_
#define CHECKBOOK_BOOK_REBUILD_FLUSH_AT_END_H_

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/forwarding_files.h"
#include "foundation/status.h"

namespace checkbook::rebuild {

class FlushAtEndFiles final : public ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;
  // Files still kept are closed unflushed: without FlushAll nothing is said
  // to be on the disk.
  ~FlushAtEndFiles() override = default;

  Status Open(std::string_view name, int record_length, OpenMode mode,
              std::unique_ptr<RecordFile>* file) override;

  // Flushes and closes every file whose flush waits, in the order they were
  // flushed; the first failure is returned, and every file is still tried.
  Status FlushAll();

 private:
  class File;
  std::vector<std::unique_ptr<RecordFile>> waiting_;
};

}  // namespace checkbook::rebuild

#endif  // CHECKBOOK_BOOK_REBUILD_FLUSH_AT_END_H_
