/*
 * Reads, counts and writes fixed-length records through a Files object, opening the file anew for
 * each of these operations. Readers go through OpenForReading, take a null file as one without
 * records, and hold the requested range to the real length with ScanEnd. Writers open with
 * kCreate, so a missing file comes into being. Once a file is open, each path ends in CloseAfter,
 * which keeps the earliest error. LoadIndex builds on ReadRecords and decodes the bytes it gets
 * back.
 */
#include "foundation/record_io.h"

#include <algorithm>
#include <memory>

namespace checkbook {

int ScanEnd(int last, int64_t physical_records) {
  // The limits are compared in 64 bits, and the cast below is exact because the result lies in 0
  // to 32767. A pointer of 400 over 100 records gives 100; -3 gives 0.
  int64_t end = std::min<int64_t>({last, physical_records, kRecordLimit});
  return static_cast<int>(std::max<int64_t>(end, 0));
}

Status CloseAfter(RecordFile& file, Status s) {
  // Close runs even when `s` has already failed; its own error is returned only when `s` was ok.
  Status c = file.Close();
  return s.ok() ? c : s;
}

namespace {

// Opens an existing file for reading only, so that a book on read-only media
// can still be read. A missing one under kEmpty gives `*file` null and ok.
Status OpenForReading(Files& files, const FileSpec& record_file, IfMissing missing,
                      std::unique_ptr<RecordFile>* file) {
  file->reset();
  if (missing == IfMissing::kEmpty) {
    // Exists first: a missing drive is a fault to say, a missing file is not.
    bool exists = false;
    CHECKBOOK_RETURN_IF_ERROR(files.Exists(record_file.name, &exists));
    if (!exists) return Status::Ok();
  }
  return files.Open(record_file.name, record_file.record_length, Files::OpenMode::kReadOnly, file);
}

}  // namespace

Status ReadRecords(Files& files, const FileSpec& record_file, int first, int last,
                   IfMissing missing, std::string* bytes, int64_t* physical) {
  bytes->clear();
  int64_t held = 0;
  if (physical) *physical = 0;
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(OpenForReading(files, record_file, missing, &file));
  if (!file) return Status::Ok();
  Status s = file->CountRecords(&held);
  const int end = s.ok() ? ScanEnd(last, held) : 0;
  // With 5 records, a request for 4 to 99 reads 2 records from 4. A request for 6 to 9 gets end 5,
  // below `first`, so nothing is read and the status stays ok.
  if (s.ok() && end >= first) s = file->ReadRange(first, end - first + 1, bytes);
  if (s.ok() && physical) *physical = held;
  return CloseAfter(*file, s);
}

Status CountRecords(Files& files, const FileSpec& record_file, IfMissing missing, int64_t* count) {
  *count = 0;
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(OpenForReading(files, record_file, missing, &file));
  if (!file) return Status::Ok();
  // The count is an argument, so it is taken before CloseAfter closes the file.
  return CloseAfter(*file, file->CountRecords(count));
}

Status WriteRecords(Files& files, const FileSpec& record_file, int first, std::string_view bytes) {
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(
      files.Open(record_file.name, record_file.record_length, Files::OpenMode::kCreate, &file));
  Status s = bytes.empty() ? Status::Ok() : file->WriteRange(first, bytes);
  if (s.ok()) s = file->Flush();
  return CloseAfter(*file, s);
}

Status WriteWorkRecords(Files& files, const FileSpec& record_file, std::string_view bytes) {
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(
      files.Open(record_file.name, record_file.record_length, Files::OpenMode::kCreate, &file));
  return CloseAfter(*file, bytes.empty() ? Status::Ok() : file->WriteRange(1, bytes));
}

Status WriteRecords(Files& files, const FileSpec& record_file, int first, std::string_view bytes,
                    const std::function<void(int)>& after_each, bool* opened) {
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(
      files.Open(record_file.name, record_file.record_length, Files::OpenMode::kCreate, &file));
  // Set before the later steps can fail; a failed open returns above and leaves it untouched.
  if (opened) *opened = true;
  const int records =
      static_cast<int>(bytes.size() / static_cast<size_t>(record_file.record_length));
  int64_t held = 0;
  // If this count fails, the else branch below is taken, but its loop does not start and the error
  // goes straight to CloseAfter.
  Status s = file->CountRecords(&held);
  if (s.ok() && held < first) {
    // Past the file's end, one write for them all: after a failure the file
    // ends where the records written end.
    if (records > 0) s = file->WriteRange(first, bytes);
    // The disk takes the records while the progress line shows them.
    if (s.ok()) file->StartFlush();
    int64_t written = records;
    // A failed write may still have added some records, so the file is counted again. With `first`
    // 3 and 4 records now held, 4 - 3 + 1 = 2 were written, and 3 and 4 are shown. If the count
    // fails too, none are shown.
    if (!s.ok()) {
      written =
          file->CountRecords(&held).ok() ? std::clamp<int64_t>(held - first + 1, 0, records) : 0;
    }
    for (int64_t i = 0; after_each && i < written; ++i) after_each(first + static_cast<int>(i));
  } else {
    for (int i = 1; s.ok() && i <= records; ++i) {
      const int r = first + i - 1;
      // Records that overlap the existing file go one by one, so the progress stops exactly at the
      // record that failed.
      s = file->Write(r, RecordAt(bytes, record_file.record_length, i));
      if (s.ok() && after_each) after_each(r);
    }
  }
  if (s.ok()) s = file->Flush();
  return CloseAfter(*file, s);
}

Status DeleteIfPresent(Files& files, std::string_view name) {
  Status s = files.Delete(name);
  return s.IsNotFound() ? Status::Ok() : s;
}

Status LoadIndex(Files& files, const FileSpec& record_file, IndexKind kind, IfMissing missing,
                 IndexContents* index) {
  *index = IndexContents();
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(ReadRecords(files, record_file, 1, kRecordLimit, missing, &bytes));
  const int held = static_cast<int>(bytes.size() / static_cast<size_t>(record_file.record_length));
  if (held == 0) return Status::Ok();
  index->header.emplace(kind, std::string(RecordAt(bytes, record_file.record_length, 1)));
  // The pointer in record 1 is held to the records read. A pointer of 9 over 4 records gives end 4
  // and three entries; -4 gives end 0 and no entries, though the header stays set.
  index->end = ScanEnd(index->header->pointer(), held);
  for (int r = 2; r <= index->end; ++r) {
    index->entries.push_back(
        IndexEntry::Decode(kind, RecordAt(bytes, record_file.record_length, r)));
  }
  return Status::Ok();
}

}  // namespace checkbook
