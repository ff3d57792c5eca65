/*
 * Drives the year-end split from menu to exit status. SplitProgram shows the menu, takes a key and
 * then shows the disk warning, where only Enter leads on to YearEndSplit and another key brings
 * the menu back. The Outcome of the split settles whether CHECKS is started and which status is
 * returned.
 */
#include "split/split.h"

#include <optional>
#include <string>
#include <vector>

#include "book/startup.h"
#include "foundation/text.h"
#include "split/year_end_split.h"

namespace checkbook::split {

namespace {

constexpr int kStopped = kProgramFailed;
constexpr int kInputEnded = 0;

constexpr char kTitle[] = "=> CHECK SPLITTING PROGRAM <=";
constexpr int kTitleColumn = 13;
constexpr int kFrameWidth = 59, kFrameColumn = 10;

// The key is judged by its numeric value, and nullopt means that it names no split.
std::optional<SplitKind> KindOf(char key) {
  double v = NumericValue(std::string(1, key));
  if (v == 1) return SplitKind::kFirst;
  if (v == 2) return SplitKind::kSecondary;
  return std::nullopt;
}

bool IsLeave(char key) { return key == 'E' || key == 'e'; }

class SplitProgram {
 public:
  explicit SplitProgram(ProgramContext& run) : run_(run), screen_(run.screen) {}
  int Run();

 private:
  void ShowTitle();
  void ShowMenu();
  std::optional<char> Choose();
  std::optional<char> DiskWarning();
  int Leave() { return screen_.ReturnToChecks(run_.platform.starter, /*normal_first=*/true); }

  // Both refer into the context that the free function Run owns, which therefore has to outlive
  // this object.
  ProgramContext& run_;
  Screen& screen_;
};

int SplitProgram::Run() {
  SplitKind kind = SplitKind::kFirst;
  for (;;) {
    ShowMenu();
    std::optional<char> key = Choose();
    if (!key) return kInputEnded;
    if (IsLeave(*key)) return Leave();
    std::optional<char> go = DiskWarning();
    if (!go) return kInputEnded;
    if (*go == kEnter) {
      // Choose returns only E or a key that KindOf accepts, and E has already left, so there is a
      // value to take.
      kind = *KindOf(*key);
      break;
    }
  }
  YearEndSplit split(run_.files(), screen_, run_.catalogue, run_.book, run_.platform.clock,
                     run_.settings.current_date);
  Outcome o = split.Run(kind);
  switch (o.flow()) {
    case Flow::kGoOn:
      if (o.ok()) return Leave();
      // CHECKS is started here too, but the result of Leave is dropped so that the status stays 1
      // for the failed split.
      Leave();
      return kStopped;
    case Flow::kStop:
      // CHECKS is not started on this path.
      return kStopped;
    case Flow::kInputEnded:
      break;
  }
  return kInputEnded;
}

void SplitProgram::ShowTitle() {
  screen_.Heading();
  screen_.out().EndLine();
  screen_.out().Tab(kTitleColumn).Line(kTitle);
}

void SplitProgram::ShowMenu() {
  ShowTitle();
  screen_.MenuFrame(kFrameWidth, kFrameColumn,
                    {"1. FIRST SPLIT FOR THE YEAR", "2. SECONDARY SPLIT FOR THE YEAR"});
}

// A key that is neither a split kind nor E leaves the prompt as it is, its
// title animation going on.
std::optional<char> SplitProgram::Choose() {
  std::optional<char> key = screen_.ChoicePrompt();
  while (key && !IsLeave(*key) && !KindOf(*key)) key = screen_.TitleAnimation();
  return key;
}

std::optional<char> SplitProgram::DiskWarning() {
  ShowTitle();
  screen_.out().Line("MAKE SURE YOU HAVE THE DISKS YOU WANT IN THE PROPER DRIVES");
  screen_.out().Line("OR YOU MAY LOSE ALL DATA. WHEN THE DISKS ARE IN POSITION");
  screen_.out().Line("<ENTER> TO CONTINUE. PRESS ANY OTHER KEY TO ABORT.");
  // The key is returned unjudged; Run compares it with Enter.
  return screen_.WaitKey();
}

}  // namespace

int Run(Platform& platform) {
  std::unique_ptr<ProgramContext> run = BeginProgram(platform, ProgramId::kSplit);
  if (!run) return kProgramFailed;
  return SplitProgram(*run).Run();
}

}  // namespace checkbook::split
