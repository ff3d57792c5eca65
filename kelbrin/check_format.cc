/*
 * Edits the check format in memory and writes it back once, on leaving. EditCheckFormat reads the
 * record and lends it to FormatEditor, whose Run loop shows the table, takes a choice and changes
 * that same object, so a sample check prints edits that are not yet saved. Refusals and printer
 * messages share one notice string, which the next table shows and then clears. End of input
 * travels up as an empty optional, and the write is then skipped.
 */
#include "kelbrin/check_format.h"

#include <optional>
#include <string>

#include "foundation/print_job.h"

namespace checkbook::kelbrin {

namespace {

// The last item is the typed amount. It has a line and a column but no code on show, so ShowTable
// stops its loop before it and prints it apart.
constexpr int kItems = 8, kAmountItem = 8;
constexpr int kMaxByte = 255;
constexpr char kChoices[] = "LCWPN";
// The position of a letter in kChoices is cast to a Command, so both must keep the same order: "W"
// is found at 2, which is kWhat.
enum Command { kLine = 0, kColumn, kWhat, kPrint, kNumber };
// Sent before the list of codes, as the original did. A terminal of today may
// take the letter that follows for the end of an escape sequence.
constexpr char kCodeListLead[] = "\x1b\x1b\x1f";

// Codes count from 1 and the array from 0, so code 3 is entry 2. Code 0 and codes outside the list
// give null, which the caller must test before using the name.
const WhatToPrint* Code(int code) {
  return code >= 1 && code <= kCodes ? &kWhatToPrint[code - 1] : nullptr;
}

}  // namespace

std::vector<std::string> SampleCheck(const CheckFormatRecord& format) {
  return LayOutCheck(format, SampleValues());
}

namespace {

// Borrows the session and the caller's format, which must both outlive it. An accepted edit
// changes the caller's record at once, and there is no undo.
class FormatEditor {
 public:
  FormatEditor(Session& s, CheckFormatRecord* format) : s_(s), format_(*format) {}
  // True when the editor was left; nullopt when input ended.
  std::optional<bool> Run();

 private:
  void ShowTable();
  void PrintSample();
  std::optional<bool> EditCheckLength();
  std::optional<bool> EditItem(int command, int k);

  Session& s_;
  CheckFormatRecord& format_;
  std::string notice_;
};

std::optional<bool> FormatEditor::Run() {
  for (;;) {
    ShowTable();
    s_.out().Line("Edit <L>ine <C>olumn <W>hat to Print <P>rint a sample check");
    std::optional<std::string> answer =
        s_.screen.LineEntry("<N>umber of Lines or <END>.  Enter your choice");
    if (!answer) return std::nullopt;
    if (IsEnd(*answer)) return true;
    // An empty answer chooses nothing.
    size_t at = answer->empty() ? std::string::npos : std::string(kChoices).find(*answer);
    // The whole answer is searched for as a piece of "LCWPN", so "l" or "LN" is not found and just
    // shows the table again.
    if (at == std::string::npos) continue;
    int command = static_cast<int>(at);
    if (command == kPrint) {
      PrintSample();
      continue;
    }
    if (command == kNumber) {
      if (!EditCheckLength()) return std::nullopt;
      continue;
    }
    std::optional<std::string> line = s_.screen.LineEntry("Enter line NUMBER to edit");
    if (!line) return std::nullopt;
    if (IsEnd(*line)) return true;
    // A k of 0 stands for an answer that names no item, such as 9. It skips EditItem and the table
    // comes back without a notice.
    int k = Choice(*line, kItems);
    if (k != 0 && !EditItem(command, k)) return std::nullopt;
  }
}

void FormatEditor::ShowTable() {
  s_.screen.Clear();
  LineOutput& out = s_.out();
  out.NextZone().Text("Line #").NextZone().Text("Column").NextZone().Line("What to Print");
  for (int k = 1; k < kAmountItem; ++k) {
    CheckFormatRecord::Item item = format_.item(k);
    out.Number(k).Text(".").NextZone().Number(item.line).NextZone().Number(item.column);
    out.NextZone();
    // A stored code may lie outside the list. It is then shown as a number instead of being used
    // as an index, and code 0 leaves the column empty.
    if (const WhatToPrint* code = Code(item.code)) {
      out.Text(code->name);
    } else if (item.code != 0) {
      out.Text("Unknown code " + std::to_string(item.code) + ", not printed");
    }
    out.EndLine();
  }
  CheckFormatRecord::Item amount = format_.item(kAmountItem);
  out.Text(" 8 .").NextZone().Number(amount.line).NextZone().Number(amount.column);
  out.Line("     Typed amount of check");
  out.Text("    The check length is:").Number(format_.check_length()).Line(" Lines.");
  // Record 13 has no room for them, and its reserved bytes may hold anything.
  out.Line("    Asterisk fill and the PDF's file, page and offsets: checkbook.conf.");
  out.EndLine();
  if (!notice_.empty()) out.Line(notice_);
  notice_.clear();
}

void FormatEditor::PrintSample() {
  // The editor takes no length above the limit, but the stored record may hold one, so it is
  // tested here before any line is laid out.
  if (format_.check_length() > kMaxCheckLength) {
    notice_ = "Nothing was printed: a check of " + std::to_string(format_.check_length()) +
              " lines is more than " + std::to_string(kMaxCheckLength) + ".";
    return;
  }
  std::vector<std::string> lines = SampleCheck(format_);
  // A layout without lines opens no print job and leaves no notice; a check length of 0 ends here.
  if (lines.empty()) return;
  // A failing printer is said under the table, which is shown again at once.
  std::string said;
  // Collects the job's failure text. Line ends that arrive as a piece of their own are dropped, so
  // the text can stand as one notice line.
  LineOutput failure([&said](std::string_view b) {
    if (b != "\r\n") said.append(b);
  });
  PrintJob job(s_.platform.printer, failure);
  for (const std::string& line : lines) job.out().Line(line);
  // The job is ended before its messages are read, so a failure reported on ending is in the
  // notice too.
  job.End();
  notice_ = said;
}

std::optional<bool> FormatEditor::EditCheckLength() {
  LineOutput& out = s_.out();
  out.EndLine();
  out.Line("REMEMBER, when you enter the number of lines in the check, you");
  out.Line("must include enough lines to space over the perforation and");
  out.Line("back to the top of the next check.");
  int n = 0;
  // The result has three states: empty when input ended, false when the number was refused with
  // the reason in the notice, and true when n holds a length in range.
  std::optional<bool> taken =
      RangedEntry(s_.screen, "How many lines in the check:", 0, kMaxCheckLength, &n, &notice_);
  if (!taken) return std::nullopt;
  if (*taken) format_.set_check_length(n);
  return true;
}

std::optional<bool> FormatEditor::EditItem(int command, int k) {
  // One field of this copy is changed and the whole item set again, so after a refusal the same
  // values go back.
  CheckFormatRecord::Item item = format_.item(k);
  int v = 0;
  std::optional<bool> taken;
  if (command == kWhat) {
    LineOutput& out = s_.out();
    out.Control(kCodeListLead);
    for (const WhatToPrint& code : kWhatToPrint) {
      out.Text(code.name).Text(" =").Number(code.code).Text("     ");
    }
    taken = RangedEntry(s_.screen, "Enter the NUMBER", 0, kCodes, &v, &notice_);
    if (taken && *taken) item.code = v;
  } else {
    taken = RangedEntry(s_.screen, "Enter the value", 0, kMaxByte, &v, &notice_);
    // Picks the field to assign to. Only the line and column commands get here, because Run
    // handles printing and the check length itself.
    if (taken && *taken) (command == kLine ? item.line : item.column) = v;
  }
  if (!taken) return std::nullopt;
  format_.set_item(k, item);
  return true;
}

}  // namespace

Outcome EditCheckFormat(Session& s) {
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s.files(), &help));
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(help->Read(kCheckFormatRecord, &bytes));
  CheckFormatRecord format(bytes);
  // This tests whether Run returned a value at all, not the bool in it. Returning here passes over
  // the save below, so edits made before input ended are lost.
  if (!FormatEditor(s, &format).Run()) return Flow::kInputEnded;
  CHECKBOOK_RETURN_IF_ERROR(Save(s, "CHECK FORMAT SAVED",
                                 [&] { return help->Write(kCheckFormatRecord, format.bytes()); }));
  return CloseHelp(&help);
}

}  // namespace checkbook::kelbrin
