/*
 * Makes a change to several files all or nothing: the old bytes go to a journal file and are
 * flushed there before anything is overwritten. BookFiles::Begin takes the exclusive lock, takes
 * back whatever an earlier change left unfinished and starts the journal. Files it opens for
 * writing report their writes through BeforeWrite, while Delete, Replace and CreateLike note the
 * names they affect. Commit flushes the touched files and then deletes the journal, which makes
 * the change final. Abort, the destructor and RecoverBook restore from the journal through
 * TakeBack and RollBack, and the lock is held until one of these is done.
 */
#include "book/journal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

#include "book/undo_history.h"
#include "foundation/record_io.h"
#include "foundation/text.h"

namespace checkbook {

namespace {

constexpr char kMagic[] = "CHECKBOOK JOURNAL 1\n";
// The terminating zero of the literal is not part of the file.
constexpr size_t kMagicLength = sizeof kMagic - 1;
// A record count is an int: a whole file is read in pieces of this many bytes.
constexpr int64_t kRecordsAtOnce = 1 << 24;

}  // namespace

// Eight bytes a step (slicing by eight): the journal and the history
// checksum every byte a change keeps.
uint32_t Crc32Update(uint32_t crc, std::string_view bytes) {
  // Built on the first call and shared by later ones; the language runs this initialization once
  // even when threads race for it.
  static const auto tables = [] {
    std::array<std::array<uint32_t, 256>, 8> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // One step per bit, lowest bit first, with the reflected CRC-32 polynomial.
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i) {
      // t[k][i] is the effect of byte i followed by k zero bytes. This is what allows eight bytes
      // to be looked up separately and combined with exclusive or.
      for (size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
    return t;
  }();
  // Undoing the final inversion here lets a checksum be continued: Crc32Update(Crc32(a), b) equals
  // Crc32 of a followed by b. Note relies on it to checksum an entry in parts.
  uint32_t c = crc ^ 0xFFFFFFFFu;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  for (; n >= 8; p += 8, n -= 8) {
    // The words are put together byte by byte, so the result does not depend on the machine's byte
    // order. The top byte is widened to unsigned first, as shifting 128 or more by 24 would not
    // fit an int.
    const uint32_t lo = c ^ (p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
    const uint32_t hi = p[4] | p[5] << 8 | p[6] << 16 | static_cast<uint32_t>(p[7]) << 24;
    // The first byte has seven more bytes behind it in this step and takes table 7; the last has
    // none and takes table 0.
    c = tables[7][lo & 0xFF] ^ tables[6][lo >> 8 & 0xFF] ^ tables[5][lo >> 16 & 0xFF] ^
        tables[4][lo >> 24] ^ tables[3][hi & 0xFF] ^ tables[2][hi >> 8 & 0xFF] ^
        tables[1][hi >> 16 & 0xFF] ^ tables[0][hi >> 24];
  }
  // The last 0 to 7 bytes go one at a time.
  for (; n > 0; ++p, --n) c = tables[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The standard CRC-32: the text "123456789" gives CBF43926.
uint32_t Crc32(std::string_view bytes) { return Crc32Update(0, bytes); }

namespace {

// Lowest byte first: 300 in 4 bytes is 2C 01 00 00. GetInt reads the same order.
void PutInt(std::string* out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

// Reads `bytes` little-endian bytes at `*at`; false past the end.
bool GetInt(std::string_view in, size_t* at, int bytes, uint64_t* v) {
  // Compares with what remains and does not add to *at, so a large length cannot wrap around. It
  // relies on *at being at most in.size(), which holds because both readers advance only after
  // this check.
  if (in.size() - *at < static_cast<size_t>(bytes)) return false;
  *v = 0;
  for (int i = 0; i < bytes; ++i) {
    *v |= static_cast<uint64_t>(static_cast<unsigned char>(in[*at + static_cast<size_t>(i)]))
          << (8 * i);
  }
  *at += static_cast<size_t>(bytes);
  return true;
}

bool GetText(std::string_view in, size_t* at, uint64_t n, std::string* text) {
  // The length comes from the file and may be damaged. Checking it against the remaining bytes
  // first means that no huge text is allocated.
  if (in.size() - *at < n) return false;
  text->assign(in.substr(*at, n));
  *at += n;
  return true;
}

std::string Sealed(std::string body) {
  // The checksum is computed before PutInt appends to the body, so it covers the body alone.
  PutInt(&body, Crc32(body), 4);
  return body;
}

}  // namespace

// Opens the file with a record length of 1, so records are bytes and the record count is the
// file's length. A missing file is no error: *exists is false and the bytes are empty.
Status ReadWholeFile(Files& files, std::string_view name, bool* exists, std::string* bytes) {
  bytes->clear();
  CHECKBOOK_RETURN_IF_ERROR(files.Exists(name, exists));
  if (!*exists) return Status::Ok();
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.Open(name, 1, Files::OpenMode::kReadOnly, &file));
  int64_t n = 0;
  Status s = file->CountRecords(&n);
  // A file of 20,000,000 bytes takes two reads, 16,777,216 bytes and then 3,222,784. Records count
  // from 1, hence at + 1.
  for (int64_t at = 0; s.ok() && at < n; at += kRecordsAtOnce) {
    std::string piece;
    const int64_t count = std::min<int64_t>(kRecordsAtOnce, n - at);
    s = file->ReadRange(static_cast<int>(at + 1), static_cast<int>(count), &piece);
    bytes->append(piece);
  }
  Status closed = file->Close();
  // The file is closed either way, and a read error takes precedence over an error in closing.
  return s.ok() ? closed : s;
}

// Builds the old contents in a work file beside the target (BOOK.DAT gives BOOK.RBK) and swaps it
// in only once it is complete and flushed. A failure before the swap leaves the target as it was,
// and the roll back can be run again.
Status PutFileBack(Files& files, const std::string& name, std::string_view bytes) {
  const std::string work = name.substr(0, name.rfind('.')) + ".RBK";
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(files.Exists(work, &exists));
  // A work file may be left from a restore that was itself cut off.
  if (exists) CHECKBOOK_RETURN_IF_ERROR(files.Delete(work));
  CHECKBOOK_RETURN_IF_ERROR(files.CreateLike(work, name));
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.Open(work, 1, Files::OpenMode::kExisting, &file));
  // An empty file has no record to write, so the new work file is used as created.
  Status s = bytes.empty() ? Status::Ok() : file->WriteRange(1, bytes);
  if (s.ok()) s = file->Flush();
  Status closed = file->Close();
  if (s.ok()) s = closed;
  if (s.ok()) s = files.Replace(work, name);
  return s;
}

namespace {

std::string Upper(std::string_view name) {
  std::string key(name);
  // The cast matters: toupper is undefined for a negative char.
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

// Layout: the magic, the length of `what` in 4 bytes, `what`, and a checksum over all of it. For a
// `what` of 3 characters that is 20 + 4 + 3 + 4 = 31 bytes.
std::string EncodeJournalHeader(std::string_view what) {
  std::string out = kMagic;
  PutInt(&out, what.size(), 4);
  out += what;
  return Sealed(std::move(out));
}

namespace {

// An entry's bytes before its file's: kind, name, length, bytes' length.
std::string EntryPrefix(const JournalEntry& e) {
  // The prefix of an entry for HELP.DAT is 1 + 4 + 8 + 8 + 8 = 29 bytes. DecodeJournal reads the
  // fields in this same order.
  std::string out(1, static_cast<char>(e.kind));
  PutInt(&out, e.name.size(), 4);
  out += e.name;
  PutInt(&out, static_cast<uint64_t>(e.length), 8);
  PutInt(&out, e.bytes.size(), 8);
  return out;
}

}  // namespace

// The same bytes that BookFiles::Note writes piece by piece.
std::string EncodeJournalEntry(const JournalEntry& e) { return Sealed(EntryPrefix(e) + e.bytes); }

Status DecodeJournal(std::string_view in, Journal* journal) {
  *journal = Journal();
  size_t at = 0;
  uint64_t n = 0, crc = 0;
  // Cut off before its header was whole: the change wrote nothing yet.
  if (in.size() < kMagicLength && std::string_view(kMagic).starts_with(in)) return Status::Ok();
  // Other contents are an error and not an empty journal, so the callers stop before restoring or
  // deleting anything.
  if (in.substr(0, kMagicLength) != std::string_view(kMagic, kMagicLength)) {
    return Status::Corruption(std::string(kJournalFile) + " IS NO JOURNAL OF THIS SUITE.");
  }
  at = kMagicLength;
  if (!GetInt(in, &at, 4, &n) || !GetText(in, &at, n, &journal->what) ||
      Crc32(in.substr(0, at)) != (GetInt(in, &at, 4, &crc) ? crc : ~Crc32(in.substr(0, at)))) {
    // A header cut short: the change wrote nothing yet.
    journal->what.clear();
    return Status::Ok();
  }
  // Stops at the first entry that is cut short or fails its checksum, and still succeeds with
  // those before it. Entries are flushed before the write they protect, so an entry that never got
  // whole belongs to a write that was not made.
  while (at < in.size()) {
    const size_t start = at;
    JournalEntry e;
    uint64_t length = 0, size = 0;
    if (!GetInt(in, &at, 1, &n) || !GetInt(in, &at, 4, &size) || !GetText(in, &at, size, &e.name) ||
        !GetInt(in, &at, 8, &length) || !GetInt(in, &at, 8, &size) ||
        !GetText(in, &at, size, &e.bytes)) {
      break;
    }
    // Covers the entry from its kind byte to the last of its bytes, the same span that was sealed.
    const uint32_t want = Crc32(in.substr(start, at - start));
    if (!GetInt(in, &at, 4, &crc) || crc != want) break;
    // `n` still holds the kind, because the lengths and the checksum were read into other
    // variables.
    e.kind = static_cast<JournalEntry::Kind>(n);
    if (e.kind != JournalEntry::Kind::kAbsent && e.kind != JournalEntry::Kind::kWhole &&
        e.kind != JournalEntry::Kind::kLength && e.kind != JournalEntry::Kind::kPart) {
      break;
    }
    e.length = static_cast<int64_t>(length);
    journal->entries.push_back(std::move(e));
  }
  return Status::Ok();
}

Status FileAsItWas(const std::vector<const JournalEntry*>& entries, std::string now,
                   std::string* was) {
  // From the newest entry back: each holds the file as it was just before a
  // later write, so the oldest word on every byte wins.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    // A kAbsent entry changes no bytes in this loop; RollBack deals with a file that began absent
    // before it calls here.
    const JournalEntry& e = **it;
    if (e.kind == JournalEntry::Kind::kWhole) {
      now = e.bytes;
    } else if (e.kind == JournalEntry::Kind::kPart) {
      // For a part, `length` is the offset at which its bytes belong.
      const auto at = static_cast<size_t>(e.length);
      // The file may have been cut since. If 100 bytes were truncated to 40, the part at 40 with
      // its 60 bytes makes it 100 again.
      if (now.size() < at + e.bytes.size()) now.resize(at + e.bytes.size(), '\0');
      now.replace(at, e.bytes.size(), e.bytes);
    } else if (e.kind == JournalEntry::Kind::kLength) {
      // A file's length entry is older than its parts, so going backwards the parts have already
      // regrown the file by now. If it is still shorter, bytes are gone that no entry holds, and
      // padding it would invent contents.
      if (now.size() < static_cast<size_t>(e.length)) {
        return Status::Corruption("THE JOURNAL CANNOT PUT " + e.name +
                                  " BACK: IT IS SHORTER THAN IT WAS.");
      }
      // Cuts off what the change appended.
      now.resize(static_cast<size_t>(e.length));
    }
  }
  *was = std::move(now);
  return Status::Ok();
}

// Gathers the entries of each file, whatever the case of its name, and restores the files in the
// order they were first noted. It can be repeated after a failure, since the journal is only read
// here.
Status RollBack(Files& files, const Journal& journal) {
  std::map<std::string, std::vector<const JournalEntry*>> by_file;
  std::vector<std::string> order;
  for (const JournalEntry& e : journal.entries) {
    auto& list = by_file[Upper(e.name)];
    if (list.empty()) order.push_back(Upper(e.name));
    list.push_back(&e);
  }
  for (const std::string& key : order) {
    const std::vector<const JournalEntry*>& list = by_file[key];
    const JournalEntry& first = *list.front();
    bool exists = false;
    std::string now;
    CHECKBOOK_RETURN_IF_ERROR(ReadWholeFile(files, first.name, &exists, &now));
    // The oldest entry tells how the file began. If it was not there, it is deleted, whatever
    // later entries say.
    if (first.kind == JournalEntry::Kind::kAbsent) {
      if (exists) CHECKBOOK_RETURN_IF_ERROR(files.Delete(first.name));
      continue;
    }
    std::string was;
    CHECKBOOK_RETURN_IF_ERROR(FileAsItWas(list, now, &was));
    // Leaves alone a file that already matches, such as one restored by an earlier attempt that
    // did not get to the end.
    if (exists && now == was) continue;
    CHECKBOOK_RETURN_IF_ERROR(PutFileBack(files, first.name, was));
  }
  // The restored and deleted names must be on the disk before TakeBack deletes the journal.
  for (const std::string& key : order) {
    CHECKBOOK_RETURN_IF_ERROR(files.FlushDirectory(by_file[key].front()->name));
  }
  return Status::Ok();
}

// Only reports: it takes no lock and restores nothing. `what` stays empty when there is no journal
// or its header was cut short.
Status JournalLeft(Files& files, bool* left, std::string* what) {
  what->clear();
  CHECKBOOK_RETURN_IF_ERROR(files.Exists(kJournalFile, left));
  if (!*left) return Status::Ok();
  bool exists = false;
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(ReadWholeFile(files, kJournalFile, &exists, &bytes));
  Journal journal;
  CHECKBOOK_RETURN_IF_ERROR(DecodeJournal(bytes, &journal));
  *what = journal.what;
  return Status::Ok();
}

namespace {

// The journal, read and put back under the lock the caller holds.
Status TakeBack(Files& files, std::string* said) {
  said->clear();
  bool exists = false;
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(ReadWholeFile(files, kJournalFile, &exists, &bytes));
  // Success with `said` empty tells the caller that nothing had to be taken back.
  if (!exists) return Status::Ok();
  Journal journal;
  CHECKBOOK_RETURN_IF_ERROR(DecodeJournal(bytes, &journal));
  // The journal goes only after the whole roll back has succeeded. An error on the way leaves it
  // in place, so the next attempt starts again from the same entries.
  CHECKBOOK_RETURN_IF_ERROR(RollBack(files, journal));
  CHECKBOOK_RETURN_IF_ERROR(files.Delete(kJournalFile));
  CHECKBOOK_RETURN_IF_ERROR(files.FlushDirectory(kJournalFile));
  const std::string what = journal.what.empty() ? "A CHANGE" : Printable(journal.what, '?');
  *said = "THE LAST CHANGE TO THE BOOK (" + what +
          ") DID NOT FINISH: IT WAS TAKEN BACK, THE BOOK IS AS IT WAS BEFORE IT.";
  return Status::Ok();
}

Status TakeLock(Files& files, Files::LockMode mode, std::string_view who,
                const std::function<void(const std::string&)>& notice,
                std::unique_ptr<FileLock>* lock) {
  std::string held_by;
  // The first try does not wait, so the notice appears only when the lock is really held by
  // someone. The second waits up to kLockWaitMs. A held lock is not an error status: it shows as a
  // null *lock.
  CHECKBOOK_RETURN_IF_ERROR(files.Lock(kLockFile, mode, who, 0, lock, &held_by));
  if (*lock) return Status::Ok();
  const std::string holder = held_by.empty() ? "ANOTHER PROGRAM, READING IT" : held_by;
  if (notice) notice("WAITING FOR THE BOOK: " + Printable(holder, '?') + " HAS IT.");
  CHECKBOOK_RETURN_IF_ERROR(files.Lock(kLockFile, mode, who, kLockWaitMs, lock, &held_by));
  if (*lock) return Status::Ok();
  return Status::IOError("THE BOOK IS IN USE BY " +
                         Printable(held_by.empty() ? "ANOTHER PROGRAM" : held_by, '?') + ".");
}

}  // namespace

Status RecoverBook(Files& files, std::string* said) {
  said->clear();
  bool left = false;
  // Looks before locking, so a book with no journal is not held up by a lock. TakeBack looks again
  // under the lock, because the program that held it may have finished or recovered its change
  // meanwhile.
  CHECKBOOK_RETURN_IF_ERROR(files.Exists(kJournalFile, &left));
  if (!left) return Status::Ok();
  std::unique_ptr<FileLock> lock;
  CHECKBOOK_RETURN_IF_ERROR(TakeLock(files, Files::LockMode::kExclusive, "RECOVERY", {}, &lock));
  return TakeBack(files, said);
}

// A record file whose writes are journaled first.
class JournaledRecordFile : public ForwardingRecordFile {
 public:
  // Keeps a reference to the BookFiles, which therefore has to outlive the files it opened.
  JournaledRecordFile(std::unique_ptr<RecordFile> base, BookFiles& files, std::string name)
      : ForwardingRecordFile(std::move(base)), files_(files), name_(std::move(name)) {}
  Status WriteRange(int first, std::string_view bytes) override {
    if (first >= 1) {
      // Turns records into bytes: with records of 64 bytes, record 7 starts at 6 * 64 = 384. If
      // the old bytes cannot be journaled, the write is not made. A record number below 1 is left
      // to the base file to answer.
      CHECKBOOK_RETURN_IF_ERROR(
          files_.BeforeWrite(name_, static_cast<int64_t>(first - 1) * base_->record_length(),
                             static_cast<int64_t>(bytes.size())));
    }
    return base_->WriteRange(first, bytes);
  }
  Status Truncate(int64_t records) override {
    // The size -1 stands for everything from this offset to the end of the file.
    CHECKBOOK_RETURN_IF_ERROR(files_.BeforeWrite(name_, records * base_->record_length(), -1));
    return base_->Truncate(records);
  }

 private:
  BookFiles& files_;
  std::string name_;
};

BookFiles::BookFiles(Files& base, std::string who) : ForwardingFiles(base), who_(std::move(who)) {}

BookFiles::~BookFiles() {
  // A change still open when the object goes is taken back. A destructor cannot return the status,
  // and if this fails the journal stays for a later recovery.
  if (depth_ > 0) (void)Abort();
}

std::string BookFiles::Key(std::string_view name) { return Upper(name); }

Status BookFiles::Begin(std::string_view what, std::string_view history) {
  // A nested Begin only counts. The change keeps the outermost `what` and history, and only the
  // matching outermost Commit finishes it.
  if (depth_ > 0) {
    ++depth_;
    return Status::Ok();
  }
  aborted_ = false;
  CHECKBOOK_RETURN_IF_ERROR(TakeLock(base_, Files::LockMode::kExclusive, who_, notice_, &lock_));
  std::string said;
  // A change cut off before is taken back first; when that fails its journal
  // stays, for the next program to take it back.
  Status s = TakeBack(base_, &said);
  if (!s.ok()) {
    lock_.reset();
    return s;
  }
  s = base_.Open(kJournalFile, 1, OpenMode::kCreate, &journal_);
  const std::string header = EncodeJournalHeader(what);
  // The header and the journal's directory entry have to be on the disk before the first file is
  // changed. Otherwise a crash could leave changed files and no journal to restore them from.
  if (s.ok()) s = journal_->WriteRange(1, header);
  if (s.ok()) s = journal_->Flush();
  if (s.ok()) s = base_.FlushDirectory(kJournalFile);
  if (!s.ok()) {
    if (journal_) (void)journal_->Close();
    journal_.reset();
    (void)DeleteIfPresent(base_, kJournalFile);
    lock_.reset();
    return s;
  }
  journal_end_ = static_cast<int64_t>(header.size());
  journaled_ = Journal{std::string(what), {}};
  history_ = std::string(history);
  also_histories_.clear();
  noted_.clear();
  moved_.clear();
  began_whole_.reset();
  // Set last: until then the write, delete and replace hooks treat the change as not begun.
  depth_ = 1;
  return Status::Ok();
}

void BookFiles::AddHistory(std::string_view history) {
  // Ignored outside a change and for a change that keeps no history. Names are compared without
  // regard to case, so a history is not given the step twice.
  if (depth_ == 0 || history_.empty() || Key(history) == Key(history_)) return;
  for (const std::string& h : also_histories_) {
    if (Key(h) == Key(history)) return;
  }
  also_histories_.emplace_back(history);
}

void BookFiles::NameStep(std::string_view what) {
  // Changes the name for the undo step only. The header already in the journal keeps the name
  // given to Begin, and that is the one reported if the change is taken back.
  if (depth_ > 0) journaled_.what = std::string(what);
}

Status BookFiles::Note(JournalEntry entry, bool flush) {
  // Written in its parts, so that a whole file's bytes are not copied again.
  const std::string prefix = EntryPrefix(entry);
  std::string crc;
  // Gives the same checksum as Sealed over the prefix and bytes joined together.
  PutInt(&crc, Crc32Update(Crc32(prefix), entry.bytes), 4);
  int64_t at = journal_end_;
  Status s;
  for (std::string_view part :
       {std::string_view(prefix), std::string_view(entry.bytes), std::string_view(crc)}) {
    if (s.ok() && !part.empty()) s = journal_->WriteRange(static_cast<int>(at + 1), part);
    at += static_cast<int64_t>(part.size());
  }
  if (s.ok() && flush) s = journal_->Flush();
  // journal_end_ has not moved yet, so the next entry overwrites whatever part of this one was
  // written.
  if (!s.ok()) return s;
  journal_end_ = at;
  // A part belongs to a file already noted by its length. Storing a note for it would wipe the
  // ranges kept so far; JournalWrites updates those itself.
  if (entry.kind != JournalEntry::Kind::kPart)
    noted_[Key(entry.name)] = {entry.kind, entry.length, {}};
  if (entry.kind == JournalEntry::Kind::kAbsent) moved_.insert(entry.name);
  // The history's step is made from them at the commit.
  if (history_.empty()) entry.bytes.clear();
  journaled_.entries.push_back(std::move(entry));
  return Status::Ok();
}

Status BookFiles::NoteWhole(std::string_view name) {
  auto it = noted_.find(Key(name));
  // A note of the length alone is not enough here, since deleting or replacing the file would lose
  // bytes that no part holds. The whole file is then added as it stands now, and the older parts,
  // applied after it going backwards, bring back what the change had already overwritten.
  if (it != noted_.end() && it->second.kind != JournalEntry::Kind::kLength) return Status::Ok();
  JournalEntry e;
  e.name = std::string(name);
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(ReadWholeFile(base_, name, &exists, &e.bytes));
  e.kind = exists ? JournalEntry::Kind::kWhole : JournalEntry::Kind::kAbsent;
  e.length = static_cast<int64_t>(e.bytes.size());
  return Note(std::move(e));
}

// Keeps several files whole with a single flush at the end. Later writes to them need no further
// journaling, because only files noted by length have their parts kept.
Status BookFiles::JournalAhead(const std::vector<std::string>& names) {
  if (depth_ == 0) return Status::Ok();
  bool wrote = false;
  for (const std::string& name : names) {
    if (noted_.count(Key(name))) continue;
    JournalEntry e;
    e.name = name;
    bool exists = false;
    CHECKBOOK_RETURN_IF_ERROR(ReadWholeFile(base_, name, &exists, &e.bytes));
    e.kind = exists ? JournalEntry::Kind::kWhole : JournalEntry::Kind::kAbsent;
    e.length = static_cast<int64_t>(e.bytes.size());
    CHECKBOOK_RETURN_IF_ERROR(Note(std::move(e), /*flush=*/false));
    wrote = true;
  }
  return wrote ? journal_->Flush() : Status::Ok();
}

Status BookFiles::NoteIfMissing(std::string_view name) {
  // Covers only a name about to appear. For a file that is already there nothing is noted, and its
  // bytes are kept when they are written over.
  if (noted_.count(Key(name))) return Status::Ok();
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(base_.Exists(name, &exists));
  if (exists) return Status::Ok();
  JournalEntry e;
  e.name = std::string(name);
  return Note(std::move(e));
}

namespace {

// The pieces of [from, to) that none of `kept` covers; `kept` gets them.
std::vector<std::pair<int64_t, int64_t>> Uncovered(int64_t from, int64_t to,
                                                   std::map<int64_t, int64_t>* kept) {
  // `kept` maps the start of a range to its end, and its ranges neither overlap nor touch. With
  // 0-10 and 20-30 kept, asking for 5 to 25 gives the one piece 10-20, and `kept` becomes the
  // single range 0-30.
  std::vector<std::pair<int64_t, int64_t>> pieces;
  auto it = kept->upper_bound(from);
  // Steps back one range, as the one starting at or before `from` may reach into the span.
  if (it != kept->begin()) --it;
  int64_t at = from;
  for (; it != kept->end() && it->first < to; ++it) {
    if (it->second <= at) continue;
    if (it->first > at) pieces.emplace_back(at, it->first);
    at = std::max(at, it->second);
  }
  if (at < to) pieces.emplace_back(at, to);
  // Kept merged, so that it stays as small as the runs the change wrote.
  for (const auto& [a, b] : pieces) {
    int64_t start = a, end = b;
    auto next = kept->lower_bound(a);
    if (next != kept->begin() && std::prev(next)->second == a) {
      // Joins the range that ends where the piece begins; the lines below do the same for the one
      // that starts where it ends.
      start = std::prev(next)->first;
      kept->erase(std::prev(next));
    }
    next = kept->find(b);
    if (next != kept->end()) {
      end = next->second;
      kept->erase(next);
    }
    (*kept)[start] = end;
  }
  return pieces;
}

// Whether [from, to) lies within one range of `kept`.
bool Covered(int64_t from, int64_t to, const std::map<int64_t, int64_t>& kept) {
  // An empty span needs nothing kept, such as a write wholly past the old end. One range is enough
  // to test, because Uncovered joins ranges that touch.
  if (from >= to) return true;
  auto it = kept.upper_bound(from);
  if (it == kept.begin()) return false;
  --it;
  return it->first <= from && it->second >= to;
}

Status FileLength(Files& files, std::string_view name, int64_t* length) {
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.Open(name, 1, Files::OpenMode::kReadOnly, &file));
  Status s = file->CountRecords(length);
  (void)file->Close();
  return s;
}

}  // namespace

Status BookFiles::PartsFor(const Write& write, Noted* noted, std::vector<JournalEntry>* parts) {
  // Only bytes within the length at the start of the change need keeping; what lies beyond is cut
  // off again by the length entry. For a file of 100 bytes, a write of 30 at 90 keeps just 90 to
  // 100.
  const int64_t to =
      write.size < 0 ? noted->length : std::min(noted->length, write.from + write.size);
  if (write.from >= to) return Status::Ok();
  // Marks the pieces as kept before they are read. That does no harm if the read fails, as `noted`
  // is the caller's copy and is then dropped.
  const auto pieces = Uncovered(write.from, to, &noted->kept);
  if (pieces.empty()) return Status::Ok();
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(base_.Open(write.name, 1, OpenMode::kReadOnly, &file));
  Status s;
  for (const auto& [a, b] : pieces) {
    JournalEntry e;
    e.kind = JournalEntry::Kind::kPart;
    e.name = write.name;
    e.length = a;
    s = file->ReadRange(static_cast<int>(a + 1), static_cast<int>(b - a), &e.bytes);
    if (!s.ok()) break;
    parts->push_back(std::move(e));
  }
  (void)file->Close();
  return s;
}

// Answers from memory, without opening a file, so rewriting the same record many times in a change
// costs one journal entry.
bool BookFiles::AllKept(const std::vector<Write>& writes) const {
  for (const Write& w : writes) {
    auto it = noted_.find(Key(w.name));
    if (it == noted_.end()) return false;
    const Noted& n = it->second;
    // A file noted whole or as absent can be restored from that entry alone.
    if (n.kind != JournalEntry::Kind::kLength) continue;
    const int64_t to = w.size < 0 ? n.length : std::min(n.length, w.from + w.size);
    if (!Covered(w.from, to, n.kept)) return false;
  }
  return true;
}

Status BookFiles::JournalWrites(const std::vector<Write>& writes) {
  if (depth_ == 0 || AllKept(writes)) return Status::Ok();
  // What the writes note, put in place once their entries are in the journal.
  std::map<std::string, Noted> next;
  std::vector<JournalEntry> entries;
  for (const Write& w : writes) {
    const std::string key = Key(w.name);
    // Works on copies of the notes, so that two writes to the same bytes in one call keep them
    // once while noted_ stays unchanged until the entries are flushed.
    auto it = next.find(key);
    if (it == next.end()) {
      auto was = noted_.find(key);
      if (was != noted_.end()) it = next.emplace(key, was->second).first;
    }
    if (it == next.end()) {
      bool exists = false;
      CHECKBOOK_RETURN_IF_ERROR(base_.Exists(w.name, &exists));
      JournalEntry e;
      e.name = w.name;
      if (exists) {
        e.kind = JournalEntry::Kind::kLength;
        CHECKBOOK_RETURN_IF_ERROR(FileLength(base_, w.name, &e.length));
      }
      it = next.emplace(key, Noted{e.kind, e.length, {}}).first;
      // The length entry goes in ahead of the file's parts. FileAsItWas runs backwards and depends
      // on meeting it after them.
      entries.push_back(std::move(e));
    }
    if (it->second.kind == JournalEntry::Kind::kLength) {
      CHECKBOOK_RETURN_IF_ERROR(PartsFor(w, &it->second, &entries));
    }
  }
  if (entries.empty()) return Status::Ok();
  for (JournalEntry& e : entries) CHECKBOOK_RETURN_IF_ERROR(Note(std::move(e), /*flush=*/false));
  // One flush for all the writes, and it must succeed before the caller makes any of them.
  CHECKBOOK_RETURN_IF_ERROR(journal_->Flush());
  // Only now do the ranges count as kept. Had Note or the flush failed, the next write would
  // journal the same bytes again.
  for (auto& [key, noted] : next) noted_[key] = std::move(noted);
  return Status::Ok();
}

Status BookFiles::BeforeWrite(const std::string& name, int64_t from, int64_t size) {
  return JournalWrites({{name, from, size}});
}

Status BookFiles::Open(std::string_view name, int record_length, OpenMode mode,
                       std::unique_ptr<RecordFile>* file) {
  // A read-only file has nothing to protect, and the journal must not journal itself.
  if (mode == OpenMode::kReadOnly || name == kJournalFile) {
    return base_.Open(name, record_length, mode, file);
  }
  // A file opened before a change and written in it (HELP.DAT, held by an
  // editor across its questions) is journaled from the change's first write.
  if (depth_ > 0 && mode == OpenMode::kCreate) CHECKBOOK_RETURN_IF_ERROR(NoteIfMissing(name));
  std::unique_ptr<RecordFile> opened;
  CHECKBOOK_RETURN_IF_ERROR(base_.Open(name, record_length, mode, &opened));
  *file = std::make_unique<JournaledRecordFile>(std::move(opened), *this, std::string(name));
  return Status::Ok();
}

Status BookFiles::Delete(std::string_view name) {
  if (depth_ > 0) {
    // Notes the contents before the file goes; the name is remembered because the commit has to
    // flush the directory it left.
    CHECKBOOK_RETURN_IF_ERROR(NoteWhole(name));
    moved_.insert(std::string(name));
  }
  return base_.Delete(name);
}

Status BookFiles::Replace(std::string_view from, std::string_view to) {
  if (depth_ > 0) {
    // Both files change: `from` disappears and `to` gets its contents. Each must be held whole to
    // bring both back.
    CHECKBOOK_RETURN_IF_ERROR(NoteWhole(from));
    CHECKBOOK_RETURN_IF_ERROR(NoteWhole(to));
    moved_.insert(std::string(from));
    moved_.insert(std::string(to));
  }
  return base_.Replace(from, to);
}

Status BookFiles::CreateLike(std::string_view name, std::string_view like) {
  if (depth_ > 0) CHECKBOOK_RETURN_IF_ERROR(NoteIfMissing(name));
  return base_.CreateLike(name, like);
}

// Drops the state of the change and the lock but does not delete the journal file. After a failed
// roll back it is still there for the next Begin or RecoverBook.
void BookFiles::LetGo() {
  if (journal_) (void)journal_->Close();
  journal_.reset();
  lock_.reset();
  noted_.clear();
  moved_.clear();
  journaled_ = Journal();
  history_.clear();
  also_histories_.clear();
  began_whole_.reset();
  depth_ = 0;
}

Status BookFiles::Commit() {
  if (depth_ == 0) {
    // An Abort in a nested step ends the whole change, so the outer Commit finds the depth at 0
    // and must report that its work is gone. Without a change, or after one that was committed, it
    // succeeds.
    return aborted_ ? Status::IOError("THE CHANGE WAS TAKEN BACK.") : Status::Ok();
  }
  if (--depth_ > 0) return Status::Ok();
  Status s;
  if (!history_.empty()) {
    // The step goes in with the change itself, or not at all.
    depth_ = 1;
    UndoStep step;
    // Needs the old bytes held in journaled_, which are released just below.
    s = MakeUndoStep(base_, journaled_, &step);
    step.began_whole = began_whole_.value_or(false);
    // What the journal kept is in the step now, or in the journal's file.
    for (JournalEntry& e : journaled_.entries) std::string().swap(e.bytes);
    std::vector<std::string> histories = {history_};
    histories.insert(histories.end(), also_histories_.begin(), also_histories_.end());
    // The appends go through this object while the depth is 1, so the history files are journaled
    // as well and are taken back with the rest if the commit fails. A change that altered no file
    // leaves no step.
    for (size_t i = 0; s.ok() && !step.files.empty() && i < histories.size(); ++i) {
      // Each copy names the others, which its undo takes it out of too.
      step.also_in = histories;
      step.also_in.erase(step.also_in.begin() + static_cast<std::ptrdiff_t>(i));
      s = AppendUndoStep(*this, histories[i], step);
    }
    depth_ = 0;
  }
  // Every file the change touched must be on the disk before the journal
  // that could take it back goes.
  std::set<std::string> done;
  std::vector<std::string> names;
  for (const JournalEntry& e : journaled_.entries) names.push_back(e.name);
  for (const std::string& name : names) {
    // A file can have many entries but is flushed once. The list includes the history files, whose
    // entries were added by the appends above.
    if (!s.ok() || !done.insert(Key(name)).second) continue;
    bool exists = false;
    s = base_.Exists(name, &exists);
    if (s.ok() && exists) {
      std::unique_ptr<RecordFile> file;
      s = base_.Open(name, 1, OpenMode::kExisting, &file);
      if (s.ok()) s = file->Flush();
      if (file) (void)file->Close();
    }
  }
  // A directory needs pushing only where a name came or went, once a drive.
  std::set<char> drives;
  for (const std::string& name : moved_) {
    // The letter before a colon is the drive, in upper case; names without one share the value
    // zero and are flushed together once.
    const char drive = name.size() > 1 && name[1] == ':'
                           ? static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])))
                           : '\0';
    if (s.ok() && drives.insert(drive).second) s = base_.FlushDirectory(name);
  }
  if (s.ok()) {
    (void)journal_->Close();
    journal_.reset();
    // This is the point where the change becomes final: with the journal gone, nothing would take
    // it back.
    s = base_.Delete(kJournalFile);
    if (s.ok()) s = base_.FlushDirectory(kJournalFile);
    if (s.ok()) {
      LetGo();
      return s;
    }
  }
  // The depth may be 0 here, and Abort does nothing at 0. The caller gets the error that stopped
  // the commit, or the error of the roll back if that failed too.
  depth_ = 1;
  Status aborted = Abort();
  return aborted.ok() ? s : aborted;
}

Status BookFiles::Abort() {
  if (depth_ == 0) return Status::Ok();
  aborted_ = true;
  // The journal is closed first because TakeBack reads it again by name and deletes it. Restoring
  // from the file and not from journaled_ matters, since the bytes in memory may already have been
  // released.
  if (journal_) (void)journal_->Close();
  journal_.reset();
  std::string said;
  Status s = TakeBack(base_, &said);
  LetGo();
  aborted_ = true;
  return s;
}

Status BookFiles::BeginReading(std::unique_ptr<FileLock>* lock) {
  lock->reset();
  // Inside a change this object already holds the exclusive lock, so no shared one is asked for
  // and *lock stays null with success. Otherwise the caller owns the lock and ends the reading by
  // letting it go.
  if (depth_ > 0) return Status::Ok();
  return TakeLock(base_, LockMode::kShared, who_, notice_, lock);
}

}  // namespace checkbook
