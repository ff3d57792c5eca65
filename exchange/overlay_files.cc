/*
 * Lays a map of whole files in memory over a base. An entry in the map decides first: its bytes,
 * or null for a deleted file; a name without an entry is looked up in the base. Open and Replace
 * get their bytes through Load, which copies a base file into the map on first use, and Open hands
 * that same string to a MemoryRecordFile.
 */
#include "exchange/overlay_files.h"

#include <cctype>

#include "foundation/memory_record_file.h"

namespace checkbook::exchange {

// Spellings of one file must meet in one key: "c:book.txt" gives the directory of drive C and
// "/BOOK.TXT". Without a drive prefix the base is asked for drive '\0'.
std::string OverlayFiles::Key(std::string_view name) {
  char drive = '\0';
  if (name.size() >= 2 && name[1] == ':') {
    drive = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    name.remove_prefix(2);
  }
  std::string key = base_.DriveDirectory(drive) + "/";
  for (char c : name) key.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return key;
}

Status OverlayFiles::Load(std::string_view name, int record_length, Bytes* bytes) {
  const std::string key = Key(name);
  auto it = files_.find(key);
  if (it != files_.end()) {
    *bytes = it->second;
    return Status::Ok();
  }
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(base_.Exists(name, &exists));
  if (!exists) {
    *bytes = nullptr;
    return Status::Ok();
  }
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(base_.Open(name, record_length, OpenMode::kReadOnly, &file));
  int64_t count = 0;
  auto contents = std::make_shared<std::string>();
  // The file is closed even after a failed count or read, whose error is then returned ahead of
  // Close's. Nothing enters the map unless all three succeed.
  Status s = file->CountRecords(&count);
  if (s.ok())
    s = file->ReadRange(1, static_cast<int>(std::min<int64_t>(count, 1 << 30)), contents.get());
  Status c = file->Close();
  if (!s.ok()) return s;
  if (!c.ok()) return c;
  files_[key] = contents;
  *bytes = contents;
  return Status::Ok();
}

Status OverlayFiles::Contents(std::string_view name, int record_length, std::string_view* bytes) {
  Bytes b;
  CHECKBOOK_RETURN_IF_ERROR(Load(name, record_length, &b));
  if (!b) return Status::NotFound(std::string(name) + " does not exist");
  *bytes = *b;
  return Status::Ok();
}

void OverlayFiles::Adopt(std::string_view name, std::string bytes) {
  files_[Key(name)] = std::make_shared<std::string>(std::move(bytes));
}

Status OverlayFiles::Open(std::string_view name, int record_length, OpenMode mode,
                          std::unique_ptr<RecordFile>* file) {
  if (record_length < 1) return Status::InvalidArgument("a record length must be 1 or more");
  Bytes b;
  CHECKBOOK_RETURN_IF_ERROR(Load(name, record_length, &b));
  // kCreate puts an empty file in the map, also over a deletion mark; a file that exists keeps its
  // bytes.
  if (!b) {
    if (mode != OpenMode::kCreate) return Status::NotFound(std::string(name) + " does not exist");
    b = std::make_shared<std::string>();
    files_[Key(name)] = b;
  }
  *file = std::make_unique<MemoryRecordFile>(std::string(name), record_length, b,
                                             mode == OpenMode::kReadOnly);
  return Status::Ok();
}

Status OverlayFiles::Exists(std::string_view name, bool* exists) {
  auto it = files_.find(Key(name));
  if (it != files_.end()) {
    *exists = it->second != nullptr;
    return Status::Ok();
  }
  return base_.Exists(name, exists);
}

Status OverlayFiles::Delete(std::string_view name) {
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(Exists(name, &exists));
  if (!exists) return Status::NotFound(std::string(name) + " does not exist");
  // A null entry, not an erased one, or the base's file would show through again.
  files_[Key(name)] = nullptr;
  return Status::Ok();
}

Status OverlayFiles::Replace(std::string_view from, std::string_view to) {
  Bytes b;
  // Any record length reads the bytes whole: 1.
  CHECKBOOK_RETURN_IF_ERROR(Load(from, 1, &b));
  if (!b) return Status::NotFound(std::string(from) + " does not exist");
  // A copy, so the two names do not share one string.
  files_[Key(to)] = std::make_shared<std::string>(*b);
  files_[Key(from)] = nullptr;
  return Status::Ok();
}

}  // namespace checkbook::exchange
