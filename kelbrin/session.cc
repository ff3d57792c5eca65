/*
 * Holds the steps the operations share: reading answers, showing messages, saving and closing
 * HELP.DAT, and bounding catalogue ranges. The entry and message helpers report ended input apart
 * from a refused answer or a failure, so callers can unwind to the program's end. RangeSpan sets
 * the limits that both the range check and the walks use, so the two agree on which records are
 * visited.
 */
#include "kelbrin/session.h"

#include <algorithm>
#include <cmath>

#include "foundation/record_io.h"
#include "foundation/text.h"

namespace checkbook::kelbrin {

bool IsEnd(std::string_view answer) { return answer == "END" || answer == "end"; }

int Choice(std::string_view answer, int last) {
  double v = NumericValue(answer);
  // The range is tested before the cast, so a huge number never reaches the conversion to int.
  // With `last` 9, "9" gives 9, while "10", "0" and "2.5" give 0.
  if (v != std::floor(v) || v < 1 || v > last) return 0;
  return static_cast<int>(v);
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string::npos; }

std::optional<char> ContinuePause(Screen& screen) {
  screen.out().EndLine().Text("<ENTER> TO CONTINUE ");
  return screen.BlinkWait(Screen::BlinkStyle::kWritesMark);
}

std::optional<bool> RangedEntry(Screen& screen, std::string_view prompt, int lo, int hi, int* value,
                                std::string* refusal) {
  std::optional<std::string> answer = screen.LineEntry(prompt);
  if (!answer) return std::nullopt;
  // Truncation comes before the range test: with limits 1 to 60, "60.9" is taken as 60, but "0.9"
  // becomes 0 and is refused. `*value` is left alone on refusal.
  double v = std::trunc(NumericValue(*answer));
  if (!(v >= lo && v <= hi)) {
    *refusal = "The answer " + *answer + " is not from " + std::to_string(lo) + " to " +
               std::to_string(hi) + "; nothing was changed.";
    return false;
  }
  *value = static_cast<int>(v);
  return true;
}

bool ShowFailure(Screen& screen, const Status& failure) {
  LineOutput& out = screen.out();
  // Ends a half-written line, such as a prompt, so that the message starts in column 1.
  if (out.column() != 1) out.EndLine();
  out.EndLine();
  out.Line(failure.message());
  out.Line("The operation stopped there; what was written before it stays.");
  return ContinuePause(screen).has_value();
}

Outcome ShowRefusal(Screen& screen, const std::string& line) {
  LineOutput& out = screen.out();
  if (out.column() != 1) out.EndLine();
  out.Line(line);
  if (!ContinuePause(screen)) return Flow::kInputEnded;
  return Status::Ok();
}

Status Save(Session& s, std::string_view what, const std::function<Status()>& write) {
  Change change(s.book_files, what);
  // When the change could not begin, `write` is not called; when `write` fails, the return comes
  // before Commit.
  CHECKBOOK_RETURN_IF_ERROR(change.begun());
  CHECKBOOK_RETURN_IF_ERROR(write());
  return change.Commit();
}

Status CloseHelp(std::unique_ptr<HelpFile>* help, Status s) {
  // Resetting the pointer below makes a second call harmless: it finds no file and hands back `s`.
  if (!*help) return s;
  Status c = (*help)->Close();
  help->reset();
  // The work's own failure outranks a failure to close, which is reported only when the work went
  // well.
  return s.ok() ? c : s;
}

// A range of 0 to 42 becomes 1 to 42. When `last` is below `first` the span is empty, and a loop
// over it does nothing.
Span RangeSpan(int first, int last) { return {std::max(first, 1), std::min(last, kRecordLimit)}; }

Status CheckRangesInFile(HelpFile& help, const RangesRecord& r12) {
  const Span spans[] = {
      RangeSpan(r12.first_first(), r12.first_last()),
      r12.second_first() == 0 ? Span{} : RangeSpan(r12.second_first(), r12.second_last())};
  for (const Span& span : spans) {
    if (span.first > span.last) continue;
    std::string bytes;
    // Reading only the last record is enough, since the earlier ones lie before it in the file. A
    // corruption status here is taken to mean past the end and gets the range message; other
    // failures pass through unchanged.
    Status s = help.Read(span.last, &bytes);
    if (s.IsCorruption()) {
      return Status::Corruption("Catalogue records " + std::to_string(span.first) + " to " +
                                std::to_string(span.last) +
                                " run past the end of HELP.DAT; nothing done.");
    }
    CHECKBOOK_RETURN_IF_ERROR(s);
  }
  return Status::Ok();
}

}  // namespace checkbook::kelbrin
