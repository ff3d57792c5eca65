// The book's rollback journal and its lock. Every change of the book (an
// entry saved, an import, a reconcile finish, a year-end split, a rebuild) is
// one transaction: under the book's lock, each file is written into the
// journal as it was, and the journal flushed, before the change first writes
// it; the journal goes once every file is on the disk. A change cut off (a
// kill, a power cut, a full disk) leaves the journal, and whatever program
// starts next on the book puts every file back as the journal has it, so the
// book is as it was before that change, never between.
//
// Both files live on the default drive, beside HELP.DAT, under names that no
// 8.3 file of an account can have; one book (one data folder) has one of each.
#ifndef CHECKBOOK_BOOK_JOURNAL_H_
#define CHECKBOOK_BOOK_JOURNAL_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/forwarding_files.h"
#include "foundation/platform.h"
#include "foundation/status.h"

namespace checkbook {

constexpr char kJournalFile[] = "CHECKBOOK.JOURNAL";
constexpr char kLockFile[] = "CHECKBOOK.LOCK";
// How long a second writer waits for the first before it gives up.
constexpr int kLockWaitMs = 5000;

// One file as it was before the change first wrote it.
struct JournalEntry {
  enum class Kind : char {
    kAbsent = 'A',  // it did not exist
    kWhole = 'W',   // every byte of it
    kLength = 'L',  // its length: the change only wrote past its end
    // After its length: the bytes it had from `length` on, before a write
    // there; only what no earlier entry of the file keeps.
    kPart = 'P',
  };
  Kind kind = Kind::kAbsent;
  std::string name;    // as the change named it
  int64_t length = 0;  // a part's offset
  std::string bytes;
};

struct Journal {
  std::string what;  // the change, for the line that says it was taken back
  std::vector<JournalEntry> entries;
};

// The journal's bytes: a header naming the change, then one entry after the
// other, each closed by a checksum of its own (the layout is in
// doc/formats.md).
std::string EncodeJournalHeader(std::string_view what);
std::string EncodeJournalEntry(const JournalEntry& entry);
// The header and every whole entry, in order. An entry cut short or whose
// checksum fails ends the journal there: it was being written when the change
// was cut off, and the file it names was not yet touched. Corruption when the
// header is not a journal's.
Status DecodeJournal(std::string_view bytes, Journal* journal);

// Puts every file the journal names back as it was before the change: one
// that did not exist goes, one kept whole gets its bytes again, one noted by
// its length gets its parts back and is cut to that length. A file already
// as it was is not written. Each is written aside and renamed into place, so that a cut
// here leaves the journal to do it all again.
Status RollBack(Files& files, const Journal& journal);
// The file as it was before the change, from what it is now and the
// journal's entries of it, in their order.
Status FileAsItWas(const std::vector<const JournalEntry*>& entries, std::string now,
                   std::string* was);

// Takes back a change that a program cut off left in its journal, under the
// book's lock; `*said` gets the one line that says so ("" when there was
// none). The journal goes only once every file is back.
Status RecoverBook(Files& files, std::string* said);

// The whole of a file as it is now; `*exists` false when there is none.
Status ReadWholeFile(Files& files, std::string_view name, bool* exists, std::string* bytes);
// Puts `bytes` in the place of `name` (missing or not): written aside with
// its mode and renamed into place.
Status PutFileBack(Files& files, const std::string& name, std::string_view bytes);
uint32_t Crc32(std::string_view bytes);
// The CRC-32 of what `crc` covered followed by `bytes`.
uint32_t Crc32Update(uint32_t crc, std::string_view bytes);

// Whether a journal is left (for verify, which changes nothing).
Status JournalLeft(Files& files, bool* left, std::string* what);

// The book's files as a program writes them: everything passes through to the
// platform's files as it is, but while a change is under way (Begin to Commit)
// every file is journaled before its first write, delete or replacement.
class BookFiles : public ForwardingFiles {
 public:
  // `who` names the program in the lock, for a second writer to say.
  BookFiles(Files& base, std::string who);
  ~BookFiles() override;

  // Said once while a writer waits for the lock, with who holds it.
  void set_waiting_notice(std::function<void(const std::string&)> notice) {
    notice_ = std::move(notice);
  }

  // Begins a change: takes the book's lock (waiting up to kLockWaitMs), takes
  // back what an earlier change cut off left, and writes the journal's
  // header. Within a change it only counts, so that one change can hold
  // others (an import's entries and its ledger accounts). IOError naming the
  // holder when the lock cannot be had; nothing is written then.
  // With a `history` file (book/undo_history.h), the change becomes a step
  // of it when it commits.
  Status Begin(std::string_view what, std::string_view history = "");
  // Within a change begun with a history: its step goes into `history` too.
  // A change that writes another account's files (a transfer) is a step of
  // both accounts' histories, so that neither takes an older step of its own
  // back over it.
  void AddHistory(std::string_view history);
  // Whether the book was as its last update left it where a step of the
  // change looked: the change's step says it began so when every one did.
  void NoteBookWhole(bool whole) {
    if (depth_ > 0) began_whole_ = began_whole_.value_or(true) && whole;
  }
  // The step's name once the change knows what it is ("ENTRY 20 VOIDED" is
  // a transfer's side voided with the other); the journal keeps the first.
  void NameStep(std::string_view what);
  // Ends a change begun with Begin. The outermost one pushes every file it
  // touched to the disk, removes the journal and lets go of the lock; when
  // that fails, the change is taken back. A change taken back meanwhile
  // cannot be committed.
  Status Commit();
  // Takes the whole change back at once, from whatever depth, and lets go
  // of the lock; a later Commit of the same change fails.
  Status Abort();
  bool in_change() const { return depth_ > 0; }
  // The files beneath, written without the journal: for what a change taken
  // back may leave as it is (the update stamp, which then names files that
  // are no longer what it says).
  Files& unjournaled() { return base_; }
  // Journals these files as they are now, those not journaled yet, with one
  // push to the disk for all: for a change that will write them all (a
  // rebuild), instead of one push before each file's first write.
  Status JournalAhead(const std::vector<std::string>& names);

  // A pass of reading: the shared lock, so that no change is half seen. Held
  // while `*lock` lives; nothing is taken inside a change, which has the
  // lock already.
  Status BeginReading(std::unique_ptr<FileLock>* lock);

  Status Open(std::string_view name, int record_length, OpenMode mode,
              std::unique_ptr<RecordFile>* file) override;
  Status Delete(std::string_view name) override;
  Status Replace(std::string_view from, std::string_view to) override;
  Status CreateLike(std::string_view name, std::string_view like) override;

  // A write of `size` bytes from byte `from` on.
  struct Write {
    std::string name;
    int64_t from = 0;
    int64_t size = 0;
  };
  // Journals what these writes will overwrite, with one push to the disk for
  // all: only the bytes each overwrites of its file as it was, so that a
  // change of a few records of a large file keeps a few records.
  Status JournalWrites(const std::vector<Write>& writes);
  // For the journaled record files: before a write, or a cut (a `size` of
  // -1: all from `from` on).
  Status BeforeWrite(const std::string& name, int64_t from, int64_t size);

 private:
  struct Noted {
    JournalEntry::Kind kind;
    int64_t length;
    // Of a file noted by its length: the byte ranges [first, second) of it
    // as it was that its parts keep, by their first byte.
    std::map<int64_t, int64_t> kept;
  };
  // The entries that keep what `write` overwrites of a file noted by its
  // length (`noted`); notes it as noted.
  Status PartsFor(const Write& write, Noted* noted, std::vector<JournalEntry>* parts);
  // Whether the journal keeps already all that the writes overwrite.
  bool AllKept(const std::vector<Write>& writes) const;
  // Journals the file as it is now, unless it is already.
  Status NoteWhole(std::string_view name);
  // Journals that the file is not there, when it is not and is not noted.
  Status NoteIfMissing(std::string_view name);
  Status Note(JournalEntry entry, bool flush = true);
  static std::string Key(std::string_view name);
  void LetGo();

  std::string who_;
  std::string history_;
  std::vector<std::string> also_histories_;
  std::function<void(const std::string&)> notice_;
  int depth_ = 0;
  bool aborted_ = false;
  std::unique_ptr<FileLock> lock_;
  std::unique_ptr<RecordFile> journal_;
  int64_t journal_end_ = 0;
  Journal journaled_;
  std::map<std::string, Noted> noted_;  // by Key
  std::set<std::string> moved_;         // names made, removed or renamed in the change
  std::optional<bool> began_whole_;
};

// One change over BookFiles, begun on construction and taken back on
// destruction unless committed. Nests as BookFiles does.
class Change {
 public:
  Change(BookFiles& files, std::string_view what, std::string_view history = "")
      : files_(files), begun_(files.Begin(what, history)) {}
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;
  ~Change() {
    if (begun_.ok() && !done_) (void)files_.Abort();
  }

  // Whether it began: when not, nothing may be written.
  const Status& begun() const { return begun_; }
  Status Commit() {
    done_ = true;
    return files_.Commit();
  }

 private:
  BookFiles& files_;
  Status begun_;
  bool done_ = false;
};

}  // namespace checkbook

#endif  // CHECKBOOK_BOOK_JOURNAL_H_
