/*
 * Carries out the changes of a book's files. Apart from undo, each change runs as a body inside
 * Transact, which commits the journaled writes when the body succeeds and takes them back when it
 * fails. A body registers a catalogue unit to learn where the records end, checks the request,
 * writes, and releases the unit with its new pointer; group changes use the pointer in their own
 * file instead. Changed entries then need either a few planned writes, if the update stamp shows
 * the book whole, or a complete rebuild. Register bytes kept by Load pass through Transact to the
 * first step that takes them.
 */
#include "book/store.h"

#include <functional>
#include <memory>
#include <set>

#include "book/append_update.h"
#include "book/rebuild/complete_rebuild.h"
#include "book/rebuild/session.h"
#include "book/undo_history.h"
#include "book/update_stamp.h"
#include "foundation/rebuild_mark.h"
#include "foundation/write_aside.h"

namespace checkbook {

namespace {

std::string NothingSaved(const Status& s) { return "NOTHING WAS SAVED: " + s.message(); }

}  // namespace

Store::Store(BookFiles& files, Catalogue& catalogue, const AccountBook& book,
             std::string current_date)
    : files_(files), catalogue_(catalogue), book_(book), current_date_(std::move(current_date)) {}

// Runs `body` as one change named `what`. With `rebuilds` set, the rebuild is prepared before the
// body starts; a body that may get by with less passes false and calls BeginRebuild itself once it
// knows. The body's status decides between commit and abort, so a body must return an error
// whenever its writes are not to stay.
Status Store::Transact(std::string_view what, const std::function<Status()>& body, bool rebuilds) {
  Change change(files_, what, book_.side_file(SideFile::kUndoHistory).name);
  // Without a journal nothing could be taken back, so the body does not run.
  if (!change.begun().ok()) return Status::IOError(NothingSaved(change.begun()));
  Status s = rebuilds ? BeginRebuild() : Status::Ok();
  // UpdatedLast sets this when the body looks at the stamp; an answer from an earlier change must
  // not count for this one.
  looked_ = false;
  // The register as read before the change, for this step alone: after it
  // the files are no longer what was read.
  current_loaded_ = std::move(loaded_);
  // An optional that was moved from still holds a value, so it is emptied by hand; otherwise a
  // later change could take the moved-from bytes for the register.
  loaded_.reset();
  if (s.ok()) s = body();
  current_loaded_.reset();
  // A step that never looked at the update stamp cannot say the book was
  // whole before it.
  if (!looked_) files_.NoteBookWhole(false);
  if (s.ok()) {
    s = change.Commit();
    return s.ok() ? s : Status::IOError(NothingSaved(s));
  }
  // Every write of the change is taken back; a failure to do so leaves the
  // journal, which the next program to start takes back.
  if (!files_.Abort().ok()) {
    return Status::IOError(s.message() +
                           " THE BOOK IS PUT BACK AS IT WAS WHEN A PROGRAM NEXT STARTS.");
  }
  return s;
}

// Registers the unit and gives in `*end` the last record to read: a pointer of 25 over 22 records
// gives 22. On success the unit stays held, and the caller must release it on every way out. When
// counting the records fails, the unit is released here. A refusal by the catalogue marks the
// store stopped and keeps the lines that say why.
Status Store::RegisterUnit(int unit, const std::string& name, const FileSpec& file, int* end) {
  Registration r = catalogue_.Register(unit, name);
  if (!r.ok()) {
    if (r.refused()) {
      stopped_ = true;
      stop_lines_ = r.lines();
    }
    return r.status();
  }
  // A pointer beyond the file's end (a kill between a rewrite and the
  // pointer's move) counts as the end: readers stop there too.
  int64_t physical = 0;
  Status s = CountRecords(files_, file, IfMissing::kEmpty, &physical);
  if (!s.ok()) {
    (void)catalogue_.Release(unit);
    return s;
  }
  *end = ScanEnd(catalogue_.unit(unit).eof_pointer, physical);
  return Status::Ok();
}

// Gives the unit back. A `new_pointer` of -1 leaves the pointer alone, as after a read or a
// refusal. Any value from 0 up is set and marks the unit modified, even when it equals the old
// one: that is how a record changed in place counts as a change of the file.
Status Store::ReleaseUnit(int unit, int new_pointer) {
  Unit& u = catalogue_.unit(unit);
  if (new_pointer >= 0) {
    u.eof_pointer = new_pointer;
    u.modified = true;
  }
  return catalogue_.Release(unit);
}

// Takes the numbers in use from the three indices instead of the register, so the indices must be
// up to date; Load calls this only after the stamp has said so. For checks each number is kept
// with its record, for ghosts and phones just the highest. An empty index leaves the highest as
// EntryNumbers starts it.
Status Store::LoadNumbers(int check_end, EntryNumbers* numbers) {
  numbers->last_record = check_end;
  for (IndexKind kind : {IndexKind::kCheck, IndexKind::kGhost, IndexKind::kPhone}) {
    IndexContents index;
    CHECKBOOK_RETURN_IF_ERROR(
        LoadIndex(files_, book_.index_file(kind), kind, IfMissing::kEmpty, &index));
    int& highest = kind == IndexKind::kCheck   ? numbers->highest_check
                   : kind == IndexKind::kGhost ? numbers->highest_ghost
                                               : numbers->highest_phone;
    for (const IndexEntry& e : index.entries) {
      const int number = NumberValue(e.key());
      highest = std::max(highest, number);
      if (kind == IndexKind::kCheck) numbers->checks.emplace_back(number, e.record());
    }
  }
  return Status::Ok();
}

// Reads the book under one reading lock. The files that must exist are looked for first, so that a
// missing one is named before any unit is registered. With `numbers_only`, a book that is whole
// since its last update yields the header and the numbers in use but no entries; any other book is
// read in full, so the caller must look at whether `numbers` is set. After an error `*book` may be
// partly filled.
Status Store::Load(AccountRecords* book, bool numbers_only) {
  *book = AccountRecords();
  std::unique_ptr<FileLock> reading;
  CHECKBOOK_RETURN_IF_ERROR(files_.BeginReading(&reading));
  bool exists = false;
  const FileSpec check = book_.check_file(), ledger = book_.ledger_file(),
                 groups = book_.group_file();
  CHECKBOOK_RETURN_IF_ERROR(files_.Exists(check.name, &exists));
  if (!exists) return Status::NotFound("THE CHECK FILE " + check.name + " IS MISSING.");
  CHECKBOOK_RETURN_IF_ERROR(files_.Exists(groups.name, &exists));
  if (!exists) return Status::NotFound("THE LEDGER GROUP FILE " + groups.name + " IS MISSING.");
  for (IndexKind kind : kIndexKinds) {
    const std::string name = book_.index_file(kind).name;
    CHECKBOOK_RETURN_IF_ERROR(files_.Exists(name, &exists));
    if (!exists)
      return Status::NotFound("THE " + std::string(GetIndexLayout(kind).title) + " " + name +
                              " IS MISSING.");
  }

  int check_end = 0, ledger_end = 0;
  CHECKBOOK_RETURN_IF_ERROR(
      RegisterUnit(kCheckUnit, book_.check_catalogue_name(), check, &check_end));
  // Just the end was needed; the unit is not held during the reading that follows.
  CHECKBOOK_RETURN_IF_ERROR(ReleaseUnit(kCheckUnit, -1));
  bool fresh = false;
  if (numbers_only) CHECKBOOK_RETURN_IF_ERROR(WholeSinceUpdate(check_end, &ledger_end, &fresh));
  std::vector<CheckEntry> records;
  // Read under a change, the register's bytes are kept for the change's
  // first write, which then need not read them again.
  loaded_.reset();
  std::string bytes;
  // For a whole book with an end of 20 this reads record 1 alone, otherwise records 1 to 20. The
  // minimum keeps an empty register at 0.
  CHECKBOOK_RETURN_IF_ERROR(ReadRecords(
      files_, check, 1, fresh ? std::min(check_end, 1) : check_end, IfMissing::kNotFound, &bytes));
  records.reserve(bytes.size() / kCheckRecordLength);
  // A rest shorter than a record at the end of the bytes is left out.
  for (size_t at = 0; at + kCheckRecordLength <= bytes.size(); at += kCheckRecordLength) {
    records.emplace_back(bytes.substr(at, kCheckRecordLength));
  }
  // Kept only when the register was read in full and has the length that its end calls for, since
  // whoever takes the bytes finds records in them by offset.
  if (files_.in_change() && !fresh &&
      bytes.size() == static_cast<size_t>(check_end) * kCheckRecordLength) {
    loaded_.emplace(Loaded{check_end, std::move(bytes)});
  }
  if (fresh) {
    book->numbers.emplace();
    CHECKBOOK_RETURN_IF_ERROR(LoadNumbers(check_end, &*book->numbers));
  }
  if (records.empty()) {
    return Status::NotFound("THE CHECK FILE " + check.name + " HAS NO HEADER RECORD.");
  }
  book->header = CheckHeader(records.front().bytes());
  // With the header taken out, the first of the entries is record 2.
  records.erase(records.begin());
  book->entries = std::move(records);

  CHECKBOOK_RETURN_IF_ERROR(
      RegisterUnit(kLedgerUnit, book_.ledger_catalogue_name(), ledger, &ledger_end));
  // The catalogue's own pointer, not `ledger_end`, which is held to what the file has: only the
  // pointer can tell a lost ledger file from one not yet made.
  const int pointer = catalogue_.unit(kLedgerUnit).eof_pointer;
  CHECKBOOK_RETURN_IF_ERROR(ReleaseUnit(kLedgerUnit, -1));
  CHECKBOOK_RETURN_IF_ERROR(files_.Exists(ledger.name, &exists));
  // A new account has no ledger file until its first ledger account.
  if (!exists && pointer > 0) {
    return Status::NotFound("THE LEDGER FILE " + ledger.name + " IS MISSING.");
  }
  CHECKBOOK_RETURN_IF_ERROR(
      LoadRecords(files_, ledger, 1, ledger_end, IfMissing::kEmpty, &book->ledger));

  std::vector<GroupRecord> group_records;
  // The group file has no catalogue unit. It is read as far as it goes and then cut at the pointer
  // in its own header.
  CHECKBOOK_RETURN_IF_ERROR(
      LoadRecords(files_, groups, 1, kMaxRecords, IfMissing::kNotFound, &group_records));
  if (group_records.empty()) {
    return Status::NotFound("THE LEDGER GROUP FILE " + groups.name + " HAS NO RECORD 1.");
  }
  // A pointer of 9 over 6 records gives 6, and the groups are then records 2 to 6.
  const int groups_end = std::min(GroupHeader(group_records.front().bytes()).pointer(),
                                  static_cast<int>(group_records.size()));
  // A pointer below 2 means no groups, and the test also keeps the range from running backwards.
  if (groups_end >= 2) {
    book->groups.assign(group_records.begin() + 1, group_records.begin() + groups_end);
  }
  return Status::Ok();
}

// Must come before the first write of a change that ends in Rebuild. Bodies with a shorter way
// call it only when that way turned out to be closed.
Status Store::BeginRebuild() {
  // The mark is the sign that programs show at start while a rebuild is
  // owed: in place before the first write, gone once the rebuild is done.
  // A rebuild writes every file of the book: all journaled with one push to
  // the disk.
  bool already = false;
  CHECKBOOK_RETURN_IF_ERROR(files_.JournalAhead(book_.RebuiltFiles()));
  return AddToRebuildMark(files_, book_.account(), &already);
}

// The store looks at the stamp through this method, so that `looked_` and the journal's note about
// the book rest on the same answer. A failed look counts as a book that is not whole, and `*fresh`
// is then not read.
Status Store::UpdatedLast(int check_end, int ledger_end, bool* fresh, bool* stamped) {
  Status s = checkbook::UpdatedLast(files_, book_, check_end, ledger_end, fresh, stamped);
  looked_ = true;
  files_.NoteBookWhole(s.ok() && *fresh);
  return s;
}

// Stamps the book as it stands. Both ends are taken from the catalogue again, so this must come
// after the last write and after the release that moved a pointer; a stamp made earlier would
// carry the old ends.
Status Store::WriteStamp() {
  int check_end = 0, ledger_end = 0;
  CHECKBOOK_RETURN_IF_ERROR(
      RegisterUnit(kCheckUnit, book_.check_catalogue_name(), book_.check_file(), &check_end));
  CHECKBOOK_RETURN_IF_ERROR(ReleaseUnit(kCheckUnit, -1));
  CHECKBOOK_RETURN_IF_ERROR(
      RegisterUnit(kLedgerUnit, book_.ledger_catalogue_name(), book_.ledger_file(), &ledger_end));
  CHECKBOOK_RETURN_IF_ERROR(ReleaseUnit(kLedgerUnit, -1));
  return WriteUpdateStamp(files_, book_, check_end, ledger_end);
}

// Asks whether the book is still as its last update left it. The caller brings the check file's
// end; the ledger's end is found here and handed back, because the planning step needs it too.
Status Store::WholeSinceUpdate(int check_end, int* ledger_end, bool* fresh) {
  *fresh = false;
  CHECKBOOK_RETURN_IF_ERROR(
      RegisterUnit(kLedgerUnit, book_.ledger_catalogue_name(), book_.ledger_file(), ledger_end));
  CHECKBOOK_RETURN_IF_ERROR(ReleaseUnit(kLedgerUnit, -1));
  return UpdatedLast(check_end, *ledger_end, fresh);
}

// Journals the byte ranges that the planned writes will cover, and must run before the first of
// them. `writes` brings ranges that are not in the plan, such as the records an append adds.
Status Store::JournalPlanned(const std::vector<RecordWrite>& planned,
                             std::vector<BookFiles::Write> writes) {
  for (const RecordWrite& w : planned) {
    // Records count from 1 and bytes from 0: with records of 128 bytes, record 5 starts at byte
    // 512.
    writes.push_back({w.file.name, static_cast<int64_t>(w.first - 1) * w.file.record_length,
                      static_cast<int64_t>(w.bytes.size())});
  }
  return files_.JournalWrites(writes);
}

// Plans the short way for entries that will follow record `end`, and writes nothing of the plan
// yet. `*updated` stays false with an Ok status when the book is not whole or no plan is possible;
// the caller then rebuilds. The planner may alter `*entries`, so the caller must write those and
// not its own copy.
Status Store::UpdateAfterAppend(int end, std::vector<CheckEntry>* entries, bool* updated) {
  *updated = false;
  int ledger_end = 0;
  bool fresh = false;
  CHECKBOOK_RETURN_IF_ERROR(WholeSinceUpdate(end, &ledger_end, &fresh));
  if (!fresh) return Status::Ok();
  AppendUpdate update;
  CHECKBOOK_RETURN_IF_ERROR(
      PlanAppend(files_, book_, end, ledger_end, current_date_, entries, &update));
  if (!update.possible) return Status::Ok();
  // What the change overwrites, journaled with one push to the disk.
  CHECKBOOK_RETURN_IF_ERROR(JournalPlanned(
      update.writes, {{book_.check_file().name, static_cast<int64_t>(end) * kCheckRecordLength,
                       static_cast<int64_t>(entries->size()) * kCheckRecordLength}}));
  *updated = true;
  // Held until WritePending: the appended records and the pointer go first.
  pending_ = std::move(update.writes);
  return Status::Ok();
}

// The stamp comes last, once the writes it vouches for are done.
Status Store::WritePending() {
  CHECKBOOK_RETURN_IF_ERROR(ApplyPending());
  return WriteStamp();
}

// Writes the plan in its order and stops at the first failure, which makes Transact take back what
// was already written. The plan is emptied either way, so that none of it is left for the next
// change.
Status Store::ApplyPending() {
  // Unflushed: the commit pushes every file the change wrote, once each.
  Status s;
  for (const RecordWrite& w : pending_) {
    std::unique_ptr<RecordFile> file;
    s = files_.Open(w.file.name, w.file.record_length, Files::OpenMode::kExisting, &file);
    if (s.ok()) s = CloseAfter(*file, file->WriteRange(w.first, w.bytes));
    if (!s.ok()) break;
  }
  pending_.clear();
  return s.ok() ? s : Status::IOError(NothingSaved(s));
}

// Hands over the register bytes that Load kept if they reach to the same `end`, and reads the file
// otherwise. They are moved out or dropped, not kept for a second use, because the change is about
// to make them out of date.
Status Store::TakeRegister(int end, std::string* bytes) {
  if (current_loaded_ && current_loaded_->end == end) {
    *bytes = std::move(current_loaded_->bytes);
    current_loaded_.reset();
    return Status::Ok();
  }
  current_loaded_.reset();
  return ReadWhole(book_.check_file(), end, bytes);
}

// The short way for records replaced in place, as many as there were. `read` may bring the
// register's bytes; empty, they are fetched here. When `*updated` comes back true the plan has
// written the records too, and the caller adds just the release and the stamp. `*updated` is set
// before the writes, so the status must be tested first.
Status Store::UpdateInPlace(int first, int end, std::vector<CheckEntry>* entries, bool* updated,
                            std::string read) {
  *updated = false;
  int ledger_end = 0;
  bool fresh = false;
  CHECKBOOK_RETURN_IF_ERROR(WholeSinceUpdate(end, &ledger_end, &fresh));
  if (!fresh) return Status::Ok();
  std::string bytes = std::move(read);
  if (bytes.empty()) CHECKBOOK_RETURN_IF_ERROR(TakeRegister(end, &bytes));
  AppendUpdate update;
  CHECKBOOK_RETURN_IF_ERROR(
      PlanReplace(files_, book_, &bytes, ledger_end, current_date_, first, entries, &update));
  if (!update.possible) return Status::Ok();
  // The old bytes must be in the journal before ApplyPending overwrites them.
  CHECKBOOK_RETURN_IF_ERROR(JournalPlanned(update.writes));
  pending_ = std::move(update.writes);
  *updated = true;
  return ApplyPending();
}

// Appends the entries and gives the number of the first: after an end of 19, three entries become
// records 20 to 22. The order is plan or rebuild mark, records, pointer, and last the planned
// writes or the rebuild, both of which must find the new records already counted.
Status Store::AddEntries(const std::vector<CheckEntry>& entries, int* first) {
  return Transact(
      "ENTRIES ADDED",
      [&]() -> Status {
        const FileSpec check = book_.check_file();
        int end = 0;
        CHECKBOOK_RETURN_IF_ERROR(
            RegisterUnit(kCheckUnit, book_.check_catalogue_name(), check, &end));
        const int n = static_cast<int>(entries.size());
        Status s;
        // Both refusals come before anything is written. The register may be filled to exactly
        // kMaxRecords.
        if (end < 1) {
          s = Status::NotFound("NOTHING WAS SAVED: THE CHECK FILE " + check.name +
                               " HAS NO HEADER RECORD.");
        } else if (end + n > kMaxRecords) {
          s = Status::InvalidArgument(kRegisterFull);
        }
        if (!s.ok()) {
          (void)ReleaseUnit(kCheckUnit, -1);
          return s;
        }
        // Entries appended to a book the last update left whole need only what
        // they change; any other book is rebuilt whole.
        std::vector<CheckEntry> linked = entries;
        bool updated = false;
        s = UpdateAfterAppend(end, &linked, &updated);
        // An Ok status without an update is no failure; it means that the complete rebuild has to
        // do the work.
        if (s.ok() && !updated) s = BeginRebuild();
        if (!s.ok()) {
          (void)ReleaseUnit(kCheckUnit, -1);
          return Status::IOError(NothingSaved(s));
        }
        std::string bytes;
        // The linked copies, not the caller's entries: planning may have changed them.
        for (const CheckEntry& e : linked) bytes += e.bytes();
        // Append releases the unit whether it succeeds or fails, so no release follows here.
        CHECKBOOK_RETURN_IF_ERROR(Append(kCheckUnit, check, end, n, bytes));
        *first = end + 1;
        return updated ? WritePending() : Rebuild("NOTHING WAS SAVED: ");
      },
      /*rebuilds=*/false);
}

// Writes `n` records after `end` and moves the pointer: an end of 19 and three records write 20 to
// 22 and set 22. If the write fails, the pointer is left alone, so whatever reached the file is
// not counted. The unit is released on both ways; the caller must not release it again.
Status Store::Append(int unit, const FileSpec& file, int end, int n, const std::string& bytes) {
  // Whole records, flushed, before the pointer counts them.
  Status s = WriteRecords(files_, file, end + 1, bytes);
  if (!s.ok()) {
    (void)ReleaseUnit(unit, -1);
    return Status::IOError(NothingSaved(s));
  }
  s = ReleaseUnit(unit, end + n);
  if (s.ok()) return s;
  return Status::IOError("NOTHING WAS SAVED: THE END-OF-FILE POINTER COULD NOT BE SET: " +
                         s.message());
}

// Compares a record in the register's bytes with what the caller read earlier; without `was` there
// is nothing to compare and the answer is Ok. `bytes` must start at record 1. If they end before
// the record does, the comparison is given null in place of a current record.
Status Store::StillAsRead(std::string_view bytes, int record, const CheckEntry* was) {
  if (!was) return Status::Ok();
  const size_t at = static_cast<size_t>(record - 1) * kCheckRecordLength;
  if (bytes.size() < at + kCheckRecordLength) return checkbook::StillAsRead(nullptr, record, *was);
  const CheckEntry now(std::string(bytes.substr(at, kCheckRecordLength)));
  return checkbook::StillAsRead(&now, record, *was);
}

// Overwrites one record, the balance forward at 2 included, and leaves the number of records as it
// is. With `was` given, the change is refused unless the record is still what the caller read. A
// whole book is updated in place; any other gets the record written and is then rebuilt.
Status Store::ChangeEntry(int record, const CheckEntry& entry, const CheckEntry* was) {
  return Transact(
      "ENTRY " + std::to_string(record) + " CHANGED",
      [&]() -> Status {
        const FileSpec check = book_.check_file();
        int end = 0;
        CHECKBOOK_RETURN_IF_ERROR(
            RegisterUnit(kCheckUnit, book_.check_catalogue_name(), check, &end));
        Status s;
        bool updated = false;
        if (record < 2 || record > end) {
          s = Status::NotFound("NOTHING WAS SAVED: THE REGISTER HAS NO ENTRY " +
                               std::to_string(record) + ".");
        } else {
          std::string now;
          // Reading as far as the record is enough, and starting at 1 keeps the offsets that
          // StillAsRead counts with.
          if (was) s = ReadRecords(files_, check, 1, record, IfMissing::kNotFound, &now);
          if (s.ok()) s = StillAsRead(now, record, was);
          if (!s.ok()) s = Status::InvalidArgument(NothingSaved(s));
          // A book its last update left whole needs only what the entry changes.
          std::vector<CheckEntry> linked = {entry};
          if (s.ok()) s = UpdateInPlace(record, end, &linked, &updated);
          if (s.ok() && !updated) s = BeginRebuild();
          // Only for the rebuild: after an update in place the record is already written.
          if (s.ok() && !updated) s = WriteRecords(files_, check, record, entry.bytes());
          // A message that already begins with NOTHING keeps its wording, so the prefix is not
          // said twice.
          if (!s.ok() && s.message().rfind("NOTHING", 0) != 0) s = Status::IOError(NothingSaved(s));
        }
        // The pointer stays; its date says the file changed.
        Status r = ReleaseUnit(kCheckUnit, s.ok() ? end : -1);
        // The first error is the one reported; a failed release counts only when the write went
        // well.
        if (!s.ok()) return s;
        if (!r.ok()) return Status::IOError(NothingSaved(r));
        // The stamp waits until the unit is released, because it registers the unit again to find
        // the end.
        if (updated) {
          r = WriteStamp();
          return r.ok() ? r : Status::IOError(NothingSaved(r));
        }
        return Rebuild("NOTHING WAS SAVED: ");
      },
      /*rebuilds=*/false);
}

// Replaces the file as a whole by way of the work file, so `bytes` must hold every record that is
// to stay, the first one included.
Status Store::RewriteAside(const FileSpec& file, SideFile work, const std::string& bytes) {
  return WriteAside(files_, {file, book_.side_file(work), ""}, bytes);
}

// Takes out one record from 3 on; the entries after it move down by one. Deleting 20 from a
// register that ends at 22 makes 21 the new 20 and sets the end to 21. With `was` given, the
// record must still be as the caller read it.
Status Store::DeleteEntry(int record, const CheckEntry* was) {
  return Transact(
      "ENTRY " + std::to_string(record) + " DELETED",
      [&]() -> Status {
        const FileSpec check = book_.check_file();
        int end = 0;
        CHECKBOOK_RETURN_IF_ERROR(
            RegisterUnit(kCheckUnit, book_.check_catalogue_name(), check, &end));
        Status s;
        std::string bytes;
        if (record < 3 || record > end) {
          s = Status::InvalidArgument(record == 2 || record == 1
                                          ? "RECORDS 1 AND 2 CANNOT BE DELETED."
                                          : "THE REGISTER HAS NO ENTRY " + std::to_string(record) +
                                                ".");
        } else {
          s = TakeRegister(end, &bytes);
          if (s.ok()) s = StillAsRead(bytes, record, was);
          // Only the word of another session's change gets its prefix here; an error from reading
          // is returned as it came.
          if (!s.ok() && s.message().rfind("ANOTHER", 0) == 0) {
            s = Status::InvalidArgument("NOTHING WAS DELETED: " + s.message());
          }
        }
        if (!s.ok()) {
          (void)ReleaseUnit(kCheckUnit, -1);
          return s;
        }
        bool updated = false;
        // When no update was possible, `bytes` again holds the whole register, deleted record
        // included, which is what CutRecord needs below.
        s = DeleteInPlace(record, record, end, &bytes, &updated);
        if (s.ok() && !updated) s = BeginRebuild();
        if (!s.ok()) {
          (void)ReleaseUnit(kCheckUnit, -1);
          return Status::IOError("NOTHING WAS DELETED: " + s.message());
        }
        if (updated) return AfterDeletion(end - 1, "NOTHING WAS DELETED: ");
        // CutRecord releases the unit itself, on failure too.
        CHECKBOOK_RETURN_IF_ERROR(
            CutRecord(kCheckUnit, check, SideFile::kRegisterWork, record, end, std::move(bytes)));
        return Rebuild("NOTHING WAS DELETED: ");
      },
      /*rebuilds=*/false);
}

// The short way for deleting `first` to `last`. `*bytes` comes in as the whole register, and the
// planner changes it directly. If the book is not whole, the bytes are returned untouched; if no
// plan is possible, they are read again. The journal comes before the rewrite of the register, and
// the other planned writes follow it.
Status Store::DeleteInPlace(int first, int last, int end, std::string* bytes, bool* updated) {
  *updated = false;
  int ledger_end = 0;
  bool fresh = false;
  CHECKBOOK_RETURN_IF_ERROR(WholeSinceUpdate(end, &ledger_end, &fresh));
  if (!fresh) return Status::Ok();
  AppendUpdate update;
  CHECKBOOK_RETURN_IF_ERROR(
      PlanDelete(files_, book_, bytes, ledger_end, current_date_, first, last, &update));
  // The register as it was again, for the complete rebuild to start from.
  if (!update.possible) return ReadWhole(book_.check_file(), end, bytes);
  CHECKBOOK_RETURN_IF_ERROR(JournalPlanned(update.writes));
  // The register without them, aside and renamed into place, then the rest.
  CHECKBOOK_RETURN_IF_ERROR(RewriteAside(book_.check_file(), SideFile::kRegisterWork, *bytes));
  pending_ = std::move(update.writes);
  *updated = true;
  return ApplyPending();
}

// The pointer moves before the stamp is written, because the stamp takes its ends from the
// catalogue.
Status Store::AfterDeletion(int new_end, const std::string& nothing) {
  Status s = ReleaseUnit(kCheckUnit, new_end);
  if (s.ok()) s = WriteStamp();
  return s.ok() ? s : Status::IOError(nothing + s.message());
}

// Puts `entries` in the place of records `first` to `last`; with no entries the records are
// deleted. In a register that ends at 23, two entries for records 20 to 22 give an end of 23 - 3 +
// 2 = 22. An equal number may be updated in place, while a different number rewrites the register
// and rebuilds. `was`, if given, must hold one record for each one replaced.
Status Store::ReplaceEntries(int first, int last, const std::vector<CheckEntry>& entries,
                             const std::vector<CheckEntry>* was, const std::string& what) {
  return Transact(
      what,
      [&]() -> Status {
        const std::string nothing =
            entries.empty() ? "NOTHING WAS DELETED: " : "NOTHING WAS SAVED: ";
        const FileSpec check = book_.check_file();
        int end = 0;
        CHECKBOOK_RETURN_IF_ERROR(
            RegisterUnit(kCheckUnit, book_.check_catalogue_name(), check, &end));
        const int count = last - first + 1, n = static_cast<int>(entries.size());
        Status s;
        std::string bytes;
        // The range is tested first: the branches after it count on at least one record, all of
        // them inside the register.
        if (first < 3 || last < first || last > end) {
          s = Status::InvalidArgument(nothing + "THE REGISTER HAS NO ENTRIES " +
                                      std::to_string(first) + " TO " + std::to_string(last) + ".");
        } else if (end - count + n > kMaxRecords) {
          s = Status::InvalidArgument(kRegisterFull);
        } else if (was && static_cast<int>(was->size()) != count) {
          s = Status::InvalidArgument(nothing + "ANOTHER SESSION CHANGED RECORDS " +
                                      std::to_string(first) + " TO " + std::to_string(last) + ".");
        } else {
          s = TakeRegister(end, &bytes);
          // Stops at the first record that differs. With `first` at 20, record 21 is compared with
          // element 1 of `was`.
          for (int r = first; s.ok() && was && r <= last; ++r) {
            s = StillAsRead(bytes, r, &(*was)[static_cast<size_t>(r - first)]);
            if (!s.ok()) s = Status::InvalidArgument(nothing + s.message());
          }
        }
        if (!s.ok()) {
          (void)ReleaseUnit(kCheckUnit, -1);
          return s;
        }
        std::string replacement;
        for (const CheckEntry& e : entries) replacement += e.bytes();
        // The byte where record `first` begins, also the place where the replacement goes in.
        const size_t at = static_cast<size_t>(first - 1) * kCheckRecordLength;
        // As many records as before, in a book its last update left whole: only
        // what they change is written.
        bool updated = false;
        std::vector<CheckEntry> linked = entries;
        // The bytes are given away only when the counts are equal; the rewrite below, which needs
        // them, runs only when they differ.
        if (n == count) s = UpdateInPlace(first, end, &linked, &updated, std::move(bytes));
        if (s.ok() && !updated) s = BeginRebuild();
        // The same number of records but no update in place: they are overwritten where they lie,
        // and the rebuild links them.
        if (s.ok() && !updated && n == count) s = WriteRecords(files_, check, first, replacement);
        if (s.ok() && n != count) {
          // What lies past the pointer is no record and goes too.
          bytes.replace(at, static_cast<size_t>(count) * kCheckRecordLength, replacement);
          s = RewriteAside(check, SideFile::kRegisterWork, bytes);
        }
        if (!s.ok()) {
          (void)ReleaseUnit(kCheckUnit, -1);
          return Status::IOError(nothing + s.message());
        }
        s = ReleaseUnit(kCheckUnit, end - count + n);
        if (!s.ok()) return Status::IOError(nothing + s.message());
        if (updated) {
          s = WriteStamp();
          return s.ok() ? s : Status::IOError(nothing + s.message());
        }
        return Rebuild(nothing);
      },
      /*rebuilds=*/false);
}

// Too few bytes are an error here, not a shorter file: the callers find records by offset and
// write whole files back from these bytes, so a short read would lose the records behind it.
Status Store::ReadWhole(const FileSpec& file, int end, std::string* bytes) {
  Status s = ReadRecords(files_, file, 1, end, IfMissing::kNotFound, bytes);
  if (s.ok() &&
      bytes->size() != static_cast<size_t>(end) * static_cast<size_t>(file.record_length)) {
    s = Status::IOError(file.name + " changed while it was read");
  }
  return s;
}

// Takes one record out of `bytes`, which must still hold it, writes the file anew and lowers the
// pointer by one. With records of 128 bytes, cutting record 3 removes bytes 256 to 383. The unit
// is released on success and on failure.
Status Store::CutRecord(int unit, const FileSpec& file, SideFile work, int record, int end,
                        std::string bytes) {
  // What lies past the pointer is no record and goes too.
  const auto length = static_cast<size_t>(file.record_length);
  bytes.erase(static_cast<size_t>(record - 1) * length, length);
  Status s = RewriteAside(file, work, bytes);
  if (!s.ok()) {
    (void)ReleaseUnit(unit, -1);
    return Status::IOError("NOTHING WAS DELETED: " + s.message());
  }
  s = ReleaseUnit(unit, end - 1);
  return s.ok() ? s : Status::IOError("NOTHING WAS DELETED: " + s.message());
}

namespace {

// The bytes a reconcile mark change keeps: all but the mark and the chain link.
bool SameButMark(std::string_view a, std::string_view b) {
  // What lies between the two offsets is left out of the comparison; the bytes before and after it
  // must agree.
  constexpr size_t kMark = CheckEntry::kMarkOffset, kAfter = CheckEntry::kAccountOffset;
  return a.substr(0, kMark) == b.substr(0, kMark) && a.substr(kAfter) == b.substr(kAfter);
}

}  // namespace

// Writes all the marks or none. They are set in memory first, and the first refusal ends the loop
// before the file is touched; then the register is rewritten once for all of them. An entry that
// differs in more than its mark and link from what the caller read is refused, so that no mark
// lands on another entry.
Status Store::SetReconcileMarks(const std::vector<MarkChange>& changes) {
  return Transact("RECONCILE MARKS WRITTEN", [&]() -> Status {
    constexpr char kNone[] = "NO MARK WAS WRITTEN: ";
    const FileSpec check = book_.check_file();
    int end = 0;
    CHECKBOOK_RETURN_IF_ERROR(RegisterUnit(kCheckUnit, book_.check_catalogue_name(), check, &end));
    std::string bytes;
    Status s = ReadRecords(files_, check, 1, end, IfMissing::kNotFound, &bytes);
    if (!s.ok()) s = Status::IOError(kNone + s.message());
    if (s.ok() && bytes.size() != static_cast<size_t>(end) * kCheckRecordLength) {
      s = Status::IOError(kNone + check.name + " CHANGED WHILE IT WAS READ.");
    }
    bool changed = false;
    for (const MarkChange& c : changes) {
      if (!s.ok()) break;
      const size_t at = static_cast<size_t>(c.record - 1) * kCheckRecordLength;
      // The range is tested before `at` is used, because for record 0 the offset would lie far
      // outside the bytes.
      if (c.record < 2 || c.record > end) {
        s = Status::NotFound(kNone + std::string("THE REGISTER HAS NO ENTRY ") +
                             std::to_string(c.record) + ".");
      } else if (!SameButMark(std::string_view(bytes).substr(at, kCheckRecordLength),
                              c.entry.bytes())) {
        s = Status::InvalidArgument(kNone + std::string("ENTRY ") + std::to_string(c.record) +
                                    " CHANGED SINCE IT WAS READ.");
      } else {
        std::string mark = c.mark;
        // Padded or cut to the width of the field, so that the replacement does not shift the
        // bytes behind it.
        mark.resize(CheckEntry::kMarkWidth, ' ');
        // Compared before the replacement, and kept true once one mark differs.
        changed = changed || bytes.compare(at + CheckEntry::kMarkOffset, mark.size(), mark) != 0;
        bytes.replace(at + CheckEntry::kMarkOffset, mark.size(), mark);
      }
    }
    // With every mark already in place there is nothing to rewrite; the release and the rebuild
    // below still run.
    if (s.ok() && changed) {
      s = RewriteAside(check, SideFile::kRegisterWork, bytes);
      if (!s.ok()) s = Status::IOError(kNone + s.message());
    }
    if (!s.ok()) {
      (void)ReleaseUnit(kCheckUnit, -1);
      return s;
    }
    // Marks already in place were written by a run cut off before it could
    // date them: the date of change is set whenever marks are asked for.
    s = ReleaseUnit(kCheckUnit, changes.empty() ? -1 : end);
    if (!s.ok()) return Status::IOError(kNone + s.message());
    return Rebuild(kNone);
  });
}

Status Store::AddLedger(const LedgerRecord& account, int* record) {
  return AddLedgers({account}, record);
}

// Appends ledger accounts and gives the number of the first. One code already in use refuses the
// whole list, and so does a code that appears twice in the list itself. The code is what entries
// are chained by, so it has to be unique.
Status Store::AddLedgers(const std::vector<LedgerRecord>& accounts, int* first) {
  return Transact("LEDGER ACCOUNTS ADDED", [&]() -> Status {
    const FileSpec ledger = book_.ledger_file();
    int end = 0;
    CHECKBOOK_RETURN_IF_ERROR(
        RegisterUnit(kLedgerUnit, book_.ledger_catalogue_name(), ledger, &end));
    std::vector<LedgerRecord> records;
    Status s = LoadRecords(files_, ledger, 1, end, IfMissing::kEmpty, &records);
    std::set<std::string> codes;
    for (const LedgerRecord& r : records) codes.insert(r.code());
    std::string bytes;
    for (const LedgerRecord& account : accounts) {
      // The insertion is also the test: it fails for a code from the file and for one added
      // earlier in this loop. Once `s` holds an error, later accounts do not replace it.
      if (s.ok() && !codes.insert(account.code()).second) {
        s = Status::InvalidArgument("THE CODE " + account.code() +
                                    " IS TAKEN: TWO ACCOUNTS OF ONE CODE WOULD SHARE ONE CHAIN.");
      }
      bytes += account.bytes();
    }
    const int n = static_cast<int>(accounts.size());
    if (s.ok() && end + n > kMaxLedgerAccounts) {
      s = Status::InvalidArgument("THE LEDGER FILE IS FULL (32,766 ACCOUNTS): DELETE UNUSED ONES.");
    }
    if (!s.ok()) {
      (void)ReleaseUnit(kLedgerUnit, -1);
      return s;
    }
    CHECKBOOK_RETURN_IF_ERROR(Append(kLedgerUnit, ledger, end, n, bytes));
    *first = end + 1;
    return Rebuild("NOTHING WAS SAVED: ");
  });
}

// Overwrites one ledger record in place. The code may be among the changes, so the chains and
// totals are made again by a complete rebuild.
Status Store::ChangeLedger(int record, const LedgerRecord& account) {
  return Transact("LEDGER ACCOUNT " + std::to_string(record) + " CHANGED", [&]() -> Status {
    const FileSpec ledger = book_.ledger_file();
    int end = 0;
    CHECKBOOK_RETURN_IF_ERROR(
        RegisterUnit(kLedgerUnit, book_.ledger_catalogue_name(), ledger, &end));
    Status s;
    if (record < 1 || record > end) {
      s = Status::NotFound("NOTHING WAS SAVED: THE LEDGER FILE HAS NO RECORD " +
                           std::to_string(record) + ".");
    } else {
      s = WriteRecords(files_, ledger, record, account.bytes());
      if (!s.ok()) s = Status::IOError(NothingSaved(s));
    }
    // Releasing with the unchanged `end` marks the file as changed; after a failed write, -1
    // leaves the pointer and its date alone.
    Status r = ReleaseUnit(kLedgerUnit, s.ok() ? end : -1);
    if (!s.ok()) return s;
    if (!r.ok()) return Status::IOError(NothingSaved(r));
    return Rebuild("NOTHING WAS SAVED: ");
  });
}

// Removes a ledger account that no entry posts to. The entries are read first and the check unit
// is given back before the ledger's is registered, so a failure in the first half has no ledger
// unit to release.
Status Store::DeleteLedger(int record) {
  return Transact("LEDGER ACCOUNT " + std::to_string(record) + " DELETED", [&]() -> Status {
    const FileSpec check = book_.check_file(), ledger = book_.ledger_file();
    int check_end = 0, end = 0;
    CHECKBOOK_RETURN_IF_ERROR(
        RegisterUnit(kCheckUnit, book_.check_catalogue_name(), check, &check_end));
    std::vector<CheckEntry> entries;
    // From record 2: the header posts nowhere, while the balance forward counts like any entry.
    Status s = LoadRecords(files_, check, 2, check_end, IfMissing::kNotFound, &entries);
    Status r = ReleaseUnit(kCheckUnit, -1);
    // An error from reading goes before one from the release.
    if (s.ok()) s = r;
    if (!s.ok()) return s;
    CHECKBOOK_RETURN_IF_ERROR(
        RegisterUnit(kLedgerUnit, book_.ledger_catalogue_name(), ledger, &end));
    std::string bytes;
    if (record < 1 || record > end) {
      s = Status::NotFound("THE LEDGER FILE HAS NO RECORD " + std::to_string(record) + ".");
    } else {
      s = ReadWhole(ledger, end, &bytes);
    }
    std::string code;
    if (s.ok()) {
      // The code comes from the file as it is now, not from anything the caller read earlier.
      code = LedgerRecord(std::string(RecordAt(bytes, kLedgerRecordLength, record))).code();
      int posted = 0;
      // Ghosts and split parts count too, since no record is passed over by its kind.
      for (const CheckEntry& e : entries) posted += e.ledger_account() == code ? 1 : 0;
      if (posted > 0) {
        s = Status::InvalidArgument("LEDGER ACCOUNT " + code + " HAS " + std::to_string(posted) +
                                    (posted == 1 ? " ENTRY" : " ENTRIES") +
                                    ": ONLY AN ACCOUNT WITHOUT ENTRIES CAN GO.");
      }
    }
    if (!s.ok()) {
      (void)ReleaseUnit(kLedgerUnit, -1);
      return s;
    }
    CHECKBOOK_RETURN_IF_ERROR(
        CutRecord(kLedgerUnit, ledger, SideFile::kLedgerWork, record, end, std::move(bytes)));
    return Rebuild("NOTHING WAS DELETED: ");
  });
}

namespace {

// The group file's records 1 to its own pointer (held to the file).
Status ReadGroups(Files& files, const FileSpec& file, std::string* bytes, int* end) {
  // No catalogue unit tells the end, so the file is read as far as it goes and its own header
  // decides. A pointer of 9 over 6 records gives 6, and a pointer of 0 gives 1, the header alone.
  CHECKBOOK_RETURN_IF_ERROR(ReadRecords(files, file, 1, kMaxRecords, IfMissing::kNotFound, bytes));
  const int count = static_cast<int>(bytes->size() / kGroupRecordLength);
  if (count == 0) {
    return Status::NotFound("THE LEDGER GROUP FILE " + file.name + " HAS NO RECORD 1.");
  }
  *end = std::max(1, std::min(GroupHeader(bytes->substr(0, kGroupRecordLength)).pointer(), count));
  // Records past the pointer are cut off here, so a file rewritten from these bytes no longer has
  // them.
  bytes->resize(static_cast<size_t>(*end) * kGroupRecordLength);
  return Status::Ok();
}

// The same, refused with NotFound unless `record` is one of its groups.
Status ReadGroup(Files& files, const FileSpec& file, int record, std::string* bytes, int* end) {
  CHECKBOOK_RETURN_IF_ERROR(ReadGroups(files, file, bytes, end));
  // Record 1 is the file's header, so it can be neither changed nor deleted as a group.
  if (record < 2 || record > *end) {
    return Status::NotFound("THE LEDGER GROUP FILE HAS NO GROUP " + std::to_string(record) + ".");
  }
  return Status::Ok();
}

// Whether another group than `record` has the code.
bool Taken(const std::string& bytes, int end, int record, const std::string& code) {
  // The group itself is passed over, so that it can keep its code while its other fields change.
  for (int r = 2; r <= end; ++r) {
    if (r != record &&
        GroupRecord(std::string(RecordAt(bytes, kGroupRecordLength, r))).code() == code) {
      return true;
    }
  }
  return false;
}

}  // namespace

Status Store::AddGroup(const GroupRecord& group, int* record) { return AddGroups({group}, record); }

// Appends groups and gives the record of the first. The codes are all checked before the first
// write, and one that is taken refuses the whole list. With an end of 6, two groups become records
// 7 and 8 and the pointer is set to 8. No rebuild follows.
Status Store::AddGroups(const std::vector<GroupRecord>& groups, int* first) {
  return Transact(
      "LEDGER GROUPS ADDED",
      [&]() -> Status {
        const FileSpec file = book_.group_file();
        std::string bytes;
        int end = 0;
        Status s = ReadGroups(files_, file, &bytes, &end);
        if (!s.ok()) return Status::NotFound(NothingSaved(s));
        const int n = static_cast<int>(groups.size());
        if (end + n > kMaxRecords) {
          return Status::InvalidArgument("THE LEDGER GROUP FILE IS FULL (32,767 RECORDS).");
        }
        std::set<std::string> codes;
        // The header at record 1 holds no group code, so the search starts at 2.
        for (int r = 2; r <= end; ++r) {
          codes.insert(GroupRecord(std::string(RecordAt(bytes, kGroupRecordLength, r))).code());
        }
        std::string added;
        for (const GroupRecord& group : groups) {
          // A code fails to go in if the file has it or an earlier group of this list brought it.
          if (!codes.insert(group.code()).second) {
            return Status::InvalidArgument("THE GROUP CODE " + group.code() + " IS TAKEN.");
          }
          added += group.bytes();
        }
        s = WriteRecords(files_, file, end + 1, added);
        if (!s.ok()) return Status::IOError(NothingSaved(s));
        // Only now do the groups count: the file's own pointer moves last.
        GroupHeader header(bytes.substr(0, kGroupRecordLength));
        header.set_pointer(end + n);
        s = WriteRecords(files_, file, 1, header.bytes());
        if (!s.ok()) return Status::IOError(NothingSaved(s));
        *first = end + 1;
        return Status::Ok();
      },
      /*rebuilds=*/false);
}

// The number of groups stays the same, so the header is not written and the one record is the
// whole change.
Status Store::ChangeGroup(int record, const GroupRecord& group) {
  return Transact(
      "LEDGER GROUP " + std::to_string(record) + " CHANGED",
      [&]() -> Status {
        const FileSpec groups = book_.group_file();
        std::string bytes;
        int end = 0;
        CHECKBOOK_RETURN_IF_ERROR(ReadGroup(files_, groups, record, &bytes, &end));
        if (Taken(bytes, end, record, group.code())) {
          return Status::InvalidArgument("THE GROUP CODE " + group.code() + " IS TAKEN.");
        }
        Status s = WriteRecords(files_, groups, record, group.bytes());
        return s.ok() ? s : Status::IOError(NothingSaved(s));
      },
      /*rebuilds=*/false);
}

// Takes out one group and lowers the header's pointer in the same bytes, so that one rewrite of
// the file changes both together. The groups after it move down by one.
Status Store::DeleteGroup(int record) {
  return Transact(
      "LEDGER GROUP " + std::to_string(record) + " DELETED",
      [&]() -> Status {
        const FileSpec groups = book_.group_file();
        std::string bytes;
        int end = 0;
        CHECKBOOK_RETURN_IF_ERROR(ReadGroup(files_, groups, record, &bytes, &end));
        // The header keeps its place at the front, because ReadGroup has refused any record below
        // 2.
        bytes.erase(static_cast<size_t>(record - 1) * kGroupRecordLength, kGroupRecordLength);
        GroupHeader header(bytes.substr(0, kGroupRecordLength));
        header.set_pointer(end - 1);
        bytes.replace(0, kGroupRecordLength, header.bytes());
        Status s = RewriteAside(groups, SideFile::kGroupWork, bytes);
        return s.ok() ? s : Status::IOError("NOTHING WAS DELETED: " + s.message());
      },
      /*rebuilds=*/false);
}

// Takes back the last change in the undo history. The rebuild is passed in as a function, for
// UndoLastChange to call if it needs one. On an error the method returns before the commit.
Status Store::UndoLast(std::string* what, bool* rebuilt) {
  // Within a change of its own, so that the stamp goes with what it says.
  Change change(files_, "UNDO");
  if (!change.begun().ok()) return change.begun();
  bool whole = false;
  CHECKBOOK_RETURN_IF_ERROR(UndoLastChange(
      files_, book_.side_file(SideFile::kUndoHistory).name,
      [&] { return Rebuild("NOTHING WAS TAKEN BACK: "); }, what, rebuilt, &whole));
  // Back to a book its last update had left whole: it is so again, and the
  // next change need update only what it changes.
  if (whole) CHECKBOOK_RETURN_IF_ERROR(WriteStamp());
  return change.Commit();
}

// Ends a change that had no shorter way: rebuilds the book from its files as they now stand, then
// stamps it. The units must have been released with their new pointers by then. `nothing` heads
// the error messages, since the caller returns them to Transact, which takes the change back.
Status Store::Rebuild(const std::string& nothing) {
  rebuild::Session session(files_, catalogue_, book_, current_date_, nullptr);
  Outcome o = rebuild::CompleteRebuild(session);
  if (o.ok()) {
    // Stamped only after a rebuild that went through, so that the stamp does not vouch for a book
    // that is partly old.
    Status s = WriteStamp();
    return s.ok() ? s : Status::IOError(nothing + s.message());
  }
  // An outcome that does not let the program go on marks the store stopped. The session's own
  // lines are kept for the screen, or the status message when it has none.
  if (!o.goes_on()) {
    stopped_ = true;
    stop_lines_ = session.failure();
    if (stop_lines_.empty()) stop_lines_ = {o.status().message()};
  }
  return Status::IOError(nothing + "THE REBUILD STOPPED: " + o.status().message());
}

}  // namespace checkbook
