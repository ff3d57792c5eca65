/*
 * Wraps a rebuild operation between adding the account to the mark and taking it out, and settles
 * which failure is returned when both the operation and the removal fail.
 */
#include "book/rebuild/marked_rebuild.h"

#include <string>

#include "foundation/rebuild_mark.h"

namespace checkbook::rebuild {

Outcome RunUnderRebuildMark(Session& session, MarkedRun run, Outcome (*operation)(Session&)) {
  const std::string& account = session.book().account();
  bool already = false;
  Status placed = AddToRebuildMark(session.files(), account, &already);
  if (!placed.ok()) {
    session.Clear();
    session.ReportFailure(placed,
                          {"Nothing was changed: REBUILD writes only with its mark in place."});
    return placed;
  }
  Outcome o = operation(session);
  // Leaves a mark that was found in place after a part run, even a successful one, and after a
  // failed complete run. A mark placed by this call comes off whatever `o` says.
  if (already && !(run == MarkedRun::kComplete && o.ok())) return o;
  Status taken = TakeFromRebuildMark(session.files(), account);
  if (taken.ok()) return o;
  Status s = Status::IOError(std::string("The rebuild mark ") + kRebuildMarkFile +
                             " could not be removed: " + taken.message());
  if (!o.ok()) {
    session.ReportMore(s.message());
    return o;
  }
  session.ReportFailure(s, {});
  return s;
}

}  // namespace checkbook::rebuild
