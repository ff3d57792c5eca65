/*
 * Serves fixed-length records out of a shared string. Reads, writes and truncation turn record
 * numbers, counted from 1, into byte offsets, and each call but Close first checks that the handle
 * is open. Writes go through the writer when one was given, else through PutBytes.
 */
#include "foundation/memory_record_file.h"

#include <algorithm>

namespace checkbook {

void PutBytes(std::string* contents, size_t offset, std::string_view bytes) {
  // Growing first fills a gap before offset with zeros and keeps replace within the string.
  if (contents->size() < offset + bytes.size()) contents->resize(offset + bytes.size(), '\0');
  contents->replace(offset, bytes.size(), bytes);
}

// record_length must be above 0, since sizes are divided by it, and contents must not be null.
MemoryRecordFile::MemoryRecordFile(std::string name, int record_length,
                                   std::shared_ptr<std::string> contents, bool read_only,
                                   Writer writer)
    : name_(std::move(name)),
      record_length_(record_length),
      contents_(std::move(contents)),
      read_only_(read_only),
      writer_(std::move(writer)) {}

Status MemoryRecordFile::Closed() const { return Status::InvalidArgument(name_ + " is not open"); }

Status MemoryRecordFile::CountRecords(int64_t* count) {
  *count = 0;
  if (!open_) return Closed();
  *count = static_cast<int64_t>(contents_->size() / static_cast<size_t>(record_length_));
  return Status::Ok();
}

Status MemoryRecordFile::ReadRange(int first, int count, std::string* bytes) {
  bytes->clear();
  if (!open_) return Closed();
  if (first < 1 || count < 0) return Status::InvalidArgument(name_ + ": bad record range");
  const auto length = static_cast<size_t>(record_length_);
  // With 46-byte records, 100 bytes hold 92 whole ones; reading from record 3 starts at 92 and
  // gives Ok with no bytes.
  const size_t whole = contents_->size() / length * length;
  const size_t from = static_cast<size_t>(first - 1) * length;
  if (from >= whole) return Status::Ok();
  *bytes = contents_->substr(from, std::min(whole - from, static_cast<size_t>(count) * length));
  return Status::Ok();
}

Status MemoryRecordFile::WriteRange(int first, std::string_view bytes) {
  if (!open_) return Closed();
  const auto length = static_cast<size_t>(record_length_);
  if (first < 1 || bytes.size() % length != 0) {
    return Status::InvalidArgument(name_ + ": bad record range");
  }
  if (read_only_) return Status::IOError("writing " + name_ + ": opened for reading only");
  const size_t offset = static_cast<size_t>(first - 1) * length;
  // The writer's status is returned as it is, so a refused write reaches the caller.
  if (writer_) return writer_(contents_.get(), offset, bytes);
  PutBytes(contents_.get(), offset, bytes);
  return Status::Ok();
}

Status MemoryRecordFile::Truncate(int64_t records) {
  if (!open_) return Closed();
  if (read_only_) return Status::IOError("writing " + name_ + ": opened for reading only");
  const auto to = static_cast<size_t>(records) * static_cast<size_t>(record_length_);
  // Only shrinks: a count past the end leaves the bytes alone.
  if (contents_->size() > to) contents_->resize(to);
  return Status::Ok();
}

Status MemoryRecordFile::Flush() { return open_ ? Status::Ok() : Closed(); }

Status MemoryRecordFile::Close() {
  // Closing twice is Ok, and the bytes live on for other holders.
  open_ = false;
  return Status::Ok();
}

}  // namespace checkbook
