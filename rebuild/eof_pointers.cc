#include "rebuild/eof_pointers.h"

#include <string>

#include "foundation/check_file.h"
#include "foundation/ledger_file.h"
#include "foundation/progress_line.h"

namespace checkbook::rebuild {

namespace {

constexpr int kMaxRecord = 32767;

// Registers the file as unit 2, counts its records on the progress line and
// sets the unit's pointer to the count, modified; the caller releases it.
Status Measure(Session& session, const std::string& catalogue_name, const std::string& file,
               int record_length, const char* title) {
  CHECKBOOK_RETURN_IF_ERROR(session.Register(kUnit2, catalogue_name));
  session.out().Line(title).Text(std::string(14, ' '));
  int64_t records = 0;
  Status s = CountFileRecords(session.files(), file, record_length, &records);
  if (!s.ok()) {
    (void)session.Release(kUnit2);
    return s;
  }
  const int count = ScanEnd(kMaxRecord, records);
  ProgressLine progress(session.out(), session.settings().backspace, 4, session.platform().clock);
  for (int r = 1; r <= count; ++r) progress.Show("####", r);
  Unit& unit = session.catalogue().unit(kUnit2);
  unit.eof_pointer = count;
  unit.modified = true;
  return Status::Ok();
}

}  // namespace

Status ResetEofPointers(Session& session) {
  session.screen().Clear();
  session.out().Line("RESETTING END-OF-FILE POINTERS");
  Status s =
      Measure(session, session.CheckName(), session.CheckFile(), kCheckRecordLength, "CHECKS");
  if (s.ok()) s = session.Release(kUnit2);
  if (!s.ok()) {
    if (!session.ended()) session.ReportFailure(s, {"No end-of-file pointer was changed."});
    return s;
  }
  session.out().EndLine();
  s = Measure(session, session.LedgerName(), session.LedgerFile(), kLedgerRecordLength, "LEDGER");
  if (s.ok()) s = session.Release(kUnit2);
  if (!s.ok()) {
    if (!session.ended()) {
      session.ReportFailure(
          s, {"The end-of-file pointer of " + session.CheckFile() + " is reset.",
              "The end-of-file pointer of " + session.LedgerFile() + " was not changed."});
    }
    return s;
  }
  // Said once the catalogue holds it, so that a failed write is never
  // announced as done.
  session.out().Text("END OF FILES RESET");
  return Status::Ok();
}

}  // namespace checkbook::rebuild
