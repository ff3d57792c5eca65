/*
 * Holds what one rebuild run works on, reports its failures and decides how it ends. Register,
 * ReportFailure and ReportMore write through out(), and the failure lines are also kept in
 * failure_. Register and Ends are tied by stopped_: the first sets it on failure, the second turns
 * it into a stop.
 */
#include "book/rebuild_session.h"

namespace checkbook::rebuild {

namespace {

// Time that stands still: every counter value after the first waits, so the
// last one lands at the counter's end.
class StillClock : public Clock {
 public:
  std::string Today() override { return "000000"; }
  int64_t MonotonicMs() override { return 0; }
};

Clock* Still() {
  static StillClock clock;
  return &clock;
}

}  // namespace

Session::Session(Files& files, Catalogue& catalogue, const AccountBook& book,
                 std::string current_date, Screen* screen, Clock* clock)
    : files_(files),
      catalogue_(catalogue),
      book_(book),
      current_date_(std::move(current_date)),
      screen_(screen),
      clock_(clock ? clock : Still()) {}

void Session::Clear() {
  if (screen_) screen_->Clear();
}

Status Session::Register(int unit, std::string_view name) {
  Registration r = catalogue_.Register(unit, name);
  if (r.ok()) return Status::Ok();
  // Set for a refusal and for a failed catalogue alike, and not reset afterwards.
  stopped_ = true;
  if (r.refused()) {
    ShowRegistration(out(), r);
  } else {
    out().Line(r.status().message());
  }
  return r.status();
}

Status Session::Release(int unit) { return catalogue_.Release(unit); }

void Session::ReportFailure(const Status& s, const std::vector<std::string>& what) {
  // Replaces the lines of an earlier failure, so ReportMore must come after this call to extend
  // the right one.
  failure_ = {s.message()};
  failure_.insert(failure_.end(), what.begin(), what.end());
  if (out().column() != 1) out().EndLine();
  for (const std::string& line : failure_) out().Line(line);
}

void Session::ReportMore(const std::string& line) {
  failure_.push_back(line);
  out().Line(line);
}

Outcome Session::Ends(Status s) const {
  if (stopped_ && !s.ok()) return Outcome(Flow::kStop, std::move(s));
  return Outcome(std::move(s));
}

}  // namespace checkbook::rebuild
