/*
 * Carries a year-end split through as a dialogue at the terminal. Run registers the check file,
 * has the register read and the existing old checks file judged, asks its questions and plans the
 * split, all before it opens the journaled change. Inside that change the old checks go out, the
 * new register replaces the old one, the end-of-file pointer is released, and the filing, the
 * clearing of the undo history and the optional rebuild follow. Leaving Run before Commit ends the
 * change unfinished, which puts the files back. Failures are told through Fail, which frees the
 * check unit and waits for a key.
 */
#include "split/year_end_split.h"

#include <algorithm>
#include <cctype>

#include "book/archive.h"
#include "book/date.h"
#include "book/rebuild/complete_rebuild.h"
#include "book/rebuild/session.h"
#include "foundation/help_file.h"
#include "foundation/progress_line.h"
#include "foundation/text.h"
#include "foundation/write_aside.h"

namespace checkbook::split {

namespace {

// The old checks file goes out in pieces of this many records (64 KiB or
// so): a buffer for the whole of it would cost more in fresh pages than the
// writes.
constexpr size_t kOldChecksPiece = 771;
constexpr char kYearPrompt[] = "ENTER YEAR TO CLEAR TO OLD CHECKS (nn)";
constexpr char kReturnPrompt[] = "<ENTER> TO RETURN TO THE MENU PROGRAM. _";
// A failure line never reaches the last column, where some terminals wrap.
constexpr size_t kLineWidth = 79;

constexpr const char* kClosingLines[] = {
    "THE ACCOUNT HAS BEEN SPLIT INTO OLD AND CURRENT ACCOUNTS.",
    "IF YOU NEED TO MOVE THE OLD ACCOUNT TO ANOTHER DISK, MAKE",
    "THAT COPY AND RUN 'REBUILD' FOR THAT DISK. YOU MUST ALSO RUN",
    "'REBUILD' ON THE CURRENT ACCOUNT TO BE ABLE TO USE IT.",
    "IF YOU DID A SECONDARY REBUILD REMEMBER TO APPEND OLDCHECK.TXT",
    "TO CHECKS.TXT BEFORE RUNNING REBUILD ON THE OLD CHECK FILE",
};

// A drive of HELP.DAT's record 6 as a message shows it: a character in quotes,
// or the code of one that cannot be shown.
std::string DriveShown(char drive) {
  // The cast matters where char is signed: a byte of 128 or more would otherwise be negative and
  // be shown as a negative code. An 'é' of code 130 gives THE CODE 130, a zero byte gives THE CODE
  // 0, and '7' is shown in quotes.
  const auto c = static_cast<unsigned char>(drive);
  if (c >= 32 && c < 127) return std::string("\"") + drive + "\"";
  return "THE CODE " + std::to_string(c);
}

// Plain ranges keep the answer independent of the locale. An empty string fails on its length
// before drive[0] is read, and so does a longer one such as "C:".
bool IsDriveLetter(const std::string& drive) {
  return drive.size() == 1 &&
         ((drive[0] >= 'A' && drive[0] <= 'Z') || (drive[0] >= 'a' && drive[0] <= 'z'));
}

}  // namespace

YearEndSplit::YearEndSplit(BookFiles& files, Screen& screen, Catalogue& catalogue,
                           const AccountBook& book, Clock& clock, std::string current_date)
    : files_(files),
      screen_(screen),
      catalogue_(catalogue),
      book_(book),
      clock_(clock),
      current_date_(std::move(current_date)) {}

// An Outcome that is not ok is returned untouched, because the method it came from has already
// told the user or met the end of input. A bare Status has not been shown yet and must go through
// Fail.
Outcome YearEndSplit::Run(SplitKind kind) {
  Registration reg = catalogue_.Register(kCheckUnit, book_.check_catalogue_name());
  // A refusal takes its own way out: the registration is shown and the program stops, with no wait
  // for a key. Other registration failures go through Fail and let the program go on.
  if (reg.refused()) {
    ShowRegistration(screen_.out(), reg);
    return Outcome(Flow::kStop, reg.status());
  }
  if (!reg.ok()) return Fail(reg.status(), {reg.status().message(), NothingChanged()});
  // Holds the whole register as one string. Prepare fills it and compares the old checks file with
  // it, and PlanSplit takes it over below, so it must not be used after that call.
  std::string records;
  std::vector<std::string> lines;
  bool leftover = false, unfiled = false;
  Status ready = Prepare(&records, &leftover, &unfiled, &lines);
  if (!ready.ok()) {
    lines.push_back(NothingChanged());
    return Fail(ready, lines);
  }
  // At most one of the two flags is set, since Prepare sets them in different cases of one switch.
  // Both questions come before the change is opened, so a removal or filing agreed to here stays
  // done even if the split fails later.
  if (leftover) {
    Outcome removed = RemoveLeftover(lines);
    if (!removed.ok()) return removed;
  }
  if (unfiled) {
    Outcome filed = FileUnfiledFirst(lines);
    if (!filed.ok()) return filed;
  }
  std::optional<std::string> year = AskYear();
  if (!year) return Flow::kInputEnded;
  Choices choices;
  Outcome asked = AskChoices(kind, *year, &choices);
  if (!asked.ok()) return asked;

  screen_.Clear();
  screen_.out().Line("SPLITTING CHECKING ACCOUNT").EndLine().Text("WORKING ON CHECK # ==> ");
  SplitPlan plan;
  Status s;
  {
    // The block ends the progress line before a failure or the next heading is written to the
    // screen.
    ProgressLine progress = Progress();
    s = PlanSplit(
        std::move(records), kind, *year, [&](int r) { progress.Show("####", r); }, &plan);
  }
  if (!s.ok()) return Fail(s, {s.message(), NothingChanged()});
  // The split is one change of the book: a kill anywhere in it leaves the
  // register and the old checks file as they were, for the next start.
  Change change(files_, "YEAR-END SPLIT " + *year);
  if (!change.begun().ok())
    return Fail(change.begun(), {change.begun().message(), NothingChanged()});
  Outcome o = Rewrite(plan, choices);
  if (!o.ok()) return o;  // `change` ends unfinished: every file goes back
  if (choices.file_as) {
    // The filing waits for Rewrite because Rewrite flushes the file, and RollBack deletes it,
    // under its working name. From here on a failure calls Fail and leaves the undoing to the
    // unfinished change.
    Status filed = files_.Replace(book_.old_checks_file().name, choices.file_as->name);
    if (!filed.ok()) {
      return Fail(filed,
                  {"THE OLD CHECKS FILE COULD NOT BE FILED AS " + choices.file_as->name + ":",
                   filed.message(), NothingChanged()});
    }
  }
  // Last year's changes can no longer be taken back one by one.
  const std::string history = book_.side_file(SideFile::kUndoHistory).name;
  bool had_history = false;
  if (files_.Exists(history, &had_history).ok() && had_history) {
    Status cleared = files_.Delete(history);
    if (!cleared.ok()) return Fail(cleared, {cleared.message(), NothingChanged()});
  }
  // The rebuild runs before Commit, so a failed rebuild takes the split back with it instead of
  // leaving a split account that is half rebuilt.
  if (choices.rebuild) {
    o = Rebuild();
    if (!o.ok()) return o;
  }
  Status committed = change.Commit();
  if (!committed.ok()) return Fail(committed, {committed.message(), NothingChanged()});
  // The closing words wait for a key, the change made and the lock let go.
  return Closing(had_history, choices);
}

// Ends in one of three ways: a failure with its reason in `lines`, ok with one flag set and
// `lines` describing the file in the way, or ok with nothing to ask. It only looks; removing and
// filing are left to the methods Run calls next.
Status YearEndSplit::Prepare(std::string* records, bool* leftover, bool* unfiled,
                             std::vector<std::string>* lines) {
  *leftover = false;
  *unfiled = false;
  // A drive that is no letter names no drive at all; said before any file is
  // looked for on it.
  for (auto [drive, what] : {std::pair{DriveRecord::kCheckbook, "CHECKBOOK"},
                             std::pair{DriveRecord::kOldChecks, "OLD CHECKS"}}) {
    const std::string& letter = book_.drive(drive);
    if (IsDriveLetter(letter)) continue;
    *lines = {std::string("THE ") + what + " DRIVE IN HELP.DAT (RECORD 6) IS " +
                  DriveShown(letter.empty() ? '\0' : letter[0]) + ", NOT A LETTER A TO Z.",
              "SET THE ACCOUNT'S DRIVES WITH KELBRIN, THEN SPLIT AGAIN."};
    return Status::InvalidArgument(lines->front());
  }
  int eof = catalogue_.unit(kCheckUnit).eof_pointer;
  int64_t physical = 0;
  Status s = ReadRegister(files_, book_.check_file(), eof, records, &physical);
  if (!s.ok()) {
    *lines = {s.message()};
    return s;
  }
  // The balance forward is record 2, so the text must hold at least two full records. A register
  // of one record, or an empty one, is refused here before any planning relies on that entry.
  if (records->size() < 2 * static_cast<size_t>(kCheckRecordLength)) {
    const std::string what =
        "THE CHECK FILE " + book_.check_file().name + " HAS NO BALANCE-FORWARD ENTRY (RECORD 2):";
    *lines = {what, "ITS END-OF-FILE POINTER IS " + std::to_string(eof) + " AND IT HOLDS " +
                        RecordCount(physical) + "."};
    return Status::Corruption(what);
  }
  const std::string old_checks = book_.old_checks_file().name;
  OldChecks found;
  // Needs the register text read above: a leftover is told from an earlier split by whether its
  // records are still in the register.
  s = InspectOldChecks(files_, book_.old_checks_file(), *records, &found);
  if (!s.ok()) {
    *lines = {s.message()};
    return s;
  }
  switch (found.state) {
    case OldChecks::State::kFree:
      break;
    case OldChecks::State::kLeftover:
      *leftover = true;
      *lines = {old_checks + " HOLDS " + RecordCount(found.records) + ", EACH OF THEM STILL IN " +
                    book_.check_file().name + ":",
                "IT IS WHAT AN INTERRUPTED SPLIT LEFT, NOT AN EARLIER SPLIT."};
      break;
    case OldChecks::State::kEarlier: {
      // An earlier year's whole file has its place in the archive.
      std::vector<ArchiveFile> archive;
      FileSpec to;
      s = LoadArchive(files_, book_, &archive);
      // Looks for the first archive entry that still waits to be filed or appended.
      auto it = std::find_if(archive.begin(), archive.end(), [](const ArchiveFile& f) {
        return f.kind != ArchiveFile::Kind::kFiled;
      });
      // The tests run in this order because `it` may be read only when the search found something.
      // If the archive cannot be loaded, has nothing waiting, or gives no place for the file, the
      // code falls through to the plain refusal below.
      if (s.ok() && it != archive.end() && FilingOf(*it, archive, book_, &to).ok()) {
        *unfiled = true;
        const std::string year = std::to_string(it->year);
        *lines = {
            old_checks + " ALREADY HOLDS " + RecordCount(found.records) + " OF AN EARLIER SPLIT.",
            it->kind == ArchiveFile::Kind::kUnfiled
                ? "IT IS THE OLD CHECKS FILE OF " + year + ", NOT YET IN THE ARCHIVE AS " +
                      to.name + "."
                : "IT IS A SECONDARY SPLIT OF " + year + ", NOT YET APPENDED TO " + to.name + "."};
        break;
      }
      *lines = {
          old_checks + " ALREADY HOLDS " + RecordCount(found.records) + " OF AN EARLIER SPLIT.",
          "MOVE IT TO ANOTHER DISK, OR PUT ANOTHER DISK IN DRIVE " +
              book_.drive(DriveRecord::kOldChecks) + ":, AND SPLIT AGAIN."};
      return Status::InvalidArgument(lines->front());
    }
  }
  return Status::Ok();
}

Outcome YearEndSplit::FileUnfiledFirst(const std::vector<std::string>& lines) {
  LineOutput& out = screen_.out();
  out.EndLine();
  for (const std::string& line : lines) {
    for (const std::string& part : FitLines(line, kLineWidth)) out.Line(part);
  }
  std::optional<std::string> answer = screen_.LineEntry("FILE IT THERE AND GO ON WITH THE SPLIT");
  if (!answer) return Flow::kInputEnded;
  const std::string old_checks = book_.old_checks_file().name;
  // Only "Y" agrees. An empty answer keeps the file and ends the split, unlike AskYes, where Enter
  // means yes.
  if (*answer != "Y") {
    return Fail(Status::InvalidArgument(old_checks + " was kept; the split was not done"),
                {old_checks + " WAS KEPT.", NothingChanged()});
  }
  std::string said;
  Status s = FileUnfiled(files_, book_, &said);
  if (!s.ok()) {
    return Fail(s, {"THE OLD CHECKS FILE " + old_checks + " COULD NOT BE FILED:", s.message(),
                    NothingChanged()});
  }
  out.Line(said);
  return Status::Ok();
}

Outcome YearEndSplit::RemoveLeftover(const std::vector<std::string>& lines) {
  LineOutput& out = screen_.out();
  out.EndLine();
  for (const std::string& line : lines) {
    for (const std::string& part : FitLines(line, kLineWidth)) out.Line(part);
  }
  std::optional<std::string> answer = screen_.LineEntry("REMOVE IT AND GO ON WITH THE SPLIT");
  if (!answer) return Flow::kInputEnded;
  const std::string old_checks = book_.old_checks_file().name;
  // As with filing, anything but "Y" keeps the file, and Enter alone never deletes it.
  if (*answer != "Y") {
    return Fail(Status::InvalidArgument(old_checks + " was kept; the split was not done"),
                {old_checks + " WAS KEPT.", NothingChanged()});
  }
  Status s = DeleteIfPresent(files_, old_checks);
  if (!s.ok()) {
    return Fail(s, {"THE OLD CHECKS FILE " + old_checks + " COULD NOT BE REMOVED:", s.message(),
                    NothingChanged()});
  }
  return Status::Ok();
}

// Loops until a year is confirmed or input ends. Only the length is checked, so "8X" can be
// confirmed too; AskChoices then finds no archive folder for it. An entry of another length, or an
// answer other than "Y", starts again on a cleared screen.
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

// Gives three results: nothing when input ended, true for Enter, "Y" or "y", and false for any
// other text, even "YES". Callers must test for the missing value before they use the answer.
std::optional<bool> YearEndSplit::AskYes(const std::string& question) {
  std::optional<std::string> answer = screen_.LineEntry(question + " (Y/N, ENTER FOR Y)");
  if (!answer) return std::nullopt;
  return answer->empty() || *answer == "Y" || *answer == "y";
}

// Sets at most one of `file_as` and `append_to`. A first split with no archived records sets
// `file_as`; a secondary split with archived records may set `append_to`. Otherwise both stay
// empty and the entries remain in the ordinary old checks file.
Outcome YearEndSplit::AskChoices(SplitKind kind, const std::string& year, Choices* choices) {
  *choices = Choices();
  // Only a year of two digits has its folder.
  const bool digits = year.size() == 2 && std::isdigit(static_cast<unsigned char>(year[0])) &&
                      std::isdigit(static_cast<unsigned char>(year[1]));
  if (digits) {
    // The two characters become a number before FullYear widens it: "87" gives 8 * 10 + 7 = 87.
    const FileSpec archived =
        book_.archived_old_checks_file(Date::FullYear((year[0] - '0') * 10 + (year[1] - '0')));
    int64_t held = 0;
    // A missing archive file counts as zero records, so it is treated like an empty one: a first
    // split may file there, and a secondary split is not offered the append.
    Status s = CountRecords(files_, archived, IfMissing::kEmpty, &held);
    if (!s.ok()) return Fail(s, {s.message(), NothingChanged()});
    if (kind == SplitKind::kFirst) {
      if (held > 0) {
        const std::string what = archived.name + " ALREADY HOLDS " + RecordCount(held) +
                                 " OF AN EARLIER FIRST SPLIT OF THE YEAR.";
        return Fail(
            Status::InvalidArgument(what),
            {what, "A SECONDARY SPLIT (2) ADDS THE YEAR'S ENTRIES TO IT.", NothingChanged()});
      }
      choices->file_as = archived;
    } else if (held > 0) {
      std::optional<bool> append = AskYes("APPEND THE ENTRIES TO " + archived.name);
      if (!append) return Flow::kInputEnded;
      if (*append) choices->append_to = archived;
    }
  }
  std::optional<bool> rebuild = AskYes("RUN THE COMPLETE REBUILD OF THE ACCOUNT WITH THE SPLIT");
  if (!rebuild) return Flow::kInputEnded;
  choices->rebuild = *rebuild;
  return Status::Ok();
}

Outcome YearEndSplit::Rebuild() {
  screen_.out().EndLine().Line("REBUILDING THE CURRENT ACCOUNT");
  rebuild::Session session(files_, catalogue_, book_, current_date_, nullptr);
  // It writes every file of the book: all journaled with one push.
  Status ahead = files_.JournalAhead(book_.RebuiltFiles());
  // A failed journaling skips the rebuild and takes the same failure path. The session then has no
  // lines of its own, and the status message stands in for them.
  Outcome o = ahead.ok() ? rebuild::CompleteRebuild(session) : Outcome(ahead);
  if (o.ok()) return o;
  std::vector<std::string> lines = session.failure();
  if (lines.empty()) lines = {o.status().message()};
  lines.push_back("THE SPLIT IS TAKEN BACK WITH THE REBUILD.");
  lines.push_back(NothingChanged());
  Outcome failed = Fail(o.status(), lines);
  // Fail returns an outcome that goes on, which would lose a rebuild's demand to stop, so the stop
  // is restored here. An end of input at the key wait takes precedence.
  if (!o.goes_on() && failed.flow() != Flow::kInputEnded) return Outcome(Flow::kStop, o.status());
  return failed;
}

ProgressLine YearEndSplit::Progress() {
  return ProgressLine(screen_.out(), screen_.setup().backspace, 4, clock_);
}

// The order carries the guarantee: old checks written, new register built aside, old checks
// flushed, register renamed into place, and only then the pointer changed. Moving a step could
// leave entries in neither file, or a pointer that does not fit the register.
Outcome YearEndSplit::Rewrite(SplitPlan& plan, const Choices& choices) {
  LineOutput& out = screen_.out();
  out.EndLine().Line("RESETTING CURRENT ACCOUNT");
  const FileSpec old_checks = choices.append_to ? *choices.append_to : book_.old_checks_file();
  // On its way to the disk while the new register is made; flushed before
  // anything relies on it. A year's file appended to is put back by the
  // change's end, never removed.
  auto send = [&](const RecordWriter& write) {
    return SendOldChecks(plan, kOldChecksPiece, write);
  };
  Status s = choices.append_to ? StartAppending(files_, old_checks, send)
                               : StartWholeFile(files_, old_checks, send, &old_touched_);
  if (!s.ok()) return RollBack(s);
  // Comes after the old checks have been sent, because it takes records out of the plan that
  // SendOldChecks reads.
  const std::string kept = TakeNewRegister(&plan);

  out.Line("KILLING CHECKBOOK");
  out.EndLine().Line("RECREATING CHECKBOOK").EndLine().Text("     ");
  const std::string check = book_.check_file().name;
  Status work_left;
  s = WriteAside(
      files_, {book_.check_file(), book_.split_work_file(), ""},
      [&](const FileSpec& work) {
        work_touched_ = true;
        ProgressLine progress = Progress();
        return WriteWholeFile(
            files_, work, kept, [&](int r) { progress.Show("####", r); }, &work_touched_);
      },
      [&] {
        // The old checks file, and its name, must be on the disk before the
        // register that no longer holds its entries is.
        Status flushed = FlushWholeFile(files_, old_checks);
        if (flushed.ok()) flushed = files_.FlushDirectory(old_checks.name);
        return flushed;
      },
      &work_left);
  // Two statuses arrive here: `s` is why the replacement failed, and `work_left` is whether the
  // work file could be cleared away afterwards.
  if (!s.ok()) return RollBack(s, work_left);

  Unit& unit = catalogue_.unit(kCheckUnit);
  // The pointer counts records, not bytes: a text of 300 times kCheckRecordLength gives 300. It is
  // set only after the rename, so on earlier failures the unit is unmodified and the Release in
  // Fail writes nothing.
  unit.eof_pointer = static_cast<int>(kept.size() / kCheckRecordLength);
  unit.modified = true;
  s = catalogue_.Release(kCheckUnit);
  // The split is taken back whole as its change ends unfinished.
  if (!s.ok()) {
    return Fail(s, {"HELP.DAT COULD NOT BE UPDATED:", s.message(), NothingChanged()});
  }
  return Status::Ok();
}

std::string YearEndSplit::NothingChanged() const {
  // The file name is asked for only when the drive is a letter, since Prepare also reports a bad
  // drive through this message.
  const bool named = IsDriveLetter(book_.drive(DriveRecord::kCheckbook));
  return "NOTHING WAS CHANGED: " + (named ? book_.check_file().name : "THE CHECK FILE") +
         " AND HELP.DAT ARE AS THEY WERE.";
}

// The old checks file is removed before Fail writes anything, so that the screen can tell how the
// removal went.
Outcome YearEndSplit::RollBack(const Status& cause, const Status& work_left) {
  std::vector<std::string> lines = {cause.message(), NothingChanged()};
  // A removal's cause goes on a line of its own.
  if (work_touched_ && !work_left.ok()) {
    lines.insert(lines.end(),
                 {"THE SPLIT WORK FILE " + book_.split_work_file().name + " COULD NOT BE REMOVED:",
                  work_left.message()});
  }
  // Set only through StartWholeFile. An append leaves it false, so an archived year's file is not
  // deleted here.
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
  // A failure can come while a counter or prompt stands on the line. That line is ended first, and
  // the next EndLine then leaves a blank one before the message.
  if (out.column() != 1) out.EndLine();
  out.EndLine();
  // A message may hold a path of any length: it is broken to fit the screen.
  for (const std::string& line : lines) {
    for (const std::string& part : FitLines(line, kLineWidth)) out.Line(part);
  }
  out.EndLine().Text(kReturnPrompt);
  // An end of input replaces the cause in the result, as there is nobody left to return to the
  // menu.
  if (!screen_.BlinkWait(Screen::BlinkStyle::kMarkWritten)) return Flow::kInputEnded;
  return cause;
}

// Runs after Commit, so an end of input at this screen ends the program but does not undo the
// split.
Outcome YearEndSplit::Closing(bool history_cleared, const Choices& choices) {
  screen_.Clear();
  for (const char* line : kClosingLines) screen_.out().Line(line);
  if (history_cleared) {
    screen_.out().Line("THE HISTORY OF CHANGES TO TAKE BACK IS CLEARED WITH THE YEAR.");
  }
  if (choices.file_as) {
    screen_.out().Line("THE OLD CHECKS FILE IS FILED IN THE ARCHIVE AS " + choices.file_as->name +
                       ".");
  }
  if (choices.append_to) {
    screen_.out().Line("THE ENTRIES ARE APPENDED TO " + choices.append_to->name + ".");
  }
  if (choices.rebuild) {
    screen_.out().Line("THE CURRENT ACCOUNT IS REBUILT: IT IS READY TO USE.");
  }
  screen_.out().EndLine().Text(kReturnPrompt);
  if (!screen_.BlinkWait(Screen::BlinkStyle::kMarkWritten)) return Flow::kInputEnded;
  return Status::Ok();
}

}  // namespace checkbook::split
