// A record file whose bytes live in memory: the tests' fake disk and verify's
// overlay of the book both hand these out. It keeps the rules of a real file
// (files_posix.cc), so that code run over memory fails where it would on a
// disk: a record number below 1, a count below 0 or bytes of no whole
// records are InvalidArgument; a read past the end gives no records, and a
// partial record at the end is none; after Close every call but Close is
// InvalidArgument; a write through a handle opened for reading is IOError.
#ifndef CHECKBOOK_FOUNDATION_MEMORY_RECORD_FILE_H_
#define CHECKBOOK_FOUNDATION_MEMORY_RECORD_FILE_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/platform.h"

namespace checkbook {

// `bytes` put at `offset` of `contents`, which grows (with zeros) as needed.
void PutBytes(std::string* contents, size_t offset, std::string_view bytes);

class MemoryRecordFile : public RecordFile {
 public:
  // Writes `bytes` at `offset` of `contents`, where a disk that may refuse
  // (full, read-only) says so; PutBytes when none is given.
  using Writer =
      std::function<Status(std::string* contents, size_t offset, std::string_view bytes)>;

  // `contents` is shared with the files that keep it: the handle reads and
  // writes it whatever becomes of the name it was opened under.
  MemoryRecordFile(std::string name, int record_length, std::shared_ptr<std::string> contents,
                   bool read_only, Writer writer = nullptr);

  int record_length() const override { return record_length_; }
  const std::string& name() const override { return name_; }
  Status CountRecords(int64_t* count) override;
  Status ReadRange(int first, int count, std::string* bytes) override;
  Status WriteRange(int first, std::string_view bytes) override;
  Status Flush() override;
  Status Close() override;
  Status Truncate(int64_t records) override;

 private:
  Status Closed() const;

  std::string name_;
  int record_length_;
  std::shared_ptr<std::string> contents_;
  bool read_only_;
  Writer writer_;
  bool open_ = true;
};

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_MEMORY_RECORD_FILE_H_
