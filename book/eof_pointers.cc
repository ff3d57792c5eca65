#include "book/eof_pointers.h"

#include <string>

#include "foundation/check_file.h"
#include "foundation/ledger_file.h"
#include "foundation/progress_line.h"
#include "foundation/record_io.h"

namespace checkbook::rebuild {

namespace {

// Registers the file as unit 2, counts its records on the progress line and
// sets the unit's pointer to the count, modified; the caller releases it.
Status Measure(Session& session, const std::string& catalogue_name, const FileSpec& file,
               const char* title) {
  CHECKBOOK_RETURN_IF_ERROR(session.Register(kUnit2, catalogue_name));
  session.out().Line(title).Text(std::string(14, ' '));
  int64_t records = 0;
  Status s = CountRecords(session.files(), file, IfMissing::kEmpty, &records);
  if (!s.ok()) {
    (void)session.Release(kUnit2);  // unchanged: writes nothing; the failure to say is `s`
    return s;
  }
  const int count = ScanEnd(kRecordLimit, records);
  ProgressLine progress(session.out(), session.backspace(), 4, session.clock());
  for (int r = 1; !session.quiet() && r <= count; ++r) progress.Show("####", r);
  Unit& unit = session.catalogue().unit(kUnit2);
  unit.eof_pointer = count;
  unit.modified = true;
  return Status::Ok();
}

Status Reset(Session& session) {
  const AccountBook& book = session.book();
  session.Clear();
  session.out().Line("RESETTING END-OF-FILE POINTERS");
  Status s = Measure(session, book.check_catalogue_name(), book.check_file(), "CHECKS");
  if (s.ok()) s = session.Release(kUnit2);
  if (!s.ok()) {
    if (!session.stopped()) session.ReportFailure(s, {"No end-of-file pointer was changed."});
    return s;
  }
  session.out().EndLine();
  s = Measure(session, book.ledger_catalogue_name(), book.ledger_file(), "LEDGER");
  if (s.ok()) s = session.Release(kUnit2);
  if (!s.ok()) {
    if (!session.stopped()) {
      session.ReportFailure(
          s, {"The end-of-file pointer of " + book.check_file().name + " is reset.",
              "The end-of-file pointer of " + book.ledger_file().name + " was not changed."});
    }
    return s;
  }
  // Said once the catalogue holds it, so that a failed write is never
  // announced as done.
  session.out().Text("END OF FILES RESET");
  return Status::Ok();
}

}  // namespace

Outcome ResetEofPointers(Session& session) { return session.Ends(Reset(session)); }

}  // namespace checkbook::rebuild
