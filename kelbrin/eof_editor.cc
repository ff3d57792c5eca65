/*
 * Edits the EOF records of the catalogue ranges one after another, and resets the catalogue. Run
 * checks the ranges, then EditRange reads each record and MakeCopy turns its fields into text.
 * EntryScreen and SetLine change that copy, and PutBack lays it over the bytes as read for the
 * write. Each record is saved on its own when it is left, so stopping later does not undo earlier
 * ones. ResetCatalogue works apart from the editor, through updates of three records.
 */
#include "kelbrin/eof_editor.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "foundation/text.h"

namespace checkbook::kelbrin {

namespace {

constexpr int kLines = 8;
constexpr const char* kLabels[kLines] = {
    "1. FILE NAME: ",    "2. BUFFER #: ", "3. END OF FILE: ", "4. FREE RECORD POINTER: ",
    "5. AVAILABILITY: ", "6. <RESERVED>", "7. LRL: ",         "8. MOD DATE: ",
};
// Counts from 1 to match the numbers in the labels and the typed answer. Labels are therefore
// indexed with line - 1, while the copy's text array has a spare entry 0.
enum Line { kName = 1, kBuffer, kEof, kFree, kAvailability, kReserved, kLrl, kDate };

// One EOF record while it is edited: a text per line, and the availability
// byte, which line 5 changes bit by bit.
struct EditCopy {
  std::array<std::string, kLines + 1> text;  // by line number
  int availability = 0;
  // Set once a new text has been entered for a line; without it the record is not written.
  bool changed = false;
};

// A 2-byte integer as decimal text, a blank before a value that is not negative.
std::string NumberText(int v) { return v < 0 ? std::to_string(v) : " " + std::to_string(v); }

// The numeric value of a text as a 2-byte integer, if it fits one.
std::optional<int> Fitting(const std::string& text) {
  double v = std::trunc(NumericValue(text));
  // A negated test, so a NaN is refused too. The fraction is already gone: 32767.9 fits as 32767,
  // while 32768 does not.
  if (!(v >= -32768 && v <= 32767)) return std::nullopt;
  return static_cast<int>(v);
}

char FirstOrBlank(const std::string& text) { return text.empty() ? ' ' : text[0]; }

EditCopy MakeCopy(const EofRecord& r) {
  EditCopy c;
  c.text[kName] = r.name();
  c.text[kBuffer] = std::string(1, r.buffer());
  c.text[kEof] = NumberText(r.eof_pointer());
  c.text[kFree] = NumberText(r.free_pointer());
  c.availability = r.availability();
  c.text[kReserved] = std::string(1, r.bytes()[EofRecord::kReservedOffset]);
  c.text[kLrl] = NumberText(r.lrl());
  c.text[kDate] = r.mod_date();
  return c;
}

// The record's bytes with the copy's values in their fields.
std::string PutBack(const EditCopy& c, const std::string& bytes) {
  // Starts from the bytes as read and not from an empty record, so that whatever the copy does not
  // hold is carried over.
  EofRecord r(bytes);
  r.set_name(c.text[kName]);
  r.set_buffer(FirstOrBlank(c.text[kBuffer]));
  // SetLine has already refused texts that do not fit, so the 0 here is only a fallback.
  r.set_eof_pointer(Fitting(c.text[kEof]).value_or(0));
  r.set_free_pointer(Fitting(c.text[kFree]).value_or(0));
  r.set_lrl(Fitting(c.text[kLrl]).value_or(0));
  r.set_mod_date(c.text[kDate]);
  // Taken after the setters, so that it holds their changes; the availability and reserved bytes
  // are then put straight into it.
  std::string out = r.bytes();
  out[EofRecord::kAvailOffset] = static_cast<char>(c.availability);
  out[EofRecord::kReservedOffset] = FirstOrBlank(c.text[kReserved]);
  return out;
}

void ShowCopy(Screen& screen, const EditCopy& c, const std::string& notice) {
  screen.Clear();
  LineOutput& out = screen.out();
  for (int line = 1; line <= kLines; ++line) {
    out.Text(kLabels[line - 1]);
    if (line == kAvailability) {
      // Bit 0 set means in use, hence the NOT.
      out.Text((c.availability & 1) ? "NOT " : "").Text("Available");
    } else if (line != kReserved) {
      out.Text(c.text[line]);
    }
    out.EndLine();
  }
  out.EndLine();
  if (!notice.empty()) out.Line(notice);
}

// Takes a new text for `line`; a refusal is left in `*notice`.
void SetLine(EditCopy* c, int line, const std::string& text, std::string* notice) {
  if (line == kAvailability) {
    double v = NumericValue(text);
    // Only exactly 0 or 1 is taken, and just bit 0 changes: with 6 stored, an answer of 1 gives (6
    // & ~1) | 1 = 7. Other numbers are passed over without a notice.
    if (v == 0 || v == 1) c->availability = (c->availability & ~1) | static_cast<int>(v);
    return;
  }
  if ((line == kEof || line == kFree || line == kLrl) && !Fitting(text)) {
    *notice = "The answer " + text + " does not fit -32768 to 32767; line " + std::to_string(line) +
              " is unchanged.";
    return;
  }
  // Keeps the text as typed, so 12.7 stays on the screen although PutBack writes 12.
  c->text[line] = text;
}

// The entry screen of one record, until END, end or "["; returns that answer.
std::optional<std::string> EntryScreen(Screen& screen, EditCopy* c) {
  std::string notice;
  for (;;) {
    ShowCopy(screen, *c, notice);
    notice.clear();
    std::optional<std::string> answer = screen.LineEntry("ENTER LINE # TO EDIT");
    if (!answer) return std::nullopt;
    if (IsEnd(*answer) || *answer == "[") return answer;
    int line = Choice(*answer, kLines);
    if (line == 0) continue;
    std::optional<std::string> text = screen.LineEntry("ENTER NEW LINE");
    if (!text) return std::nullopt;
    // Set before the text is checked, so a refused entry also marks the record, which is then
    // written with its old value in that line.
    c->changed = true;
    SetLine(c, line, *text, &notice);
  }
}

class EofEditor {
 public:
  explicit EofEditor(Session& s) : s_(s) {}
  Outcome Run();

 private:
  // Edits the records of one range; `*stopped` when "[" ended the editor.
  Outcome EditRange(int first, int last, bool* stopped);

  Session& s_;
  std::unique_ptr<HelpFile> help_;
};

Outcome EofEditor::Run() {
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s_.files(), &help_));
  std::string ranges;
  CHECKBOOK_RETURN_IF_ERROR(help_->Read(kRangesRecord, &ranges));
  // Both ranges are checked before the first record is shown. A corruption status closes the file
  // and becomes a message on the screen; other failures are returned as they are.
  Status in_file = CheckRangesInFile(*help_, RangesRecord(ranges));
  if (in_file.IsCorruption()) {
    CHECKBOOK_RETURN_IF_ERROR(CloseHelp(&help_));
    return ShowRefusal(s_.screen, in_file.message());
  }
  CHECKBOOK_RETURN_IF_ERROR(in_file);
  for (int range = 1; range <= 2; ++range) {
    std::string bytes;
    // Read again for each range, so the second one is taken from the file as it stands after the
    // first was edited.
    CHECKBOOK_RETURN_IF_ERROR(help_->Read(kRangesRecord, &bytes));
    RangesRecord r12(bytes);
    int first = range == 1 ? r12.first_first() : r12.second_first();
    int last = range == 1 ? r12.first_last() : r12.second_last();
    // A second range that starts at 0 is not set, and there is nothing more to edit.
    if (range == 2 && first == 0) break;
    bool stopped = false;
    Outcome r = EditRange(first, last, &stopped);
    if (!r.ok()) return r;
    if (stopped) break;
  }
  return CloseHelp(&help_);
}

Outcome EofEditor::EditRange(int first, int last, bool* stopped) {
  Span span = RangeSpan(first, last);
  for (int r = span.first; r <= span.last; ++r) {
    std::string bytes;
    CHECKBOOK_RETURN_IF_ERROR(help_->Read(r, &bytes));
    EditCopy copy = MakeCopy(EofRecord(bytes));
    std::optional<std::string> how = EntryScreen(s_.screen, &copy);
    if (!how) return Flow::kInputEnded;
    // Leaves before the save below, so changes to the record on the screen are dropped, while
    // records left earlier with END are already written.
    if (*how == "[") {
      *stopped = true;
      break;
    }
    if (copy.changed) {
      CHECKBOOK_RETURN_IF_ERROR(Save(s_, "EOF RECORD " + std::to_string(r) + " SAVED",
                                     [&] { return help_->Write(r, PutBack(copy, bytes)); }));
    }
  }
  return Status::Ok();
}

}  // namespace

Outcome EditEofRecords(Session& s) { return EofEditor(s).Run(); }

Outcome ResetCatalogue(Session& s) {
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s.files(), &help));
  Status reset = Save(s, "CATALOGUE RESET", [&] {
    // The steps run in this order and the first failure returns, so the ranges and drives are not
    // touched if the mark cannot be written.
    CHECKBOOK_RETURN_IF_ERROR(help->Update<EofRecord>(kResetMarkRecord, MarkResetRecord23));
    CHECKBOOK_RETURN_IF_ERROR(help->Update<RangesRecord>(kRangesRecord, [](RangesRecord* r12) {
      // ResetCatalogueRanges fills a ranges record and a drive record together, but an update
      // handles one record. It is therefore called twice, and each time the other result goes into
      // a throwaway.
      DriveRecord unused;
      ResetCatalogueRanges(r12, &unused);
    }));
    return help->Update<DriveRecord>(kDriveRecord, [](DriveRecord* r6) {
      RangesRecord unused;
      ResetCatalogueRanges(&unused, r6);
    });
  });
  CHECKBOOK_RETURN_IF_ERROR(reset);
  return CloseHelp(&help);
}

}  // namespace checkbook::kelbrin
