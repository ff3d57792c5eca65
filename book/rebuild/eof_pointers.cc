#include "book/rebuild/eof_pointers.h"

#include <string>

#include "foundation/check_file.h"
#include "foundation/ledger_file.h"
#include "foundation/progress_line.h"
#include "foundation/record_io.h"

namespace checkbook::rebuild {

namespace {

// Registers the file as unit 2, counts its records on the progress line and
// sets the unit's pointer to the count, modified; the caller releases it. A
// file of more records than a pointer can name is refused, the unit as it was.
Status Measure(Session& session, const std::string& catalogue_name, const FileSpec& file,
               const char* title) {
  CHECKBOOK_RETURN_IF_ERROR(session.Register(kOneFileUnit, catalogue_name));
  session.out().Line(title).Text(std::string(14, ' '));
  int64_t records = 0;
  Status s = CountRecords(session.files(), file, IfMissing::kEmpty, &records);
  if (s.ok() && records > kRecordLimit) {
    s = Status::InvalidArgument(file.name + " holds " + std::to_string(records) +
                                " records; an end-of-file pointer names at most " +
                                std::to_string(kRecordLimit) + ".");
  }
  if (!s.ok()) {
    (void)session.Release(kOneFileUnit);  // unchanged: writes nothing; the failure to say is `s`
    return s;
  }
  const int count = static_cast<int>(records);
  ProgressLine progress(session.out(), session.backspace(), 4, session.clock());
  for (int r = 1; !session.quiet() && r <= count; ++r) progress.Show("####", r);
  Unit& unit = session.catalogue().unit(kOneFileUnit);
  unit.eof_pointer = count;
  unit.modified = true;
  return Status::Ok();
}

// Measures the file and stores its pointer; `*touched` tells whether HELP.DAT
// may hold the new pointer after a failure.
Status Reset(Session& session, const std::string& catalogue_name, const FileSpec& file,
             const char* title, bool* touched) {
  *touched = false;
  CHECKBOOK_RETURN_IF_ERROR(Measure(session, catalogue_name, file, title));
  return session.Release(kOneFileUnit, touched);
}

std::string PointerOf(const FileSpec& file) { return "The end-of-file pointer of " + file.name; }

Status ResetBoth(Session& session) {
  const AccountBook& book = session.book();
  const FileSpec check = book.check_file(), ledger = book.ledger_file();
  session.Clear();
  session.out().Line("RESETTING END-OF-FILE POINTERS");
  bool touched = false;
  Status s = Reset(session, book.check_catalogue_name(), check, "CHECKS", &touched);
  if (!s.ok()) {
    if (session.stopped()) return s;
    if (!touched) {
      session.ReportFailure(s, {"No end-of-file pointer was changed."});
    } else {
      session.ReportFailure(
          s, {PointerOf(check) + " may have been written.", PointerOf(ledger) + " was not changed.",
              "Choose 6 again once the fault is mended."});
    }
    return s;
  }
  session.out().EndLine();
  s = Reset(session, book.ledger_catalogue_name(), ledger, "LEDGER", &touched);
  if (!s.ok()) {
    if (session.stopped()) return s;
    session.ReportFailure(
        s, {PointerOf(check) + " is reset.",
            PointerOf(ledger) + (touched ? " may have been written." : " was not changed."),
            "Choose 6 again once the fault is mended."});
    return s;
  }
  // Said once the catalogue holds it, so that a failed write is never
  // announced as done.
  session.out().Text("END OF FILES RESET");
  return Status::Ok();
}

}  // namespace

Outcome ResetEofPointers(Session& session) { return session.Ends(ResetBoth(session)); }

}  // namespace checkbook::rebuild
