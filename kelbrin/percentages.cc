/*
 * Edits one of two four-value tables that share a HELP.DAT record. Each round reads the record,
 * copies the chosen table out with Take, asks for a value number and its new text, puts the table
 * back with Put and saves the record. The other table travels along unchanged in the same
 * PercentRecord.
 */
#include "kelbrin/percentages.h"

#include <array>
#include <optional>
#include <string>

#include "foundation/text.h"

namespace checkbook::kelbrin {

namespace {

// The array has one element more than this, so that values 1 to 4 index it directly; element 0 is
// unused.
constexpr int kValues = 4;

using Values = std::array<std::string, kValues + 1>;  // by value number

const char* Title(PercentTable t) {
  return t == PercentTable::kDepreciation ? "** 1st Year Depreciation Percentages **"
                                          : "** Allowable % for Investment Credit **";
}

Values Take(PercentTable t, const PercentRecord& r5) {
  Values v;
  for (int k = 1; k <= kValues; ++k) {
    v[k] = t == PercentTable::kDepreciation ? r5.depreciation(k) : r5.credit(k);
  }
  return v;
}

// Sets all four values, though one has changed; the other three go back as Take read them.
void Put(PercentTable t, const Values& v, PercentRecord* r5) {
  for (int k = 1; k <= kValues; ++k) {
    if (t == PercentTable::kDepreciation) {
      r5->set_depreciation(k, v[k]);
    } else {
      r5->set_credit(k, v[k]);
    }
  }
}

void Show(Session& s, PercentTable t, const Values& v) {
  s.screen.Clear();
  LineOutput& out = s.out();
  out.Line(Title(t)).EndLine();
  for (int k = 1; k <= kValues; ++k) out.Number(k).NextZone().Line(v[k]);
  out.EndLine();
}

}  // namespace

Outcome EditPercentages(Session& s, PercentTable table) {
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s.files(), &help));
  for (;;) {
    std::string bytes;
    // Read again in every round, so the screen shows what the last save left in the file.
    CHECKBOOK_RETURN_IF_ERROR(help->Read(kPercentRecord, &bytes));
    PercentRecord r5(bytes);
    Values values = Take(table, r5);
    int k = 0;
    while (k == 0) {
      Show(s, table, values);
      std::optional<std::string> answer = s.screen.LineEntry("WHICH VALUE DO YOU WANT TO CHANGE");
      if (!answer) return Flow::kInputEnded;
      if (IsEnd(*answer)) return CloseHelp(&help);
      // An answer such as "5" or "2.5" gives 0, which shows the table and asks again.
      k = Choice(*answer, kValues);
    }
    std::optional<std::string> value = s.screen.LineEntry("ENTER VALUE");
    if (!value) return Flow::kInputEnded;
    // Text is stored as typed, so ".25" becomes ".25 " with a blank filling the fourth place.
    values[k] = Field(*value, PercentRecord::kValueWidth);
    Put(table, values, &r5);
    CHECKBOOK_RETURN_IF_ERROR(
        Save(s, "PERCENTAGES SAVED", [&] { return help->Write(kPercentRecord, r5.bytes()); }));
  }
}

}  // namespace checkbook::kelbrin
