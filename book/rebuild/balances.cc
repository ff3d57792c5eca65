/*
 * Recomputes the two balances in the header record from the entries, shows them and writes record
 * 1 back. Balance drives it in a fixed order: register the catalogue unit, read header and
 * entries, sum, test the range, show, write, release. The check file is opened for writing only
 * after both sums are known to fit, so failures up to there can say that nothing was changed. Each
 * way out after registration releases the unit.
 */
#include "book/rebuild/balances.h"

#include "foundation/check_file.h"
#include "foundation/progress_line.h"
#include "foundation/record_io.h"

namespace checkbook::rebuild {

bool AddEntry(CheckEntryView entry, Balances* b) {
  if (entry.IsGhost()) return false;
  const Amount a = entry.IsDebit() ? -entry.amount() : entry.amount();
  if (!b->account.Add(a).ok()) b->fits = false;
  // A reconciled entry goes into both sums: a reconciled W of 10.00 gives -10 and -10, an
  // unreconciled one -10 and 0. `fits` is only ever cleared here, so one overflow marks the whole
  // run.
  if (entry.IsReconciled() && !b->reconcile.Add(a).ok()) b->fits = false;
  return true;
}

namespace {

constexpr char kNothingChanged[] = "Nothing was changed.";

// Record 1 and the entries 2 to the end-of-file pointer.
Status ReadCheckFile(Session& session, std::string* header, std::string* entries) {
  const FileSpec file = session.book().check_file();
  CHECKBOOK_RETURN_IF_ERROR(ReadCheckFile(session, 1, 1, header));
  // An existing but empty file gives an empty string here; a missing file has already failed in
  // the read above.
  if (header->empty()) {
    return Status::NotFound(file.name + " has no header record (record 1); ALLOCATE makes one.");
  }
  return ReadCheckFile(session, 2, session.catalogue().unit(kOneFileUnit).eof_pointer, entries);
}

Balances Sum(Session& session, const std::string& entries) {
  Balances b;
  session.out().EndLine().Tab(10);
  ProgressLine progress(session.out(), session.backspace(), 4, session.clock());
  const int count = static_cast<int>(entries.size() / kCheckRecordLength);
  for (int i = 1; i <= count; ++i) {
    if (AddEntry(CheckEntryView(RecordAt(entries, kCheckRecordLength, i)), &b) &&
        !session.quiet()) {
      // `entries` begins at record 2, so the i-th entry is record i + 1: the first is shown as 2.
      progress.Show("####", i + 1);
    }
  }
  return b;
}

Status Fail(Session& session, const Status& s, const std::string& what) {
  (void)session.Release(kOneFileUnit);  // unchanged: writes nothing; the failure to say is `s`
  session.ReportFailure(s, {what});
  return s;
}

Status Balance(Session& session) {
  session.Clear();
  CHECKBOOK_RETURN_IF_ERROR(session.Register(kOneFileUnit, session.book().check_catalogue_name()));
  std::string header_bytes, entries;
  Status s = ReadCheckFile(session, &header_bytes, &entries);
  if (!s.ok()) return Fail(session, s, kNothingChanged);
  const Balances b = Sum(session, entries);
  if (!b.fits) {
    return Fail(session, Status::InvalidArgument("A balance is too large for the check file."),
                kNothingChanged);
  }
  CheckHeader header(header_bytes);
  header.set_balance(b.account);
  header.set_reconcile_balance(b.reconcile);
  LineOutput& out = session.out();
  out.EndLine();
  out.Tab(10).Text("ACCOUNT BALANCE: ").Pattern("$$####.##", {b.account}).EndLine();
  out.Tab(10).Text("RECONCILE BALANCE: ").Pattern("$$####.##", {b.reconcile}).EndLine();
  header.set_balance_date(session.current_date());
  header.set_reconcile_date(session.current_date());
  const FileSpec file = session.book().check_file();
  bool opened = false;
  s = WriteRecords(session.files(), file, 1, header.bytes(), nullptr, &opened);
  // With `opened` false the file was not touched, so the message can say so plainly; once it was
  // open, what it holds is in doubt.
  if (!s.ok() && !opened) {
    return Fail(session, s, "The balances shown were not stored in " + file.name + ".");
  }
  if (!s.ok()) {
    // A failed write or flush may still have put the record, whole or in
    // part, into the file.
    (void)session.Release(kOneFileUnit);
    session.ReportFailure(s, {"The balances shown may have been written to " + file.name + ".",
                              "Choose 3 again once the fault is mended."});
    return s;
  }
  return session.Release(kOneFileUnit);
}

}  // namespace

Outcome CalculateBalances(Session& session) { return session.Ends(Balance(session)); }

}  // namespace checkbook::rebuild
