#include "split/year_end_split.h"

#include "foundation/progress_line.h"

namespace checkbook::split {

namespace {

constexpr int kCheckUnit = 1;
constexpr char kYearPrompt[] = "ENTER YEAR TO CLEAR TO OLD CHECKS (nn)";
constexpr char kReturnPrompt[] = "<ENTER> TO RETURN TO THE MENU PROGRAM. _";

constexpr const char* kClosingLines[] = {
    "THE ACCOUNT HAS BEEN SPLIT INTO OLD AND CURRENT ACCOUNTS.",
    "IF YOU NEED TO MOVE THE OLD ACCOUNT TO ANOTHER DISK, MAKE",
    "THAT COPY AND RUN 'REBUILD' FOR THAT DISK. YOU MUST ALSO RUN",
    "'REBUILD' ON THE CURRENT ACCOUNT TO BE ABLE TO USE IT.",
    "IF YOU DID A SECONDARY REBUILD REMEMBER TO APPEND OLDCHECK.TXT",
    "TO CHECKS.TXT BEFORE RUNNING REBUILD ON THE OLD CHECK FILE",
};

}  // namespace

YearEndSplit::YearEndSplit(Files& files, Screen& screen, Catalogue& catalogue,
                           const AccountBook& book, Clock& clock)
    : files_(files), screen_(screen), catalogue_(catalogue), book_(book), clock_(clock) {}

Outcome YearEndSplit::Run(SplitKind kind) {
  Registration reg = catalogue_.Register(kCheckUnit, book_.check_catalogue_name());
  if (reg.refused()) {
    ShowRegistration(screen_.out(), reg);
    return Outcome(Flow::kStop, reg.status());
  }
  if (!reg.ok()) return Fail(reg.status(), {reg.status().message(), NothingChanged()});
  std::string records;
  std::vector<std::string> refused;
  Status ready = Prepare(&records, &refused);
  if (!ready.ok()) {
    refused.push_back(NothingChanged());
    return Fail(ready, refused);
  }
  std::optional<std::string> year = AskYear();
  if (!year) return Flow::kInputEnded;

  screen_.Clear();
  screen_.out().Line("SPLITTING CHECKING ACCOUNT").EndLine().Text("WORKING ON CHECK # ==> ");
  SplitPlan plan;
  Status s;
  {
    ProgressLine progress = Progress();
    s = PlanSplit(
        records, kind, *year, [&](int r) { progress.Show("####", r); }, &plan);
  }
  if (!s.ok()) return Fail(s, {s.message(), NothingChanged()});
  return Rewrite(plan);
}

Status YearEndSplit::Prepare(std::string* records, std::vector<std::string>* lines) {
  int eof = catalogue_.unit(kCheckUnit).eof_pointer;
  int64_t physical = 0;
  Status s = ReadRegister(files_, book_.check_file(), eof, records, &physical);
  if (!s.ok()) {
    *lines = {s.message()};
    return s;
  }
  if (records->size() < 2 * static_cast<size_t>(kCheckRecordLength)) {
    const std::string what =
        "THE CHECK FILE " + book_.check_file().name + " HAS NO BALANCE-FORWARD ENTRY (RECORD 2):";
    *lines = {what, "ITS END-OF-FILE POINTER IS " + std::to_string(eof) + " AND IT HOLDS " +
                        RecordCount(physical) + "."};
    return Status::Corruption(what);
  }
  s = CheckOldChecksFree(files_, book_.old_checks_file());
  if (s.IsInvalidArgument()) {
    *lines = {s.message(), "MOVE IT TO ANOTHER DISK, OR PUT ANOTHER DISK IN DRIVE " +
                               book_.drive(DriveRecord::kOldChecks) + ":" + ", AND SPLIT AGAIN."};
  } else if (!s.ok()) {
    *lines = {s.message()};
  }
  return s;
}

std::optional<std::string> YearEndSplit::AskYear() {
  for (;;) {
    screen_.Clear();
    std::optional<std::string> year = screen_.LineEntry(kYearPrompt);
    if (!year) return std::nullopt;
    if (year->size() != 2) continue;
    std::optional<std::string> okay = screen_.LineEntry("IS THE YEAR OKAY");
    if (!okay) return std::nullopt;
    if (*okay == "Y") return year;
  }
}

ProgressLine YearEndSplit::Progress() {
  return ProgressLine(screen_.out(), screen_.setup().backspace, 4, clock_);
}

Outcome YearEndSplit::Rewrite(const SplitPlan& plan) {
  LineOutput& out = screen_.out();
  out.EndLine().Line("RESETTING CURRENT ACCOUNT");
  Status s =
      WriteWholeFile(files_, book_.old_checks_file(), plan.old_checks, nullptr, &old_touched_);
  if (!s.ok()) return RollBack(s);

  out.Line("KILLING CHECKBOOK");
  out.EndLine().Line("RECREATING CHECKBOOK").EndLine().Text("     ");
  // A work file left by an interrupted run must not lend the register its tail.
  const FileSpec work = book_.split_work_file();
  s = DeleteIfPresent(files_, work.name);
  if (s.ok()) {
    ProgressLine progress = Progress();
    s = WriteWholeFile(
        files_, work, plan.kept, [&](int r) { progress.Show("####", r); }, &work_touched_);
  }
  if (s.ok()) s = files_.Replace(work.name, book_.check_file().name);
  if (!s.ok()) return RollBack(s);
  work_touched_ = false;  // it is the register now

  Unit& unit = catalogue_.unit(kCheckUnit);
  int old_pointer = unit.eof_pointer;
  unit.eof_pointer = static_cast<int>(plan.kept.size() / kCheckRecordLength);
  unit.modified = true;
  s = catalogue_.Release(kCheckUnit);
  if (!s.ok()) {
    return Fail(s, {"THE ACCOUNT HAS BEEN SPLIT, BUT HELP.DAT COULD NOT BE UPDATED:", s.message(),
                    "THE END-OF-FILE POINTER OF " + book_.check_file().name + " STILL SAYS " +
                        std::to_string(old_pointer) + " INSTEAD OF " +
                        std::to_string(unit.eof_pointer) + ";",
                    "RUN 'REBUILD' ON THE CURRENT ACCOUNT TO CORRECT IT BEFORE YOU USE IT."});
  }
  return Closing();
}

std::string YearEndSplit::NothingChanged() const {
  return "NOTHING WAS CHANGED: " + book_.check_file().name + " AND HELP.DAT ARE AS THEY WERE.";
}

Outcome YearEndSplit::RollBack(const Status& cause) {
  std::vector<std::string> lines = {cause.message(), NothingChanged()};
  // A removal's cause goes on a line of its own: with the name it would not fit
  // in 80 columns.
  if (work_touched_) {
    const std::string work = book_.split_work_file().name;
    Status r = DeleteIfPresent(files_, work);
    if (!r.ok()) {
      lines.insert(lines.end(),
                   {"THE SPLIT WORK FILE " + work + " COULD NOT BE REMOVED:", r.message()});
    }
  }
  if (old_touched_) {
    const std::string old_checks = book_.old_checks_file().name;
    Status r = DeleteIfPresent(files_, old_checks);
    if (r.ok()) {
      lines.push_back("THE OLD CHECKS FILE " + old_checks + " BEGUN BY THIS SPLIT WAS REMOVED.");
    } else {
      lines.insert(lines.end(), {"THE OLD CHECKS FILE " + old_checks + " COULD NOT BE REMOVED:",
                                 r.message(), "DELETE IT BEFORE YOU SPLIT AGAIN."});
    }
  }
  return Fail(cause, lines);
}

Outcome YearEndSplit::Fail(const Status& cause, const std::vector<std::string>& lines) {
  // Unchanged, so this writes nothing; the unit is free again.
  (void)catalogue_.Release(kCheckUnit);
  LineOutput& out = screen_.out();
  if (out.column() != 1) out.EndLine();
  out.EndLine();
  for (const std::string& line : lines) out.Line(line);
  out.EndLine().Text(kReturnPrompt);
  if (!screen_.BlinkWait(Screen::BlinkStyle::kMarkWritten)) return Flow::kInputEnded;
  return cause;
}

Outcome YearEndSplit::Closing() {
  screen_.Clear();
  for (const char* line : kClosingLines) screen_.out().Line(line);
  screen_.out().EndLine().Text(kReturnPrompt);
  if (!screen_.BlinkWait(Screen::BlinkStyle::kMarkWritten)) return Flow::kInputEnded;
  return Status::Ok();
}

}  // namespace checkbook::split
