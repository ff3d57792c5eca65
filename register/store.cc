/*
 * Reads an account's check, ledger and group files into a Book and writes single changes back to
 * them. A change to the check or ledger file registers the file's unit in the catalogue, checks
 * and writes the records, releases the unit with its new end-of-file pointer, and then runs the
 * rebuild to renew what is derived from the records. The group file carries its pointer in its own
 * first record and takes neither the catalogue nor the rebuild. Additions are written past the end
 * before the pointer moves, and deletions replace the whole file by a shorter copy.
 */
#include "register/store.h"

#include "foundation/console.h"
#include "foundation/index_file.h"
#include "rebuild/balances.h"
#include "rebuild/index_builder.h"
#include "rebuild/ledger_chains.h"
#include "rebuild/session.h"

namespace checkbook::check_register {

namespace {

// RegisterUnit also chooses the record length by these: the check file's for the first, the ledger
// file's for the other.
constexpr int kCheckUnit = 1, kLedgerUnit = 2;

// A console for the rebuild's progress lines, which no one is to see.
class SilentConsole : public Console {
 public:
  void Write(std::string_view) override {}
  // Answers at once with End, so nothing that polls this console waits for a key that no one can
  // press.
  Key Poll(int) override { return Key::End(); }
};

// Where a file is rewritten before it takes the old one's place: a name of
// REGISTER's own on the same drive, which no file of an account can have.
std::string WorkName(const std::string& file, const char* extension) {
  // A name without a dot is kept whole and the extension added, because rfind then gives npos.
  return file.substr(0, file.rfind('.')) + extension;
}

std::string NothingSaved(const Status& s) { return "NOTHING WAS SAVED: " + s.message(); }

}  // namespace

// The catalogue and REBUILD's operations, over a screen that shows nothing.
// The catalogue's messages are kept, line by line, for REGISTER to show.
class Store::Quiet {
 public:
  Quiet(Platform& p, const StartupSettings& settings, std::vector<std::string>* lines)
      : screen(console, SetupFrom(settings)),
        messages([this, lines](std::string_view bytes) {
          // Output may arrive in pieces, so text is gathered in `pending` until a newline
          // completes it. Carriage returns are dropped, and a last piece without a newline is
          // never handed on.
          for (char c : bytes) {
            if (c == '\n') {
              lines->push_back(pending);
              pending.clear();
            } else if (c != '\r') {
              pending.push_back(c);
            }
          }
        }),
        catalogue(p.files, messages, settings.current_date),
        session(p, screen, catalogue, settings) {}

  // Members are built in the order declared: the screen needs the console, the catalogue needs the
  // messages, and the session needs the screen and the catalogue. Moving one up would hand out a
  // reference to something not built yet.
  SilentConsole console;
  Screen screen;
  std::string pending;
  LineOutput messages;
  Catalogue catalogue;
  rebuild::Session session;
};

// The check file lies on the first drive of the settings, the ledger and group files on the
// second. Quiet keeps the address of fatal_lines_ and appends the catalogue's messages to it.
Store::Store(Platform& platform, const StartupSettings& settings)
    : platform_(platform),
      settings_(settings),
      check_file_(CheckFileName(std::string(1, settings.drives[0]), settings.account)),
      ledger_file_(LedgerFileName(std::string(1, settings.drives[1]), settings.account)),
      group_file_(GroupFileName(std::string(1, settings.drives[1]), settings.account)),
      check_name_("C" + settings.account),
      ledger_name_("L" + settings.account),
      quiet_(std::make_unique<Quiet>(platform, settings, &fatal_lines_)) {}

// Defined here because Quiet is complete in this file alone, and the unique_ptr needs the whole
// type to delete it.
Store::~Store() = default;

// On success the unit stays registered and the caller must release it on every path; on failure
// nothing is left to release. `*end` is the last record that counts.
Status Store::RegisterUnit(int unit, const std::string& name, const std::string& file, int* end) {
  Status s = quiet_->catalogue.Register(unit, name);
  if (!s.ok()) {
    if (quiet_->catalogue.fatal()) fatal_ = true;
    return s;
  }
  // A pointer beyond the file's end (a kill between a rewrite and the
  // pointer's move) counts as the end: readers stop there too.
  int64_t physical = 0;
  s = rebuild::CountFileRecords(platform_.files, file,
                                unit == kCheckUnit ? kCheckRecordLength : kLedgerRecordLength,
                                &physical);
  // The unit is registered already, so it is given back before the failure is returned.
  if (!s.ok()) {
    (void)quiet_->catalogue.Release(unit);
    return s;
  }
  *end = ScanEnd(quiet_->catalogue.unit(unit).eof_pointer, physical);
  return Status::Ok();
}

// A negative pointer releases the unit unchanged. Zero or more sets the pointer and marks the unit
// modified, even when the value is the old one, which is how a change in place is recorded.
Status Store::ReleaseUnit(int unit, int new_pointer) {
  Unit& u = quiet_->catalogue.unit(unit);
  if (new_pointer >= 0) {
    u.eof_pointer = new_pointer;
    u.modified = true;
  }
  return quiet_->catalogue.Release(unit);
}

// The book is emptied first and filled file by file, so after a failure it may hold just a part
// and must not be used.
Status Store::Load(Book* book) {
  *book = Book();
  int check_end = 0, ledger_end = 0;
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(platform_.files.Exists(check_file_, &exists));
  if (!exists) return Status::NotFound("THE CHECK FILE " + check_file_ + " IS MISSING.");
  // Both files are looked for before any unit is registered, so a missing one needs no release.
  CHECKBOOK_RETURN_IF_ERROR(platform_.files.Exists(group_file_, &exists));
  if (!exists) return Status::NotFound("THE LEDGER GROUP FILE " + group_file_ + " IS MISSING.");
  CHECKBOOK_RETURN_IF_ERROR(RegisterUnit(kCheckUnit, check_name_, check_file_, &check_end));
  // The unit was needed for the end alone, so it is released unchanged before the records are
  // read.
  CHECKBOOK_RETURN_IF_ERROR(ReleaseUnit(kCheckUnit, -1));
  std::string bytes;
  int count = 0;
  CHECKBOOK_RETURN_IF_ERROR(rebuild::ReadRecords(platform_.files, check_file_, kCheckRecordLength,
                                                 1, check_end, &bytes, &count));
  if (count == 0) {
    return Status::NotFound("THE CHECK FILE " + check_file_ + " HAS NO HEADER RECORD.");
  }
  book->header = CheckHeader(bytes.substr(0, kCheckRecordLength));
  // Record 1 is the header, so entries[0] is record 2 and record r is entries[r - 2].
  for (int r = 2; r <= count; ++r) {
    book->entries.emplace_back(std::string(rebuild::RecordAt(bytes, kCheckRecordLength, r)));
  }

  CHECKBOOK_RETURN_IF_ERROR(RegisterUnit(kLedgerUnit, ledger_name_, ledger_file_, &ledger_end));
  // The raw pointer is taken as well as the end, because the end is held to the file's size and
  // could not show that records are missing.
  int pointer = quiet_->catalogue.unit(kLedgerUnit).eof_pointer;
  CHECKBOOK_RETURN_IF_ERROR(ReleaseUnit(kLedgerUnit, -1));
  CHECKBOOK_RETURN_IF_ERROR(platform_.files.Exists(ledger_file_, &exists));
  // A missing ledger file is an error if the pointer says it had records; with a pointer of zero
  // the load goes on.
  if (!exists && pointer > 0) {
    return Status::NotFound("THE LEDGER FILE " + ledger_file_ + " IS MISSING.");
  }
  CHECKBOOK_RETURN_IF_ERROR(rebuild::ReadRecords(platform_.files, ledger_file_, kLedgerRecordLength,
                                                 1, ledger_end, &bytes, &count));
  // The ledger file has no header, so record r is ledger[r - 1].
  for (int r = 1; r <= count; ++r) {
    book->ledger.emplace_back(std::string(rebuild::RecordAt(bytes, kLedgerRecordLength, r)));
  }

  CHECKBOOK_RETURN_IF_ERROR(rebuild::ReadRecords(platform_.files, group_file_, kGroupRecordLength,
                                                 1, kMaxRecords, &bytes, &count));
  if (count == 0) {
    return Status::NotFound("THE LEDGER GROUP FILE " + group_file_ + " HAS NO RECORD 1.");
  }
  // Held to the records really read, so a pointer beyond the file cannot lead past the bytes.
  int groups_end = std::min(GroupHeader(bytes.substr(0, kGroupRecordLength)).pointer(), count);
  for (int r = 2; r <= groups_end; ++r) {
    book->groups.emplace_back(std::string(rebuild::RecordAt(bytes, kGroupRecordLength, r)));
  }
  return Status::Ok();
}

// Appends all the entries with one write and then moves the pointer once, so they come to count
// together. With an end of 40 and two entries, records 41 and 42 are written, the pointer becomes
// 42 and `*first` is 41.
Status Store::AddEntries(const std::vector<CheckEntry>& entries, int* first) {
  int end = 0;
  CHECKBOOK_RETURN_IF_ERROR(RegisterUnit(kCheckUnit, check_name_, check_file_, &end));
  const int n = static_cast<int>(entries.size());
  Status s;
  // Without even a header record there is nothing to append to; the first entry would land in the
  // header's place.
  if (end < 1) {
    s = Status::NotFound("NOTHING WAS SAVED: THE CHECK FILE " + check_file_ +
                         " HAS NO HEADER RECORD.");
  } else if (end + n > kMaxRecords) {
    s = Status::InvalidArgument(kRegisterFull);
  }
  std::string bytes;
  for (const CheckEntry& e : entries) bytes += e.bytes();
  if (s.ok()) {
    s = rebuild::WriteRecords(platform_.files, check_file_, kCheckRecordLength, end + 1, bytes);
    if (!s.ok()) s = Status::IOError(NothingSaved(s));
  }
  if (!s.ok()) {
    (void)ReleaseUnit(kCheckUnit, -1);
    return s;
  }
  s = ReleaseUnit(kCheckUnit, end + n);
  if (!s.ok()) {
    // The records are in the file but lie past the old pointer, so they do not count and the
    // message can say that nothing was saved.
    return Status::IOError("NOTHING WAS SAVED: THE END-OF-FILE POINTER COULD NOT BE SET: " +
                           s.message());
  }
  *first = end + 1;
  // `*first` is set by now: an error from the rebuild means that the entries are saved and what is
  // derived from them is stale.
  return Rebuild(n == 1 ? "ENTRY " + std::to_string(end + 1) + " WAS SAVED"
                        : "ENTRIES " + std::to_string(end + 1) + " TO " + std::to_string(end + n) +
                              " WERE SAVED");
}

// Overwrites one record in place. Record 1 is the header, so 2 is the lowest number taken.
Status Store::ChangeEntry(int record, const CheckEntry& entry) {
  int end = 0;
  CHECKBOOK_RETURN_IF_ERROR(RegisterUnit(kCheckUnit, check_name_, check_file_, &end));
  Status s;
  if (record < 2 || record > end) {
    s = Status::NotFound("NOTHING WAS SAVED: THE REGISTER HAS NO ENTRY " + std::to_string(record) +
                         ".");
  } else {
    s = rebuild::WriteRecords(platform_.files, check_file_, kCheckRecordLength, record,
                              entry.bytes());
    if (!s.ok()) s = Status::IOError(NothingSaved(s));
  }
  // The pointer stays; its date says the file changed.
  Status r = ReleaseUnit(kCheckUnit, s.ok() ? end : -1);
  // A failed write is reported before a failed release, since it decides whether anything was
  // saved.
  if (!s.ok()) return s;
  if (!r.ok())
    return Status::IOError("ENTRY " + std::to_string(record) + " WAS SAVED, BUT " +
                           "ITS DATE OF CHANGE WAS NOT: " + r.message());
  return Rebuild("ENTRY " + std::to_string(record) + " WAS SAVED");
}

// Writes the full new content to the work file and then puts that in the old file's place. Until
// the replacement the old file is untouched, so a failure on the way loses nothing.
Status Store::RewriteAside(const std::string& file, const std::string& work, int record_length,
                           const std::string& bytes) {
  // A leftover from an earlier run must go first: writing from record 1 does not shorten a file,
  // so a longer leftover would keep its tail.
  Status s = rebuild::DeleteIfThere(platform_.files, work);
  if (s.ok()) s = rebuild::WriteRecords(platform_.files, work, record_length, 1, bytes);
  if (s.ok()) s = platform_.files.Replace(work, file);
  // The result is ignored so that the first failure is the one reported.
  if (!s.ok()) (void)rebuild::DeleteIfThere(platform_.files, work);
  return s;
}

Status Store::DeleteEntry(int record) {
  int end = 0;
  CHECKBOOK_RETURN_IF_ERROR(RegisterUnit(kCheckUnit, check_name_, check_file_, &end));
  Status s;
  std::string bytes;
  int count = 0;
  // Records 1 and 2 are refused with a message of their own; any other number out of range is
  // reported as no entry.
  if (record < 3 || record > end) {
    s = Status::InvalidArgument(record == 2 || record == 1
                                    ? "RECORDS 1 AND 2 CANNOT BE DELETED."
                                    : "THE REGISTER HAS NO ENTRY " + std::to_string(record) + ".");
  } else {
    s = rebuild::ReadRecords(platform_.files, check_file_, kCheckRecordLength, 1, end, &bytes,
                             &count);
  }
  // The bytes read become the new file, so a short read must stop here or the records not read
  // would be lost.
  if (s.ok() && count != end) s = Status::IOError(check_file_ + " changed while it was read");
  if (s.ok()) {
    // Records count from 1 and bytes from 0: record 5 starts after four record lengths. The later
    // records each move up by one number.
    bytes.erase(static_cast<size_t>(record - 1) * kCheckRecordLength, kCheckRecordLength);
    s = RewriteAside(check_file_, WorkName(check_file_, ".NEW"), kCheckRecordLength, bytes);
    if (!s.ok()) s = Status::IOError("NOTHING WAS DELETED: " + s.message());
  }
  if (!s.ok()) {
    (void)ReleaseUnit(kCheckUnit, -1);
    return s;
  }
  // The pointer follows the replacement. Moved first, it would hide the last entry if the rewrite
  // then failed.
  s = ReleaseUnit(kCheckUnit, end - 1);
  if (!s.ok()) {
    // The file is one record shorter; readers stop at its end, so the
    // pointer's one too many does no harm until it is set again.
    return Status::IOError(
        "ENTRY " + std::to_string(record) +
        " WAS DELETED, BUT THE END-OF-FILE POINTER WAS NOT MOVED: " + s.message());
  }
  return Rebuild("ENTRY " + std::to_string(record) + " WAS DELETED");
}

Status Store::AddLedger(const LedgerRecord& account, int* record) {
  int end = 0;
  CHECKBOOK_RETURN_IF_ERROR(RegisterUnit(kLedgerUnit, ledger_name_, ledger_file_, &end));
  std::string bytes;
  int count = 0;
  Status s = rebuild::ReadRecords(platform_.files, ledger_file_, kLedgerRecordLength, 1, end,
                                  &bytes, &count);
  // The loop stops at the first match, because its condition also asks for an OK status.
  for (int r = 1; s.ok() && r <= count; ++r) {
    if (LedgerRecord(std::string(rebuild::RecordAt(bytes, kLedgerRecordLength, r))).code() ==
        account.code()) {
      s = Status::InvalidArgument("THE CODE " + account.code() + " IS TAKEN: TWO ACCOUNTS " +
                                  "OF ONE CODE WOULD SHARE ONE CHAIN.");
    }
  }
  // Tested after the codes, so in a full file a taken code is still what gets reported.
  if (s.ok() && end >= kMaxLedgerAccounts) {
    s = Status::InvalidArgument("THE LEDGER FILE IS FULL (32,766 ACCOUNTS): DELETE UNUSED ONES.");
  }
  if (s.ok()) {
    // Written past the end and counted when the release below moves the pointer, as in AddEntries.
    s = rebuild::WriteRecords(platform_.files, ledger_file_, kLedgerRecordLength, end + 1,
                              account.bytes());
    if (!s.ok()) s = Status::IOError(NothingSaved(s));
  }
  if (!s.ok()) {
    (void)ReleaseUnit(kLedgerUnit, -1);
    return s;
  }
  s = ReleaseUnit(kLedgerUnit, end + 1);
  if (!s.ok()) {
    return Status::IOError("NOTHING WAS SAVED: THE END-OF-FILE POINTER COULD NOT BE SET: " +
                           s.message());
  }
  *record = end + 1;
  return Rebuild("LEDGER ACCOUNT " + account.code() + " WAS SAVED");
}

// Works as ChangeEntry does, but from record 1, since the ledger file has no header.
Status Store::ChangeLedger(int record, const LedgerRecord& account) {
  int end = 0;
  CHECKBOOK_RETURN_IF_ERROR(RegisterUnit(kLedgerUnit, ledger_name_, ledger_file_, &end));
  Status s;
  if (record < 1 || record > end) {
    s = Status::NotFound("NOTHING WAS SAVED: THE LEDGER FILE HAS NO RECORD " +
                         std::to_string(record) + ".");
  } else {
    s = rebuild::WriteRecords(platform_.files, ledger_file_, kLedgerRecordLength, record,
                              account.bytes());
    if (!s.ok()) s = Status::IOError(NothingSaved(s));
  }
  // Passing the old end keeps the pointer and marks the file as changed; after a failed write -1
  // leaves the unit as it was.
  Status r = ReleaseUnit(kLedgerUnit, s.ok() ? end : -1);
  if (!s.ok()) return s;
  if (!r.ok())
    return Status::IOError("LEDGER ACCOUNT " + account.code() + " WAS SAVED, BUT " +
                           "ITS DATE OF CHANGE WAS NOT: " + r.message());
  return Rebuild("LEDGER ACCOUNT " + account.code() + " WAS SAVED");
}

// Goes through the check file first, because an account may go only if no entry is posted to it.
// The check unit is released before the ledger unit is registered, so the two are not held
// together.
Status Store::DeleteLedger(int record) {
  int check_end = 0, end = 0;
  CHECKBOOK_RETURN_IF_ERROR(RegisterUnit(kCheckUnit, check_name_, check_file_, &check_end));
  std::string entries;
  int count = 0;
  Status s = rebuild::ReadRecords(platform_.files, check_file_, kCheckRecordLength, 2, check_end,
                                  &entries, &count);
  Status r = ReleaseUnit(kCheckUnit, -1);
  // A failure of the release counts if the read went well; otherwise the read's own error is kept.
  if (s.ok()) s = r;
  if (!s.ok()) return s;
  CHECKBOOK_RETURN_IF_ERROR(RegisterUnit(kLedgerUnit, ledger_name_, ledger_file_, &end));
  std::string bytes;
  int ledgers = 0;
  if (record < 1 || record > end) {
    s = Status::NotFound("THE LEDGER FILE HAS NO RECORD " + std::to_string(record) + ".");
  } else {
    s = rebuild::ReadRecords(platform_.files, ledger_file_, kLedgerRecordLength, 1, end, &bytes,
                             &ledgers);
  }
  if (s.ok() && ledgers != end) s = Status::IOError(ledger_file_ + " changed while it was read");
  std::string code;
  if (s.ok()) {
    code = LedgerRecord(std::string(rebuild::RecordAt(bytes, kLedgerRecordLength, record))).code();
    int posted = 0;
    // The read began at record 2, so i = 1 is the first entry and the header is not compared.
    for (int i = 1; i <= count; ++i) {
      if (CheckEntry(std::string(rebuild::RecordAt(entries, kCheckRecordLength, i)))
              .ledger_account() == code) {
        ++posted;
      }
    }
    if (posted > 0) {
      s = Status::InvalidArgument("LEDGER ACCOUNT " + code + " HAS " + std::to_string(posted) +
                                  (posted == 1 ? " ENTRY" : " ENTRIES") +
                                  ": ONLY AN ACCOUNT WITHOUT ENTRIES CAN GO.");
    }
  }
  if (s.ok()) {
    // From here it goes as in DeleteEntry: the account is cut out, the file replaced and the
    // pointer lowered by one. Accounts after it move up one record, and the rebuild follows.
    bytes.erase(static_cast<size_t>(record - 1) * kLedgerRecordLength, kLedgerRecordLength);
    s = RewriteAside(ledger_file_, WorkName(ledger_file_, ".NEW"), kLedgerRecordLength, bytes);
    if (!s.ok()) s = Status::IOError("NOTHING WAS DELETED: " + s.message());
  }
  if (!s.ok()) {
    (void)ReleaseUnit(kLedgerUnit, -1);
    return s;
  }
  s = ReleaseUnit(kLedgerUnit, end - 1);
  if (!s.ok()) {
    return Status::IOError(
        "LEDGER ACCOUNT " + code +
        " WAS DELETED, BUT THE END-OF-FILE POINTER WAS NOT MOVED: " + s.message());
  }
  return Rebuild("LEDGER ACCOUNT " + code + " WAS DELETED");
}

namespace {

// The group file's records 1 to its own pointer (held to the file).
Status ReadGroups(Files& files, const std::string& name, std::string* bytes, int* end) {
  int count = 0;
  CHECKBOOK_RETURN_IF_ERROR(
      rebuild::ReadRecords(files, name, kGroupRecordLength, 1, kMaxRecords, bytes, &count));
  if (count == 0) return Status::NotFound("THE LEDGER GROUP FILE " + name + " HAS NO RECORD 1.");
  *end = std::max(1, std::min(GroupHeader(bytes->substr(0, kGroupRecordLength)).pointer(), count));
  // Cuts off records beyond the pointer, so they are neither compared with new codes nor carried
  // into a rewritten file. The end is at least 1, which keeps the header even if its pointer is
  // zero.
  bytes->resize(static_cast<size_t>(*end) * kGroupRecordLength);
  return Status::Ok();
}

}  // namespace

Status Store::AddGroup(const GroupRecord& group, int* record) {
  std::string bytes;
  int end = 0;
  Status s = ReadGroups(platform_.files, group_file_, &bytes, &end);
  // A missing record 1 gets the words that nothing was saved; other errors pass as they are.
  if (!s.ok()) return Status(s.IsNotFound() ? Status::NotFound(NothingSaved(s)) : s);
  if (end >= kMaxRecords) {
    return Status::InvalidArgument("THE LEDGER GROUP FILE IS FULL (32,767 RECORDS).");
  }
  for (int r = 2; r <= end; ++r) {
    if (GroupRecord(std::string(rebuild::RecordAt(bytes, kGroupRecordLength, r))).code() ==
        group.code()) {
      return Status::InvalidArgument("THE GROUP CODE " + group.code() + " IS TAKEN.");
    }
  }
  // The group goes in first, past the pointer. If the header cannot be written afterwards, the new
  // record does not count and the next addition overwrites it.
  s = rebuild::WriteRecords(platform_.files, group_file_, kGroupRecordLength, end + 1,
                            group.bytes());
  if (!s.ok()) return Status::IOError(NothingSaved(s));
  // Only now does the group count: the header's pointer moves last.
  GroupHeader header(bytes.substr(0, kGroupRecordLength));
  header.set_pointer(end + 1);
  s = rebuild::WriteRecords(platform_.files, group_file_, kGroupRecordLength, 1, header.bytes());
  if (!s.ok()) return Status::IOError(NothingSaved(s));
  *record = end + 1;
  return Status::Ok();
}

Status Store::ChangeGroup(int record, const GroupRecord& group) {
  std::string bytes;
  int end = 0;
  CHECKBOOK_RETURN_IF_ERROR(ReadGroups(platform_.files, group_file_, &bytes, &end));
  if (record < 2 || record > end) {
    return Status::NotFound("THE LEDGER GROUP FILE HAS NO GROUP " + std::to_string(record) + ".");
  }
  for (int r = 2; r <= end; ++r) {
    // The record itself is passed over, so a group can be changed while it keeps its code.
    if (r != record &&
        GroupRecord(std::string(rebuild::RecordAt(bytes, kGroupRecordLength, r))).code() ==
            group.code()) {
      return Status::InvalidArgument("THE GROUP CODE " + group.code() + " IS TAKEN.");
    }
  }
  Status s = rebuild::WriteRecords(platform_.files, group_file_, kGroupRecordLength, record,
                                   group.bytes());
  return s.ok() ? s : Status::IOError(NothingSaved(s));
}

Status Store::DeleteGroup(int record) {
  std::string bytes;
  int end = 0;
  CHECKBOOK_RETURN_IF_ERROR(ReadGroups(platform_.files, group_file_, &bytes, &end));
  if (record < 2 || record > end) {
    return Status::NotFound("THE LEDGER GROUP FILE HAS NO GROUP " + std::to_string(record) + ".");
  }
  bytes.erase(static_cast<size_t>(record - 1) * kGroupRecordLength, kGroupRecordLength);
  // The header with its lowered pointer is part of the same bytes, so one replacement changes
  // both. Deleting record 3 of 6 makes records 4 to 6 into 3 to 5 and sets the pointer to 5.
  GroupHeader header(bytes.substr(0, kGroupRecordLength));
  header.set_pointer(end - 1);
  bytes.replace(0, kGroupRecordLength, header.bytes());
  // The extension differs from the .NEW used for the ledger file, which lies on the same drive.
  Status s = RewriteAside(group_file_, WorkName(group_file_, ".GNW"), kGroupRecordLength, bytes);
  return s.ok() ? s : Status::IOError("NOTHING WAS DELETED: " + s.message());
}

// Runs after the change is already in the file, so an error from here does not undo it; `saved`
// opens the message to say so. The steps stop at the first failure, and what was not reached stays
// stale until a complete rebuild.
Status Store::Rebuild(const std::string& saved) {
  rebuild::Session& session = quiet_->session;
  Status s = rebuild::BuildLedgerIndex(session);
  if (s.ok()) s = rebuild::BuildCheckIndices(session);
  if (s.ok()) s = rebuild::SetLedgerPointers(session);
  if (s.ok()) s = rebuild::CalculateBalances(session);
  // Noted whatever the status is: once the session has ended, the store counts as failed for good.
  if (session.ended()) fatal_ = true;
  if (s.ok()) return s;
  return Status::IOError(saved + ", BUT THE REBUILD STOPPED: " + s.message() +
                         " RUN REBUILD'S 5. COMPLETE REBUILD.");
}

}  // namespace checkbook::check_register
