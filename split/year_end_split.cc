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

YearEndSplit::Result YearEndSplit::Run(SplitKind kind) {
  Registration reg = catalogue_.Register(kCheckUnit, book_.check_catalogue_name());
  if (reg.refused()) {
    ShowRegistration(screen_.out(), reg);
    return Result::kStopped;
  }
  if (!reg.ok()) return Fail({reg.status().message(), NothingChanged()});
  std::vector<std::string> records;
  std::vector<std::string> refused = Prepare(&records);
  if (!refused.empty()) {
    refused.push_back(NothingChanged());
    return Fail(refused);
  }
  std::optional<std::string> year = AskYear();
  if (!year) return Result::kInputEnded;

  screen_.Clear();
  screen_.out().Line("SPLITTING CHECKING ACCOUNT").EndLine().Text("WORKING ON CHECK # ==> ");
  SplitPlan plan;
  Status s;
  {
    ProgressLine progress = Progress();
    s = PlanSplit(
        records, kind, *year, [&](int r) { progress.Show("####", r); }, &plan);
  }
  if (!s.ok()) return Fail({s.message(), NothingChanged()});
  return Rewrite(plan);
}

std::vector<std::string> YearEndSplit::Prepare(std::vector<std::string>* records) {
  int eof = catalogue_.unit(kCheckUnit).eof_pointer;
  int64_t physical = 0;
  Status s = ReadRegister(files_, book_.check_file(), eof, records, &physical);
  if (!s.ok()) return {s.message()};
  if (records->size() < 2) {
    return {
        "THE CHECK FILE " + book_.check_file().name + " HAS NO BALANCE-FORWARD ENTRY (RECORD 2):",
        "ITS END-OF-FILE POINTER IS " + std::to_string(eof) + " AND IT HOLDS " +
            RecordCount(physical) + "."};
  }
  s = CheckOldChecksFree(files_, book_.old_checks_file());
  if (s.IsInvalidArgument()) {
    return {s.message(), "MOVE IT TO ANOTHER DISK, OR PUT ANOTHER DISK IN DRIVE " +
                             book_.old_checks_file().name.substr(0, 2) + ", AND SPLIT AGAIN."};
  }
  if (!s.ok()) return {s.message()};
  return {};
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

YearEndSplit::Result YearEndSplit::Rewrite(const SplitPlan& plan) {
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
  unit.eof_pointer = static_cast<int>(plan.kept.size());
  unit.modified = true;
  s = catalogue_.Release(kCheckUnit);
  if (!s.ok()) {
    return Fail({"THE ACCOUNT HAS BEEN SPLIT, BUT HELP.DAT COULD NOT BE UPDATED:", s.message(),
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

YearEndSplit::Result YearEndSplit::RollBack(const Status& cause) {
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
  return Fail(lines);
}

YearEndSplit::Result YearEndSplit::Fail(const std::vector<std::string>& lines) {
  // Unchanged, so this writes nothing; the unit is free again.
  (void)catalogue_.Release(kCheckUnit);
  LineOutput& out = screen_.out();
  if (out.column() != 1) out.EndLine();
  out.EndLine();
  for (const std::string& line : lines) out.Line(line);
  out.EndLine().Text(kReturnPrompt);
  return screen_.BlinkWait(Screen::BlinkStyle::kMarkWritten) ? Result::kFailed
                                                             : Result::kInputEnded;
}

YearEndSplit::Result YearEndSplit::Closing() {
  screen_.Clear();
  for (const char* line : kClosingLines) screen_.out().Line(line);
  screen_.out().EndLine().Text(kReturnPrompt);
  return screen_.BlinkWait(Screen::BlinkStyle::kMarkWritten) ? Result::kDone : Result::kInputEnded;
}

}  // namespace checkbook::split
