#include "book/rebuild_session.h"

namespace checkbook::rebuild {

Session::Session(Files& files, Catalogue& catalogue, const AccountBook& book,
                 std::string current_date, Screen* screen)
    : files_(files),
      catalogue_(catalogue),
      book_(book),
      current_date_(std::move(current_date)),
      screen_(screen) {}

void Session::Clear() {
  if (screen_) screen_->Clear();
}

Status Session::Register(int unit, std::string_view name) {
  Registration r = catalogue_.Register(unit, name);
  if (r.ok()) return Status::Ok();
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
