#include "book/complete_rebuild.h"

#include "book/balances.h"
#include "book/index_builder.h"
#include "book/ledger_chains.h"
#include "book/marked_rebuild.h"

namespace checkbook::rebuild {

namespace {

Outcome RunSteps(Session& session) {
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
