/*
 * Carries the state that consecutive rebuild steps share and turns their results into screen lines
 * and an outcome. A failed Register sets a flag that nothing here clears, and Ends reads it later
 * to choose between stopping and going on. Check-file bytes can pass between steps in memory:
 * HandOn keeps them, and ReadCheckFile asks for them before it goes to the file.
 */
#include "book/rebuild/session.h"

#include "foundation/record_io.h"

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
    : files_(&files),
      catalogue_(catalogue),
      book_(book),
      current_date_(std::move(current_date)),
      screen_(screen),
      clock_(clock ? clock : Still()) {}

// Redirects files() alone; the catalogue keeps the files it was built with. Pass the returned
// reference back in to undo the switch.
Files& Session::UseFiles(Files& files) {
  Files& before = *files_;
  files_ = &files;
  return before;
}

void Session::HandOnEntries(bool on) {
  hand_on_ = on;
  // Switching on also starts empty, so bytes from an earlier run of operations cannot be served.
  handed_on_.reset();
}

void Session::HandOn(int first, int last, std::string bytes) {
  if (hand_on_) handed_on_ = HandedOn{first, last, std::move(bytes)};
}

bool Session::TakeHandedOn(int first, int last, std::string* bytes) {
  // The range must match exactly: records 2 to 10 kept do not serve a request for 2 to 5, and they
  // stay kept.
  if (!handed_on_ || handed_on_->first != first || handed_on_->last != last) return false;
  *bytes = std::move(handed_on_->bytes);
  handed_on_.reset();
  return true;
}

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

Status Session::Release(int unit, bool* wrote) { return catalogue_.Release(unit, wrote); }

void Session::ReportFailure(const Status& s, const std::vector<std::string>& what) {
  failure_ = {s.message()};
  failure_.insert(failure_.end(), what.begin(), what.end());
  // A progress line may be half drawn; ending it first keeps the message off its tail.
  if (out().column() != 1) out().EndLine();
  for (const std::string& line : failure_) out().Line(line);
}

void Session::ReportMore(const std::string& line) {
  failure_.push_back(line);
  out().Line(line);
}

Outcome Session::Ends(Status s) const {
  // Both are needed: after a failed registration, an Ok status still goes on.
  if (stopped_ && !s.ok()) return Outcome(Flow::kStop, std::move(s));
  return Outcome(std::move(s));
}

Status RequireCheckFile(Session& session) {
  const std::string name = session.book().check_file().name;
  bool exists = false;
  CHECKBOOK_RETURN_IF_ERROR(session.files().Exists(name, &exists));
  if (!exists) return Status::NotFound("The check file " + name + " is missing.");
  return Status::Ok();
}

Status ReadCheckFile(Session& session, int first, int last, std::string* bytes) {
  bytes->clear();
  if (session.TakeHandedOn(first, last, bytes)) return Status::Ok();
  CHECKBOOK_RETURN_IF_ERROR(RequireCheckFile(session));
  return ReadRecords(session.files(), session.book().check_file(), first, last,
                     IfMissing::kNotFound, bytes);
}

}  // namespace checkbook::rebuild
