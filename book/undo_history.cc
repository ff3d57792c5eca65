#include "book/undo_history.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "foundation/help_file.h"
#include "foundation/record_io.h"

namespace checkbook {

namespace {

// A step checked by the whole of its files (written before), one checked by
// what its change wrote, and one dropped where it stands.
constexpr char kStepMagic[] = "UNDO";
constexpr char kRangesMagic[] = "UNDR";
constexpr char kDroppedMagic[] = "DROP";
constexpr size_t kFrame = 16;  // magic, body length, CRC

void Put(std::string* out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

void PutText(std::string* out, std::string_view text) {
  Put(out, text.size(), 4);
  out->append(text);
}

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool Int(int bytes, uint64_t* v) {
    if (in_.size() - at_ < static_cast<size_t>(bytes)) return false;
    *v = 0;
    for (int i = 0; i < bytes; ++i) {
      *v |= static_cast<uint64_t>(static_cast<unsigned char>(in_[at_++])) << (8 * i);
    }
    return true;
  }
  bool Text(std::string* text) {
    uint64_t n = 0;
    if (!Int(4, &n) || in_.size() - at_ < n) return false;
    text->assign(in_.substr(at_, n));
    at_ += n;
    return true;
  }
  bool done() const { return at_ >= in_.size(); }

 private:
  std::string_view in_;
  size_t at_ = 0;
};

bool DecodeStep(std::string_view body, UndoStep* step) {
  Reader r(body);
  uint64_t files = 0;
  if (!r.Text(&step->what) || !r.Int(4, &files)) return false;
  for (uint64_t f = 0; f < files; ++f) {
    UndoStep::File file;
    uint64_t existed = 0, length = 0, after = 0, crc = 0, ranges = 0;
    if (!r.Text(&file.name) || !r.Int(1, &existed) || !r.Int(8, &length) || !r.Int(1, &after) ||
        !r.Int(4, &crc) || !r.Int(4, &ranges)) {
      return false;
    }
    file.existed = existed != 0;
    file.length = static_cast<int64_t>(length);
    file.exists_after = after != 0;
    file.after_crc = static_cast<uint32_t>(crc);
    for (uint64_t k = 0; k < ranges; ++k) {
      uint64_t offset = 0;
      std::string bytes;
      if (!r.Int(8, &offset) || !r.Text(&bytes)) return false;
      file.ranges.emplace_back(static_cast<int64_t>(offset), std::move(bytes));
    }
    step->files.push_back(std::move(file));
  }
  // Steps of before had no other histories.
  uint64_t histories = 0;
  if (!r.done() && !r.Int(4, &histories)) return false;
  for (uint64_t h = 0; h < histories; ++h) {
    std::string name;
    if (!r.Text(&name)) return false;
    step->also_in.push_back(std::move(name));
  }
  uint64_t whole = 0;
  if (!r.done() && !r.Int(1, &whole)) return false;
  step->began_whole = whole == 1;
  return r.done();
}

std::string Upper(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// Where `was` differs from `now`, as runs of `was`'s bytes; its tail past
// `now`'s end one more run.
std::vector<std::pair<int64_t, std::string>> Differences(const std::string& was,
                                                         const std::string& now) {
  std::vector<std::pair<int64_t, std::string>> ranges;
  const size_t common = std::min(was.size(), now.size());
  size_t i = 0;
  while (i < common) {
    if (was[i] == now[i]) {
      ++i;
      continue;
    }
    size_t j = i;
    // Runs fewer than 32 bytes apart are one: fewer, larger runs cost less
    // to keep and to put back (records moved by a deletion differ all over).
    constexpr size_t kGap = 32;
    while (j < common &&
           (was[j] != now[j] || (j + kGap < common && was.compare(j, kGap, now, j, kGap)))) {
      ++j;
    }
    ranges.emplace_back(static_cast<int64_t>(i), was.substr(i, j - i));
    i = j;
  }
  if (was.size() > common) ranges.emplace_back(static_cast<int64_t>(common), was.substr(common));
  return ranges;
}

}  // namespace

std::string EncodeUndoStep(const UndoStep& step) {
  // Made within its frame: a step may hold megabytes, copied once.
  size_t size = 64 + step.what.size();
  for (const UndoStep::File& f : step.files) {
    size += 32 + f.name.size();
    for (const auto& range : f.ranges) size += 12 + range.second.size();
  }
  for (const std::string& h : step.also_in) size += 4 + h.size();
  std::string body = step.by_ranges ? kRangesMagic : kStepMagic;
  body.reserve(size);
  Put(&body, 0, 8);  // the body's length, once known
  PutText(&body, step.what);
  Put(&body, step.files.size(), 4);
  for (const UndoStep::File& f : step.files) {
    PutText(&body, f.name);
    Put(&body, f.existed ? 1 : 0, 1);
    Put(&body, static_cast<uint64_t>(f.length), 8);
    Put(&body, f.exists_after ? 1 : 0, 1);
    Put(&body, f.after_crc, 4);
    Put(&body, f.ranges.size(), 4);
    for (const auto& [offset, bytes] : f.ranges) {
      Put(&body, static_cast<uint64_t>(offset), 8);
      PutText(&body, bytes);
    }
  }
  if (!step.also_in.empty() || step.began_whole) {
    Put(&body, step.also_in.size(), 4);
    for (const std::string& h : step.also_in) PutText(&body, h);
  }
  if (step.began_whole) Put(&body, 1, 1);
  std::string length;
  Put(&length, body.size() - 12, 8);
  body.replace(4, 8, length);
  Put(&body, Crc32(std::string_view(body).substr(12)), 4);
  return body;
}

namespace {

bool IsMagic(std::string_view m) {
  return m == kStepMagic || m == kRangesMagic || m == kDroppedMagic;
}

}  // namespace

Status DecodeUndoHistory(std::string_view bytes, std::vector<UndoStep>* steps) {
  steps->clear();
  size_t at = 0;
  while (bytes.size() - at >= kFrame && IsMagic(bytes.substr(at, 4))) {
    uint64_t size = 0, crc = 0;
    Reader head(bytes.substr(at + 4, 8));
    if (!head.Int(8, &size) || bytes.size() - at - kFrame < size) break;
    const std::string_view magic = bytes.substr(at, 4), body = bytes.substr(at + 12, size);
    at += kFrame + size;
    if (magic == kDroppedMagic) continue;
    Reader tail(bytes.substr(at - 4, 4));
    UndoStep step;
    if (!tail.Int(4, &crc) || crc != Crc32(body) || !DecodeStep(body, &step)) break;
    step.by_ranges = magic == kRangesMagic;
    steps->push_back(std::move(step));
  }
  return Status::Ok();
}

namespace {

using Ranges = std::vector<std::pair<int64_t, std::string>>;
// Reads `n` bytes from `from` on (fewer at the end).
using ByteReader = std::function<Status(int64_t from, int64_t n, std::string* bytes)>;

// What a step's after_crc covers: the length left, the bytes left at the
// ranges and those past the old length.
Status AfterCrc(const ByteReader& read, int64_t length_now, int64_t length_was,
                const Ranges& ranges, uint32_t* crc) {
  std::string length;
  Put(&length, static_cast<uint64_t>(length_now), 8);
  uint32_t c = Crc32(length);
  std::string bytes;
  for (const auto& [offset, was] : ranges) {
    CHECKBOOK_RETURN_IF_ERROR(read(offset, static_cast<int64_t>(was.size()), &bytes));
    c = Crc32Update(c, bytes);
  }
  if (length_now > length_was) {
    CHECKBOOK_RETURN_IF_ERROR(read(length_was, length_now - length_was, &bytes));
    c = Crc32Update(c, bytes);
  }
  *crc = c;
  return Status::Ok();
}

ByteReader StringReader(const std::string& bytes) {
  return [&bytes](int64_t from, int64_t n, std::string* out) {
    const auto at = std::min(bytes.size(), static_cast<size_t>(from));
    *out = bytes.substr(at, static_cast<size_t>(n));
    return Status::Ok();
  };
}

ByteReader FileReader(RecordFile& file) {
  return [&file](int64_t from, int64_t n, std::string* out) {
    return n <= 0 ? (out->clear(), Status::Ok())
                  : file.ReadRange(static_cast<int>(from + 1), static_cast<int>(n), out);
  };
}

// Every entry of one file noted only by its length and its parts: what was
// overwritten is in the parts, and nothing else need be read.
bool OnlyParts(const std::vector<const JournalEntry*>& list) {
  if (list.front()->kind != JournalEntry::Kind::kLength) return false;
  return std::all_of(list.begin() + 1, list.end(),
                     [](const JournalEntry* e) { return e->kind == JournalEntry::Kind::kPart; });
}

Status FileFromParts(Files& files, const std::vector<const JournalEntry*>& list,
                     UndoStep::File* f) {
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.Open(f->name, 1, Files::OpenMode::kReadOnly, &file));
  int64_t now = 0;
  Status s = file->CountRecords(&now);
  for (size_t i = 1; s.ok() && i < list.size(); ++i) {
    const JournalEntry& part = *list[i];
    std::string left;
    s = FileReader(*file)(part.length, static_cast<int64_t>(part.bytes.size()), &left);
    for (auto& [offset, bytes] : Differences(part.bytes, left)) {
      f->ranges.emplace_back(offset + part.length, std::move(bytes));
    }
  }
  std::sort(f->ranges.begin(), f->ranges.end());
  f->exists_after = true;
  if (s.ok()) s = AfterCrc(FileReader(*file), now, f->length, f->ranges, &f->after_crc);
  Status closed = file->Close();
  if (s.ok() && f->ranges.empty() && now == f->length) f->length = -1;  // unchanged
  return s.ok() ? closed : s;
}

Status FileFromWhole(Files& files, const std::vector<const JournalEntry*>& list,
                     UndoStep::File* f) {
  bool exists = false;
  std::string now, made;
  CHECKBOOK_RETURN_IF_ERROR(ReadWholeFile(files, f->name, &exists, &now));
  // A file kept whole is its bytes as they were: no copy of them.
  const bool whole = list.size() == 1 && list.front()->kind == JournalEntry::Kind::kWhole;
  if (f->existed && !whole) CHECKBOOK_RETURN_IF_ERROR(FileAsItWas(list, now, &made));
  const std::string& was = whole ? list.front()->bytes : made;
  f->length = static_cast<int64_t>(was.size());
  f->exists_after = exists;
  if (f->existed == exists && was == now) {
    f->length = -1;  // unchanged
    return Status::Ok();
  }
  f->ranges = Differences(was, now);
  return AfterCrc(StringReader(now), static_cast<int64_t>(now.size()), f->length, f->ranges,
                  &f->after_crc);
}

}  // namespace

Status MakeUndoStep(Files& files, const Journal& before, UndoStep* step) {
  *step = UndoStep();
  step->what = before.what;
  std::vector<std::string> order;
  std::map<std::string, std::vector<const JournalEntry*>> by_file;
  for (const JournalEntry& e : before.entries) {
    auto& list = by_file[Upper(e.name)];
    if (list.empty()) order.push_back(Upper(e.name));
    list.push_back(&e);
  }
  for (const std::string& key : order) {
    const auto& list = by_file[key];
    UndoStep::File f;
    f.name = list.front()->name;
    f.existed = list.front()->kind != JournalEntry::Kind::kAbsent;
    f.length = list.front()->length;
    // Many parts are read faster whole.
    CHECKBOOK_RETURN_IF_ERROR(OnlyParts(list) && list.size() <= 65
                                  ? FileFromParts(files, list, &f)
                                  : FileFromWhole(files, list, &f));
    if (f.length >= 0) step->files.push_back(std::move(f));
  }
  return Status::Ok();
}

namespace {

// One change, whichever history's copy: the copies differ only in the
// histories each names.
bool SameChange(UndoStep a, UndoStep b) {
  a.also_in.clear();
  b.also_in.clear();
  return EncodeUndoStep(a) == EncodeUndoStep(b);
}

}  // namespace

Status ReadUndoHistory(Files& files, std::string_view history, std::vector<UndoStep>* steps) {
  bool exists = false;
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(ReadWholeFile(files, history, &exists, &bytes));
  return DecodeUndoHistory(bytes, steps);
}

namespace {

Status WriteHistory(Files& files, std::string_view history, const std::vector<UndoStep>& steps) {
  std::vector<std::string> encoded;
  for (const UndoStep& s : steps) encoded.push_back(EncodeUndoStep(s));
  // The oldest go first while the history is past its bounds; the newest
  // stays whatever its size.
  size_t from = 0;
  int64_t total = 0;
  for (const std::string& e : encoded) total += static_cast<int64_t>(e.size());
  while (encoded.size() - from > 1 &&
         (encoded.size() - from > static_cast<size_t>(kMostUndoSteps) || total > kMostUndoBytes)) {
    total -= static_cast<int64_t>(encoded[from++].size());
  }
  std::string bytes;
  for (size_t i = from; i < encoded.size(); ++i) bytes += encoded[i];
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(files.Exists(history, &exists));
  if (bytes.empty()) return exists ? files.Delete(history) : Status::Ok();
  return PutFileBack(files, std::string(history), bytes);
}

}  // namespace

namespace {

// A step's place in the history, read from its frame alone.
struct Frame {
  int64_t offset = 0;
  int64_t size = 0;  // the whole frame
  bool live = true;
};

// The history's frames without their bodies; `*whole` false when what
// follows the last frame is none (a damaged history, written anew).
Status ScanFrames(Files& files, std::string_view history, std::vector<Frame>* frames,
                  int64_t* length, bool* whole) {
  frames->clear();
  *length = 0;
  *whole = true;
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(files.Exists(history, &exists));
  if (!exists) return Status::Ok();
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.Open(history, 1, Files::OpenMode::kReadOnly, &file));
  Status s = file->CountRecords(length);
  for (int64_t at = 0; s.ok() && at < *length;) {
    std::string head;
    s = file->ReadRange(static_cast<int>(at + 1), 12, &head);
    uint64_t size = 0;
    if (!s.ok() || head.size() < 12 || !IsMagic(head.substr(0, 4)) ||
        !Reader(std::string_view(head).substr(4)).Int(8, &size) ||
        static_cast<uint64_t>(*length - at) < kFrame + size) {
      *whole = false;
      break;
    }
    frames->push_back(
        {at, static_cast<int64_t>(kFrame + size), head.substr(0, 4) != kDroppedMagic});
    at += static_cast<int64_t>(kFrame + size);
  }
  Status closed = file->Close();
  return s.ok() ? closed : s;
}

Status RewriteWith(Files& files, std::string_view history, const UndoStep& step) {
  std::vector<UndoStep> steps;
  CHECKBOOK_RETURN_IF_ERROR(ReadUndoHistory(files, history, &steps));
  steps.push_back(step);
  return WriteHistory(files, history, steps);
}

}  // namespace

Status AppendUndoStep(Files& files, std::string_view history, const UndoStep& step) {
  std::vector<Frame> frames;
  int64_t length = 0;
  bool whole = true;
  CHECKBOOK_RETURN_IF_ERROR(ScanFrames(files, history, &frames, &length, &whole));
  if (!whole) return RewriteWith(files, history, step);
  const std::string encoded = EncodeUndoStep(step);
  int64_t live_bytes = static_cast<int64_t>(encoded.size());
  size_t live = 1;
  for (const Frame& f : frames) {
    if (f.live) live_bytes += f.size, ++live;
  }
  // The oldest go while the history is past its bounds; the newest stays
  // whatever its size.
  std::vector<int64_t> drop;
  for (const Frame& f : frames) {
    if (live <= 1 || (live <= static_cast<size_t>(kMostUndoSteps) && live_bytes <= kMostUndoBytes))
      break;
    if (!f.live) continue;
    drop.push_back(f.offset);
    live_bytes -= f.size;
    --live;
  }
  const int64_t dead = length + static_cast<int64_t>(encoded.size()) - live_bytes;
  if (dead > live_bytes && dead > (64 << 10)) return RewriteWith(files, history, step);
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.Open(history, 1, Files::OpenMode::kCreate, &file));
  Status s;
  for (int64_t offset : drop) {
    if (s.ok()) s = file->WriteRange(static_cast<int>(offset + 1), kDroppedMagic);
  }
  // The commit pushes it to the disk with the change's other files.
  if (s.ok()) s = file->WriteRange(static_cast<int>(length + 1), encoded);
  return CloseAfter(*file, s);
}

namespace {

bool IsHelpFile(const std::string& name) {
  return Upper(name.substr(name.find(':') + 1)) == kHelpFileName;
}

// Whether something wrote the file since the change left it; `*now` gets
// its bytes when the step is checked by whole files.
Status WrittenSince(Files& files, const UndoStep& step, const UndoStep::File& f, bool* exists,
                    bool* written, std::string* now) {
  *written = false;
  now->clear();
  CHECKBOOK_RETURN_IF_ERROR(files.Exists(f.name, exists));
  if (!*exists) return Status::Ok();
  if (!step.by_ranges) {
    CHECKBOOK_RETURN_IF_ERROR(ReadWholeFile(files, f.name, exists, now));
    *written = !IsHelpFile(f.name) && Crc32(*now) != f.after_crc;
    return Status::Ok();
  }
  if (IsHelpFile(f.name)) return Status::Ok();
  uint32_t crc = 0;
  if (f.ranges.size() > 64) {
    // Read once rather than range by range.
    std::string bytes;
    CHECKBOOK_RETURN_IF_ERROR(ReadWholeFile(files, f.name, exists, &bytes));
    CHECKBOOK_RETURN_IF_ERROR(AfterCrc(StringReader(bytes), static_cast<int64_t>(bytes.size()),
                                       f.length, f.ranges, &crc));
    *written = crc != f.after_crc;
    return Status::Ok();
  }
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.Open(f.name, 1, Files::OpenMode::kReadOnly, &file));
  int64_t length = 0;
  Status s = file->CountRecords(&length);
  if (s.ok()) s = AfterCrc(FileReader(*file), length, f.length, f.ranges, &crc);
  Status closed = file->Close();
  *written = crc != f.after_crc;
  return s.ok() ? closed : s;
}

// The file as the step says it was: its bytes at the ranges and its length.
Status PutBack(BookFiles& files, const UndoStep::File& f, const std::string* whole_now) {
  if (!f.existed) return f.exists_after ? files.Delete(f.name) : Status::Ok();
  std::string now;
  bool exists = f.exists_after;
  if (whole_now) now = *whole_now;
  for (const auto& [offset, bytes] : f.ranges) {
    if (offset < 0 || offset + static_cast<int64_t>(bytes.size()) > f.length) {
      return Status::Corruption("THE HISTORY OF CHANGES IS DAMAGED AT " + f.name + ".");
    }
  }
  // Many scattered ranges (the records after a deleted one moved back)
  // cost less written whole than one by one.
  const bool scattered = f.ranges.size() > 64;
  if (whole_now || !exists || scattered) {
    if (!whole_now) CHECKBOOK_RETURN_IF_ERROR(ReadWholeFile(files, f.name, &exists, &now));
    now.resize(static_cast<size_t>(f.length), '\0');
    for (const auto& [offset, bytes] : f.ranges)
      now.replace(static_cast<size_t>(offset), bytes.size(), bytes);
    return PutFileBack(files, f.name, now);
  }
  // In place: what the change wrote, and the records it added cut off.
  std::vector<BookFiles::Write> writes = {{f.name, f.length, -1}};
  for (const auto& [offset, bytes] : f.ranges) {
    writes.push_back({f.name, offset, static_cast<int64_t>(bytes.size())});
  }
  CHECKBOOK_RETURN_IF_ERROR(files.JournalWrites(writes));
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.Open(f.name, 1, Files::OpenMode::kExisting, &file));
  Status s = file->Truncate(f.length);
  for (const auto& [offset, bytes] : f.ranges) {
    if (s.ok()) s = file->WriteRange(static_cast<int>(offset + 1), bytes);
  }
  if (s.ok()) s = file->Flush();
  return CloseAfter(*file, s);
}

// The history without its newest step (`steps`, the others): cut off
// where that step begins.
Status DropNewest(BookFiles& files, std::string_view history, const std::vector<UndoStep>& steps) {
  std::vector<Frame> frames;
  int64_t length = 0;
  bool whole = true;
  CHECKBOOK_RETURN_IF_ERROR(ScanFrames(files, history, &frames, &length, &whole));
  if (!whole || frames.empty() || steps.empty()) return WriteHistory(files, history, steps);
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.Open(history, 1, Files::OpenMode::kExisting, &file));
  Status s = file->Truncate(frames.back().offset);
  if (s.ok()) s = file->Flush();
  return CloseAfter(*file, s);
}

}  // namespace

Status UndoLastChange(BookFiles& files, std::string_view history,
                      const std::function<Status()>& rebuild, std::string* what, bool* rebuilt,
                      bool* began_whole) {
  what->clear();
  *rebuilt = false;
  if (began_whole) *began_whole = false;
  Change change(files, "UNDO");
  if (!change.begun().ok()) return change.begun();
  std::vector<UndoStep> steps;
  CHECKBOOK_RETURN_IF_ERROR(ReadUndoHistory(files, history, &steps));
  if (steps.empty()) return Status::NotFound("THERE IS NO CHANGE TO TAKE BACK.");
  const UndoStep step = std::move(steps.back());
  steps.pop_back();
  const bool mends = rebuild && step.also_in.empty();
  // Every file first as the change left it: else something else wrote it
  // since, and the bytes kept would not take the change back. HELP.DAT is
  // the suite's, not the account's: its other records (today's date, a
  // rebuild's date of change since) may differ, and only the bytes the
  // change wrote go back.
  std::vector<std::string> now(step.files.size());
  for (size_t i = 0; i < step.files.size(); ++i) {
    const UndoStep::File& f = step.files[i];
    bool exists = false, written = false;
    CHECKBOOK_RETURN_IF_ERROR(WrittenSince(files, step, f, &exists, &written, &now[i]));
    if (exists != f.exists_after || (written && !mends)) {
      return Status::InvalidArgument("THE LAST CHANGE (" + step.what +
                                     ") CANNOT BE TAKEN BACK: " + f.name + " WAS WRITTEN SINCE.");
    }
    *rebuilt = *rebuilt || written;
  }
  for (size_t i = 0; i < step.files.size(); ++i) {
    CHECKBOOK_RETURN_IF_ERROR(PutBack(files, step.files[i], step.by_ranges ? nullptr : &now[i]));
  }
  if (*rebuilt) CHECKBOOK_RETURN_IF_ERROR(rebuild());
  *what = step.what;
  if (began_whole) *began_whole = step.began_whole && !*rebuilt;
  CHECKBOOK_RETURN_IF_ERROR(DropNewest(files, history, steps));
  for (const std::string& other : step.also_in) {
    std::vector<UndoStep> theirs;
    CHECKBOOK_RETURN_IF_ERROR(ReadUndoHistory(files, other, &theirs));
    // The newest copy: a later step of that account may stand after it.
    for (size_t i = theirs.size(); i-- > 0;) {
      if (!SameChange(theirs[i], step)) continue;
      theirs.erase(theirs.begin() + static_cast<std::ptrdiff_t>(i));
      CHECKBOOK_RETURN_IF_ERROR(WriteHistory(files, other, theirs));
      break;
    }
  }
  return change.Commit();
}

}  // namespace checkbook
