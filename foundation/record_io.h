// Record files read and written whole ranges at a time, beside the platform
// seam (as LevelDB keeps ReadFileToString beside Env): each call opens the
// file, does its one job, and closes it again, keeping the first error. Every
// program's data-file steps go through these, so that a missing file, the
// record limit and a failed close mean the same everywhere.
#ifndef CHECKBOOK_FOUNDATION_RECORD_IO_H_
#define CHECKBOOK_FOUNDATION_RECORD_IO_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/index_file.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

// The last record number a file can have: record numbers, pointers and links
// are 2-byte integers.
constexpr int kRecordLimit = 32767;

// A record file: its name ("B:CHOME.TXT") and its record length.
struct FileSpec {
  std::string name;
  int record_length = 0;
};

// What a missing file means to its reader.
enum class IfMissing {
  kEmpty,     // a file without records
  kNotFound,  // NotFound naming the file
};

// The last record a scan may visit: `last` (an end-of-file pointer, say) held
// within 0, the records the file really has and the record limit, so that a
// damaged pointer can neither run a scan past the end nor loop.
int ScanEnd(int last, int64_t physical_records);

// Records `first` to `last` of the file, opened for reading only and held to
// its real end by ScanEnd. `*bytes` gets whole records; `*physical`, when
// given, the whole records the file holds. A missing file is never created.
// A drive that cannot be used is an error naming it.
Status ReadRecords(Files& files, const FileSpec& file, int first, int last, IfMissing missing,
                   std::string* bytes, int64_t* physical = nullptr);

// The whole records the file holds (a partial record at the end does not
// count), opened for reading only; a missing file is never created.
Status CountRecords(Files& files, const FileSpec& file, IfMissing missing, int64_t* count);

// Writes whole records from `first` on (`bytes` holds a multiple of the
// record length) into the file, created when missing, then flushes and
// closes it; the first error is kept. Empty `bytes` still creates the file.
Status WriteRecords(Files& files, const FileSpec& file, int first, std::string_view bytes);
// As WriteRecords from record 1, but the records are not pushed to the disk:
// for a work file that is read back and deleted within one operation, which
// nothing needs after a crash.
Status WriteWorkRecords(Files& files, const FileSpec& file, std::string_view bytes);
// The same, `after_each(r)` (when given) following for each record r written
// (a progress line); records past the file's end go out in one write.
// `*opened`,
// when given, becomes true once the file is open, so that the caller knows
// there is something to remove when a later step fails.
Status WriteRecords(Files& files, const FileSpec& file, int first, std::string_view bytes,
                    const std::function<void(int)>& after_each, bool* opened = nullptr);

// Deletes `name`; a file that is not there is no error.
Status DeleteIfPresent(Files& files, std::string_view name);

// Closes `file` after work that ended with `s`: the first failure of the two.
Status CloseAfter(RecordFile& file, Status s);

// Record `n` of `bytes`, a run of records of `length` from record 1.
inline std::string_view RecordAt(std::string_view bytes, int length, int n) {
  return bytes.substr(static_cast<size_t>(n - 1) * static_cast<size_t>(length),
                      static_cast<size_t>(length));
}

// Records `first` to `last` as values of a record type made from its bytes
// (CheckEntry, LedgerRecord, GroupRecord...), read as ReadRecords reads.
template <typename Record>
Status LoadRecords(Files& files, const FileSpec& file, int first, int last, IfMissing missing,
                   std::vector<Record>* records) {
  records->clear();
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(ReadRecords(files, file, first, last, missing, &bytes));
  const auto length = static_cast<size_t>(file.record_length);
  records->reserve(bytes.size() / length);
  for (size_t at = 0; at < bytes.size(); at += length) {
    records->emplace_back(bytes.substr(at, length));
  }
  return Status::Ok();
}

// An index file as its readers use it: record 1 (none when the file has no
// record) and the entries of records 2 to its own EOF pointer, the pointer
// held to the file by ScanEnd.
struct IndexContents {
  std::optional<IndexHeader> header;
  std::vector<IndexEntry> entries;
  // The last record read; below 2 the index is empty.
  int end = 0;
};
Status LoadIndex(Files& files, const FileSpec& file, IndexKind kind, IfMissing missing,
                 IndexContents* index);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_RECORD_IO_H_
