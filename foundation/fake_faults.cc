/*
 * Wraps another file system so that a chosen open, write, flush, rename or delete fails on demand.
 * Open puts a CountingFile round the file it gets from base_; writes through it are split into
 * single records and counted in written_, which lives in FaultyFiles so that the count goes on
 * across opens. A CountingFile keeps a plain pointer to its FaultyFiles, which must outlive it.
 */
#include "foundation/fake_faults.h"

#include <strings.h>

namespace checkbook {

namespace {

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return u;
}

}  // namespace

// Stands outside the unnamed namespace because the friend declaration in FaultyFiles names
// checkbook::CountingFile, and access to the private settings depends on it.
class CountingFile : public ForwardingRecordFile {
 public:
  CountingFile(std::unique_ptr<RecordFile> base, FaultyFiles* owner)
      : ForwardingRecordFile(std::move(base)), owner_(owner), key_(Upper(base_->name())) {}

  Status Flush() override {
    if (!owner_->fail_flush_.empty() && key_ == Upper(owner_->fail_flush_)) {
      return Status::IOError("writing " + name() + " to disk: I/O error");
    }
    return base_->Flush();
  }

  // The first half of `record` written over record `n`.
  Status Tear(int n, std::string_view record) {
    std::string old;
    CHECKBOOK_RETURN_IF_ERROR(base_->ReadRange(n, 1, &old));
    // Pads a record that reads short at the end of the file. "ABCDEFGH" torn over "12345678"
    // leaves "ABCD5678".
    old.resize(record.size(), '\0');
    old.replace(0, record.size() / 2, record.substr(0, record.size() / 2));
    return base_->WriteRange(n, old);
  }

  // Passes records on one at a time, so those before the failing one do reach the file. With
  // fail_at_ 3 and nothing written yet, four records from record 5 on store 5 and 6 and fail at 7.
  Status WriteRange(int first, std::string_view bytes) override {
    int len = record_length();
    for (size_t off = 0; off < bytes.size(); off += static_cast<size_t>(len)) {
      int& count = owner_->written_[key_];
      if (owner_->fail_at_ > 0 && key_ == Upper(owner_->fail_name_) &&
          count + 1 >= owner_->fail_at_) {
        const int n = first + static_cast<int>(off) / len;
        if (owner_->tear_ && count + 1 == owner_->fail_at_) {
          CHECKBOOK_RETURN_IF_ERROR(Tear(n, bytes.substr(off, static_cast<size_t>(len))));
        }
        return Status::IOError("writing " + name() + ": the disk is full");
      }
      CHECKBOOK_RETURN_IF_ERROR(base_->WriteRange(first + static_cast<int>(off) / len,
                                                  bytes.substr(off, static_cast<size_t>(len))));
      // Counted only after success: a failed record leaves the count at fail_at_ - 1, so the next
      // attempt fails as well.
      ++count;
    }
    return Status::Ok();
  }

 private:
  FaultyFiles* owner_;
  std::string key_;
};

int FaultyFiles::records_written(const std::string& name) const {
  auto it = written_.find(Upper(name));
  return it == written_.end() ? 0 : it->second;
}

Status FaultyFiles::Open(std::string_view name, int record_length, OpenMode mode,
                         std::unique_ptr<RecordFile>* file) {
  // Checked before base_ is asked, so an injected failure creates no file.
  if (!fail_open_.empty() && strcasecmp(fail_open_.c_str(), std::string(name).c_str()) == 0) {
    return Status::NotFound("cannot use " + std::string(name) + ": no such file or directory");
  }
  if (mode != OpenMode::kReadOnly && !fail_open_writing_.empty() &&
      Upper(fail_open_writing_) == Upper(name)) {
    return Status::IOError("opening " + std::string(name) + ": permission denied");
  }
  std::unique_ptr<RecordFile> base;
  CHECKBOOK_RETURN_IF_ERROR(base_.Open(name, record_length, mode, &base));
  file->reset(new CountingFile(std::move(base), this));
  return Status::Ok();
}

Status FaultyFiles::Delete(std::string_view name) {
  if (!fail_delete_.empty() && Upper(name) == Upper(fail_delete_)) {
    return Status::IOError("deleting " + std::string(name) + ": permission denied");
  }
  return base_.Delete(name);
}

Status FaultyFiles::Replace(std::string_view from, std::string_view to) {
  if (fail_replace_) return Status::IOError("renaming " + std::string(from) + ": I/O error");
  return base_.Replace(from, to);
}

}  // namespace checkbook
