#include "book/change_stamp.h"

#include "foundation/catalogue.h"
#include "foundation/record_io.h"

namespace checkbook {

namespace {

// The unit's pointer as the catalogue holds it; a catalogue of its own, so
// that no unit of the caller's is touched, and released unmodified, so that
// HELP.DAT is not written.
Status PointerOf(Catalogue& catalogue, int unit, const std::string& name, int* pointer) {
  Registration r = catalogue.Register(unit, name);
  if (!r.ok()) return r.status();
  if (!r.lines().empty()) return Status::NotFound(r.lines().front());
  *pointer = catalogue.unit(unit).eof_pointer;
  return catalogue.Release(unit);
}

Status FirstRecord(Files& files, const FileSpec& file, std::string* record) {
  return ReadRecords(files, file, 1, 1, IfMissing::kEmpty, record);
}

}  // namespace

Status TakeChangeStamp(Files& files, const AccountBook& book, const std::string& current_date,
                       ChangeStamp* stamp) {
  ChangeStamp now;
  CHECKBOOK_RETURN_IF_ERROR(
      CountRecords(files, book.check_file(), IfMissing::kEmpty, &now.check_records));
  CHECKBOOK_RETURN_IF_ERROR(
      CountRecords(files, book.ledger_file(), IfMissing::kEmpty, &now.ledger_records));
  CHECKBOOK_RETURN_IF_ERROR(
      CountRecords(files, book.group_file(), IfMissing::kEmpty, &now.group_records));
  CHECKBOOK_RETURN_IF_ERROR(FirstRecord(files, book.check_file(), &now.check_header));
  CHECKBOOK_RETURN_IF_ERROR(FirstRecord(files, book.group_file(), &now.group_header));
  Catalogue catalogue(files, current_date);
  CHECKBOOK_RETURN_IF_ERROR(
      PointerOf(catalogue, kCheckUnit, book.check_catalogue_name(), &now.check_pointer));
  CHECKBOOK_RETURN_IF_ERROR(
      PointerOf(catalogue, kLedgerUnit, book.ledger_catalogue_name(), &now.ledger_pointer));
  *stamp = std::move(now);
  return Status::Ok();
}

}  // namespace checkbook
