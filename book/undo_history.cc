#include "book/undo_history.h"

#include <algorithm>
#include <cctype>

#include "foundation/help_file.h"

namespace checkbook {

namespace {

constexpr char kStepMagic[] = "UNDO";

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
    // Runs a few bytes apart are one: fewer, larger runs cost less to keep.
    while (j < common && (was[j] != now[j] || (j + 8 < common && was.compare(j, 8, now, j, 8)))) {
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
  std::string body;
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
  if (!step.also_in.empty()) {
    Put(&body, step.also_in.size(), 4);
    for (const std::string& h : step.also_in) PutText(&body, h);
  }
  std::string out = kStepMagic;
  Put(&out, body.size(), 8);
  out += body;
  Put(&out, Crc32(body), 4);
  return out;
}

Status DecodeUndoHistory(std::string_view bytes, std::vector<UndoStep>* steps) {
  steps->clear();
  size_t at = 0;
  while (bytes.size() - at >= 16 && bytes.substr(at, 4) == kStepMagic) {
    uint64_t size = 0, crc = 0;
    Reader head(bytes.substr(at + 4, 8));
    if (!head.Int(8, &size) || bytes.size() - at - 16 < size) break;
    const std::string_view body = bytes.substr(at + 12, size);
    Reader tail(bytes.substr(at + 12 + size, 4));
    UndoStep step;
    if (!tail.Int(4, &crc) || crc != Crc32(body) || !DecodeStep(body, &step)) break;
    steps->push_back(std::move(step));
    at += 16 + size;
  }
  return Status::Ok();
}

Status MakeUndoStep(Files& files, const Journal& before, UndoStep* step) {
  *step = UndoStep();
  step->what = before.what;
  std::vector<std::string> seen;
  for (const JournalEntry& e : before.entries) {
    const std::string key = Upper(e.name);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    bool exists = false;
    std::string now;
    CHECKBOOK_RETURN_IF_ERROR(ReadWholeFile(files, e.name, &exists, &now));
    std::string was;
    if (e.kind == JournalEntry::Kind::kWhole) {
      was = e.bytes;
    } else if (e.kind == JournalEntry::Kind::kLength) {
      // A later whole copy holds the bytes; else only appends came since.
      const std::string* source = &now;
      for (const JournalEntry& later : before.entries) {
        if (Upper(later.name) == key && later.kind == JournalEntry::Kind::kWhole) {
          source = &later.bytes;
          break;
        }
      }
      was = source->substr(0, std::min(source->size(), static_cast<size_t>(e.length)));
    }
    UndoStep::File f;
    f.name = e.name;
    f.existed = e.kind != JournalEntry::Kind::kAbsent;
    f.length = static_cast<int64_t>(was.size());
    f.exists_after = exists;
    f.after_crc = Crc32(now);
    if (f.existed == exists && was == now) continue;
    f.ranges = Differences(was, now);
    step->files.push_back(std::move(f));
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

Status AppendUndoStep(Files& files, std::string_view history, const UndoStep& step) {
  std::vector<UndoStep> steps;
  CHECKBOOK_RETURN_IF_ERROR(ReadUndoHistory(files, history, &steps));
  steps.push_back(step);
  return WriteHistory(files, history, steps);
}

Status UndoLastChange(BookFiles& files, std::string_view history,
                      const std::function<Status()>& rebuild, std::string* what, bool* rebuilt) {
  what->clear();
  *rebuilt = false;
  Change change(files, "UNDO");
  if (!change.begun().ok()) return change.begun();
  std::vector<UndoStep> steps;
  CHECKBOOK_RETURN_IF_ERROR(ReadUndoHistory(files, history, &steps));
  if (steps.empty()) return Status::NotFound("THERE IS NO CHANGE TO TAKE BACK.");
  const UndoStep step = steps.back();
  const bool mends = rebuild && step.also_in.empty();
  // Every file first as the change left it: else something else wrote it
  // since, and the bytes kept would not take the change back. HELP.DAT is
  // the suite's, not the account's: its other records (today's date, a
  // rebuild's date of change since) may differ, and only the bytes the
  // change wrote go back.
  std::vector<std::string> now(step.files.size());
  for (size_t i = 0; i < step.files.size(); ++i) {
    const UndoStep::File& f = step.files[i];
    bool exists = false;
    CHECKBOOK_RETURN_IF_ERROR(ReadWholeFile(files, f.name, &exists, &now[i]));
    const bool help = Upper(f.name.substr(f.name.find(':') + 1)) == kHelpFileName;
    const bool written = exists && !help && Crc32(now[i]) != f.after_crc;
    if (exists != f.exists_after || (written && !mends)) {
      return Status::InvalidArgument("THE LAST CHANGE (" + step.what +
                                     ") CANNOT BE TAKEN BACK: " + f.name + " WAS WRITTEN SINCE.");
    }
    *rebuilt = *rebuilt || written;
  }
  for (size_t i = 0; i < step.files.size(); ++i) {
    const UndoStep::File& f = step.files[i];
    if (!f.existed) {
      if (f.exists_after) CHECKBOOK_RETURN_IF_ERROR(files.Delete(f.name));
      continue;
    }
    std::string was = now[i];
    was.resize(static_cast<size_t>(f.length), '\0');
    for (const auto& [offset, bytes] : f.ranges) {
      if (offset < 0 || static_cast<size_t>(offset) + bytes.size() > was.size()) {
        return Status::Corruption("THE HISTORY OF CHANGES IS DAMAGED AT " + f.name + ".");
      }
      was.replace(static_cast<size_t>(offset), bytes.size(), bytes);
    }
    CHECKBOOK_RETURN_IF_ERROR(PutFileBack(files, f.name, was));
  }
  if (*rebuilt) CHECKBOOK_RETURN_IF_ERROR(rebuild());
  *what = step.what;
  steps.pop_back();
  CHECKBOOK_RETURN_IF_ERROR(WriteHistory(files, history, steps));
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
