/*
 * Builds a text that describes the state of a book's check, ledger and index files, keeps it in a
 * side file, and later compares it with a newly built one. Writing and checking both go through
 * CurrentUpdateStamp, so the two texts can be compared byte for byte. A caller with the end
 * pointers at hand writes the stamp directly; after a rebuild they are first worked out from the
 * catalogue and the files.
 */
#include "book/update_stamp.h"

#include <memory>
#include <vector>

#include "foundation/index_file.h"
#include "foundation/record_io.h"

namespace checkbook {

namespace {

std::vector<std::string> StampedFiles(const AccountBook& book) {
  std::vector<std::string> names = {book.check_file().name, book.ledger_file().name};
  for (IndexKind kind : kIndexKinds) names.push_back(book.index_file(kind).name);
  return names;
}

}  // namespace

Status CurrentUpdateStamp(Files& files, const AccountBook& book, int check_end, int ledger_end,
                          std::string* stamp) {
  // With ends 12 and 5 the second line reads "12 5", so a moved pointer alone makes the stamp
  // differ.
  std::string text = "CHECKBOOK UPDATE STAMP 1\n" + std::to_string(check_end) + " " +
                     std::to_string(ledger_end) + "\n";
  for (const std::string& name : StampedFiles(book)) {
    bool exists = false;
    std::string one;
    CHECKBOOK_RETURN_IF_ERROR(files.Exists(name, &exists));
    if (exists) CHECKBOOK_RETURN_IF_ERROR(files.Stamp(name, &one));
    // A file whose writes cannot be told apart never matches.
    if (exists && one.empty()) {
      stamp->clear();
      return Status::Ok();
    }
    // A missing file is recorded as "-", so its later appearance also breaks the match.
    text += name + " " + (exists ? one : "-") + "\n";
  }
  *stamp = std::move(text);
  return Status::Ok();
}

// An empty current stamp is never fresh, even against an empty kept one, which WriteUpdateStamp
// leaves when a file has no stamp.
Status UpdatedLast(Files& files, const AccountBook& book, int check_end, int ledger_end,
                   bool* fresh, bool* stamped) {
  *fresh = false;
  std::string now, kept;
  CHECKBOOK_RETURN_IF_ERROR(CurrentUpdateStamp(files, book, check_end, ledger_end, &now));
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(
      ReadWholeFile(files, book.side_file(SideFile::kUpdateStamp).name, &exists, &kept));
  *fresh = !now.empty() && exists && kept == now;
  if (stamped) *stamped = exists;
  return Status::Ok();
}

Status WriteUpdateStamp(BookFiles& files, const AccountBook& book, int check_end, int ledger_end) {
  std::string stamp;
  CHECKBOOK_RETURN_IF_ERROR(CurrentUpdateStamp(files, book, check_end, ledger_end, &stamp));
  std::unique_ptr<RecordFile> file;
  CHECKBOOK_RETURN_IF_ERROR(files.unjournaled().Open(book.side_file(SideFile::kUpdateStamp).name, 1,
                                                     Files::OpenMode::kCreate, &file));
  // Unflushed: a stamp lost in a crash only costs the next change a rebuild.
  Status s = file->WriteRange(1, stamp);
  // Bytes left over from a longer stamp would defeat the exact comparison: ends "99 20" take one
  // byte less than "100 20".
  if (s.ok()) s = file->Truncate(static_cast<int64_t>(stamp.size()));
  return CloseAfter(*file, s);
}

namespace {

// The unit's end-of-file pointer held to what its file holds.
Status EndOf(Files& files, Catalogue& catalogue, int unit, const std::string& name,
             const FileSpec& file, int* end) {
  Registration r = catalogue.Register(unit, name);
  if (!r.ok()) return r.status();
  int64_t physical = 0;
  Status s = CountRecords(files, file, IfMissing::kEmpty, &physical);
  *end = ScanEnd(catalogue.unit(unit).eof_pointer, physical);
  // The unit is released even when counting failed, and the counting error is then the one
  // returned.
  Status released = catalogue.Release(unit);
  return s.ok() ? released : s;
}

}  // namespace

Status StampAfterRebuild(BookFiles& files, Catalogue& catalogue, const AccountBook& book) {
  int check_end = 0, ledger_end = 0;
  CHECKBOOK_RETURN_IF_ERROR(EndOf(files, catalogue, kCheckUnit, book.check_catalogue_name(),
                                  book.check_file(), &check_end));
  CHECKBOOK_RETURN_IF_ERROR(EndOf(files, catalogue, kLedgerUnit, book.ledger_catalogue_name(),
                                  book.ledger_file(), &ledger_end));
  return WriteUpdateStamp(files, book, check_end, ledger_end);
}

}  // namespace checkbook
