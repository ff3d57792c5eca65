#include "book/rebuild/complete_rebuild.h"

#include "book/rebuild/balances.h"
#include "book/rebuild/flush_at_end.h"
#include "book/rebuild/index_builder.h"
#include "book/rebuild/ledger_chains.h"
#include "book/rebuild/marked_rebuild.h"

namespace checkbook::rebuild {

namespace {

Outcome Steps(Session& session) {
  for (Outcome (*step)(Session&) :
       {BuildLedgerIndex, BuildCheckIndices, SetLedgerPointers, CalculateBalances}) {
    Outcome o = step(session);
    if (o.ok()) continue;
    if (o.goes_on()) {
      session.ReportMore("The complete rebuild stopped there; its later steps were not run.");
    }
    return o;
  }
  return Status::Ok();
}

// The steps, one after another under the rebuild mark: nothing else writes
// the check file between them, and their files need only all be on the disk
// before the mark goes, so each step hands its entries to the next and none
// waits for the disk.
Outcome RunSteps(Session& session) {
  FlushAtEndFiles files(session.files());
  Files& before = session.UseFiles(files);
  session.HandOnEntries(true);
  Outcome o = Steps(session);
  session.HandOnEntries(false);
  session.UseFiles(before);
  Status flushed = files.FlushAll();
  if (flushed.ok()) return o;
  if (!o.ok()) {
    session.ReportMore(flushed.message());
    return o;
  }
  session.ReportFailure(flushed, {"The rebuilt files may not all have reached the disk.",
                                  "Choose 5 again once the fault is mended."});
  return session.Ends(flushed);
}

}  // namespace

Outcome CompleteRebuild(Session& session) {
  // Every step but the first works from the check file; without it the
  // first would rebuild the ledger index and the run then stop half done.
  if (Status s = RequireCheckFile(session); !s.ok()) {
    session.Clear();
    session.ReportFailure(s, {"Nothing was changed."});
    return session.Ends(s);
  }
  return RunUnderRebuildMark(session, MarkedRun::kComplete, RunSteps);
}

}  // namespace checkbook::rebuild
