/*
 * Lists the account's checks with a tick box each, and previews or prints the ticked ones.
 * PrintChecks reads the setup once and gives it to a PrintScreen, whose Run draws, waits for a key
 * and acts on it until E, ESC or a flow that ends the screen. Load rebuilds the checks and their
 * ticks together. The list and OfferToPrint share PrintRun, which keeps a fixed order: ask about
 * reprints, lay out, send, ask about the result, record. Input that ends at a question travels up
 * as nullopt and leaves as kInputEnded.
 */
#include "register/print_screen.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "book/check_output.h"
#include "book/check_run.h"
#include "book/entry_rules.h"
#include "book/printed_checks.h"
#include "foundation/file_name.h"
#include "foundation/text.h"
#include "register/layout.h"
#include "register/list_view.h"

namespace checkbook::check_register {

namespace {

// The lines of a preview: rows 4 to 21, all 79 columns of a check's line.
constexpr int kPreviewFirstRow = 4, kPreviewRows = 18;

// What a run takes from the book beyond its records.
struct Setup {
  CheckFormatRecord format;
  CheckSettings settings;
};

// Stops at the first failure, so the settings are read only once the format is known to print.
// PrintChecks shows the failure's message; OfferToPrint drops it and asks nothing.
Status ReadSetup(Ui& ui, Setup* setup) {
  CHECKBOOK_RETURN_IF_ERROR(ReadCheckFormat(ui.store.files(), &setup->format));
  CHECKBOOK_RETURN_IF_ERROR(CheckFormatPrints(setup->format));
  return ReadCheckSettings(ui.platform.settings, &setup->settings);
}

// Text longer than the width keeps its first characters, so the columns after it stay in place.
std::string Right(const std::string& text, size_t width) {
  return text.size() >= width ? text.substr(0, width)
                              : std::string(width - text.size(), ' ') + text;
}

bool One(const std::vector<RegisterCheck>& checks) { return checks.size() == 1; }

// What the check takes from the account: a split entry's parts with their
// signs.
Amount CheckAmount(const AccountRecords& records, EntrySpan span) {
  // The minus turns a split's signed sum round, so that money leaving the account shows as a
  // positive amount, like that of a plain check.
  return span.split() ? -EntrySignedAmount(records, span) : EntryAmount(records.entry(span.first));
}

// Prints `checks`, in the order given, asking first about those printed
// before and afterwards whether they came out right; only a Y then records
// them as printed. What became of them, for the message line; nullopt once
// input has ended.
std::optional<std::string> PrintRun(Ui& ui, const Setup& setup,
                                    const std::vector<RegisterCheck>& checks) {
  // The question names only these checks, but any answer except yes gives up the whole run,
  // including the checks not printed before.
  std::vector<RegisterCheck> before;
  for (const RegisterCheck& c : checks) {
    if (!c.printed_on.empty()) before.push_back(c);
  }
  if (!before.empty()) {
    std::optional<bool> yes =
        AskYes(ui.screen, ui.canvas, kKeysRow,
               NameChecks(before) + (One(before) ? " WAS" : " WERE") + " PRINTED BEFORE. PRINT " +
                   (One(before) ? "IT" : "THEM") + " AGAIN");
    if (!yes) return std::nullopt;
    if (!*yes) return "NOTHING WAS PRINTED.";
  }
  CheckRun run;
  // The whole run is laid out before any of it is sent, so a refusal here leaves nothing half
  // printed.
  Status s = LayOutRun(setup.format, setup.settings.fill, ui.records, checks, ui.today, &run);
  if (!s.ok()) return s.message() + " NOTHING WAS PRINTED.";
  std::string where;
  s = SendRun(ui.platform, setup.settings, "", run, &where);
  // The run had already been handed over for output, so this message speaks only of the record and
  // not of what reached the paper.
  if (!s.ok()) return s.message() + " NOTHING WAS RECORDED AS PRINTED.";
  const std::string done =
      NameChecks(run.checks) + (One(run.checks) ? " WAS" : " WERE") + " PRINTED " + where;
  std::optional<bool> yes =
      AskYes(ui.screen, ui.canvas, kKeysRow,
             done + ". DID " + (One(run.checks) ? "IT" : "THEY") + " COME OUT RIGHT");
  // Input that ends here leaves the run sent but unrecorded, just as a no would.
  if (!yes) return std::nullopt;
  if (!*yes) return done + (One(run.checks) ? ", AND IS" : ", AND ARE") + " LEFT UNPRINTED.";
  s = RecordPrinted(ui.store.files(), ui.store.account_book(), run.printed);
  // The run is already out by now, so a failure to record it is told together with where it was
  // printed.
  if (!s.ok()) return done + ", BUT COULD NOT BE RECORDED AS PRINTED: " + s.message();
  return done + " AND RECORDED AS PRINTED.";
}

class PrintScreen {
 public:
  PrintScreen(Ui& ui, Setup setup) : ui_(ui), setup_(std::move(setup)) {}
  Flow Run(int chosen);

 private:
  // The checks and their printing read again; the unprinted ticked.
  void Load();
  void Draw();
  std::string Line(size_t i, bool chosen) const;
  std::string Detail() const;
  std::vector<RegisterCheck> Ticked() const;
  Flow Print();
  Flow Preview();
  // A page that is no check (the test check, the alignment page).
  void PrintPage(bool test);

  Ui& ui_;
  Setup setup_;
  std::vector<RegisterCheck> checks_;  // record order
  // Same length and order as checks_; an index into one is an index into the other.
  std::vector<bool> ticked_;
  // Its `below` stays empty here, so an item's number is also its row.
  ListView view_;
  std::string message_;
};

void PrintScreen::Load() {
  PrintedChecks printed;
  Status s = printed.Read(ui_.store.files(), ui_.store.account_book());
  if (!s.ok()) message_ = s.message();
  checks_ = RegisterChecks(ui_.records, printed);
  // Earlier ticks are lost: an unprinted check the user had left out comes back ticked, and a
  // printed one ticked for a second run comes back without its tick.
  ticked_.assign(checks_.size(), false);
  for (size_t i = 0; i < checks_.size(); ++i) {
    ticked_[i] = !checks_[i].voided && checks_[i].printed_on.empty();
  }
  view_.count = static_cast<int>(checks_.size());
  // The new list may be shorter than the one before, so chosen and top are brought back inside it.
  view_.Clamp();
}

std::vector<RegisterCheck> PrintScreen::Ticked() const {
  std::vector<RegisterCheck> out;
  for (size_t i = 0; i < checks_.size(); ++i) {
    if (ticked_[i]) out.push_back(checks_[i]);
  }
  // Sorts the copy only; sorting checks_ itself would part the checks from their ticks.
  SortForPrinting(&out);
  return out;
}

std::string PrintScreen::Line(size_t i, bool chosen) const {
  const RegisterCheck& c = checks_[i];
  const CheckEntry& e = ui_.records.entry(c.span.first);
  // A stored date that is no valid date is shown as it stands, held to the same 8 columns.
  const std::string date = IsDate(e.date()) ? ShowDate(e.date()) : Field(Printable(e.date()), 8);
  std::string printed = c.printed_on.empty() ? "" : ShowDate(c.printed_on);
  // A void check keeps the date of its printing: VOID alone if it was not printed, otherwise VOID
  // and the date.
  if (c.voided) printed = printed.empty() ? "VOID" : "VOID " + printed;
  std::string line;
  line += chosen ? kMarker : ' ';
  line += std::string("[") + (ticked_[i] ? kReconciled : ' ') + "] ";
  line += Right(std::to_string(c.span.first), 5) + " " + Printable(e.check_number()) + " " + date +
          " " + Printable(e.payee()) + " " + AmountColumn(CheckAmount(ui_.records, c.span), 11) +
          "  " + printed;
  return line;
}

std::string PrintScreen::Detail() const {
  // On an empty list Clamp leaves chosen at 0, which would index past the end of checks_.
  if (checks_.empty()) return "";
  const RegisterCheck& c = checks_[static_cast<size_t>(view_.chosen)];
  const CheckEntry& e = ui_.records.entry(c.span.first);
  std::string line;
  const std::string memo = Trim(Printable(e.description()));
  if (!memo.empty()) line += "MEMO: " + memo + "   ";
  if (c.span.split()) line += "SPLIT IN " + std::to_string(c.span.records()) + "   ";
  line += c.printed_on.empty() ? "NOT PRINTED YET" : "PRINTED ON " + ShowDate(c.printed_on);
  if (c.voided) line += ", VOID";
  return line;
}

void PrintScreen::Draw() {
  const std::vector<RegisterCheck> ticked = Ticked();
  ui_.Heading("PRINT CHECKS", std::to_string(ticked.size()) + " OF " +
                                  std::to_string(checks_.size()) + " CHECKS TICKED");
  Canvas& c = ui_.canvas;
  c.Row(kFrameTopRow, FrameTop());
  // The five blanks stand over what Line puts first: one column for the marker and four for the
  // tick box and its space.
  c.Row(kHeaderRow, Framed("     " + Right("REC", 5) + " " + Right("CHK#", 5) + "   DATE   " +
                           Field("PAYEE", 20) + " " + Right("AMOUNT", 11) + "  PRINTED"));
  c.Row(kRuleRow, FrameRule());
  for (int i = 0; i < kLineRows; ++i) {
    const int n = view_.top + i;
    if (n < view_.count) {
      const bool chosen = n == view_.chosen;
      c.Row(kFirstLineRow + i, Framed(Line(static_cast<size_t>(n), chosen)), chosen ? 2 : 0,
            chosen ? 79 : 0);
    } else {
      c.Row(kFirstLineRow + i,
            Framed(checks_.empty() && i == 2 ? "   THE REGISTER HOLDS NO CHECK YET." : ""));
    }
  }
  c.Row(kFrameBottomRow, FrameBottom());
  Amount total;
  for (const RegisterCheck& t : ticked) (void)total.Add(CheckAmount(ui_.records, t.span));
  const std::string where =
      setup_.settings.pdf.empty() ? "ON THE PRINTER" : "INTO " + UpperLeaf(setup_.settings.pdf);
  // A message takes the place of the chosen check's details until the next key, when Run clears
  // it.
  ui_.Message(message_.empty() ? Detail() : message_,
              "TICKED " + AmountText(total) + "    " + where + ", " +
                  std::to_string(setup_.format.check_length()) + " LINES A CHECK");
  c.Row(kKeysRow, " SPACE TICKS  U THE UNPRINTED  N NONE  V PREVIEW  P PRINT  T TEST CHECK OF X'S");
  c.Row(kKeys2Row, " A ALIGNMENT PAGE    ARROWS, PAGE UP/DOWN, HOME AND END MOVE    E BACK");
  c.Cursor(checks_.empty() ? kFirstLineRow : kFirstLineRow + view_.chosen - view_.top, 2);
}

Flow PrintScreen::Print() {
  const std::vector<RegisterCheck> ticked = Ticked();
  if (ticked.empty()) {
    message_ = "NO CHECK IS TICKED: SPACE TICKS THE ONE CHOSEN, U THE UNPRINTED.";
    return Flow::kGoOn;
  }
  std::optional<std::string> said = PrintRun(ui_, setup_, ticked);
  if (!said) return Flow::kInputEnded;
  // Asked before Load, which would read the store's files again.
  if (ui_.store.stopped()) return Flow::kStop;
  Load();
  // Set after Load, which may leave a message of its own.
  message_ = *said;
  return Flow::kGoOn;
}

Flow PrintScreen::Preview() {
  const std::vector<RegisterCheck> ticked = Ticked();
  CheckRun run;
  // An empty choice is made a failed status, so that it leaves by the same way as a layout that is
  // refused.
  Status s =
      ticked.empty()
          ? Status::InvalidArgument(
                "NO CHECK IS TICKED: SPACE TICKS THE ONE CHOSEN, U THE UNPRINTED.")
          : LayOutRun(setup_.format, setup_.settings.fill, ui_.records, ticked, ui_.today, &run);
  if (!s.ok()) {
    message_ = s.message();
    return Flow::kGoOn;
  }
  const int length = run.check_length;
  const int total = static_cast<int>(run.lines.size());
  int top = 0;
  Canvas& c = ui_.canvas;
  for (;;) {
    const RegisterCheck& at = run.checks[static_cast<size_t>(top / length)];
    ui_.Heading("PREVIEW OF THE CHECKS", "LINES " + std::to_string(top + 1) + "-" +
                                             std::to_string(std::min(total, top + kPreviewRows)) +
                                             " OF " + std::to_string(total));
    for (int i = 0; i < kPreviewRows; ++i) {
      const int n = top + i;
      c.Row(kPreviewFirstRow + i, n < total ? run.lines[static_cast<size_t>(n)] : "");
    }
    ui_.Message("AT THE TOP: LINE " + std::to_string(top % length + 1) + " OF " + NameChecks({at}) +
                    " (RECORD " + std::to_string(at.span.first) + "), " +
                    std::to_string(top / length + 1) + " OF " + std::to_string(run.checks.size()),
                "AS THEY WILL PRINT: " + std::to_string(length) + " LINES A CHECK, 79 COLUMNS");
    c.Row(kKeysRow, " ARROWS, PAGE UP/DOWN, HOME AND END MOVE");
    c.Row(kKeys2Row, " P PRINTS THEM    E BACK TO THE CHECKS");
    c.Cursor(kKeysRow, 2);
    std::optional<Key> key = ui_.screen.WaitAnyKey();
    if (!key) return Flow::kInputEnded;
    // toupper is defined only for unsigned char values and EOF, hence the cast; a key that is no
    // character becomes 0 and matches no command.
    const char k =
        key->is_char() ? static_cast<char>(std::toupper(static_cast<unsigned char>(key->ch))) : 0;
    // Nine checks of 6 lines make 54 lines, so with 18 rows the last top is 36. A run that fits on
    // the screen gives 0 and does not scroll.
    const int last_top = std::max(0, total - kPreviewRows);
    if (key->is(NavKey::kUp)) top -= 1;
    if (key->is(NavKey::kDown)) top += 1;
    if (key->is(NavKey::kPageUp)) top -= kPreviewRows;
    if (key->is(NavKey::kPageDown)) top += kPreviewRows;
    if (key->is(NavKey::kHome)) top = 0;
    if (key->is(NavKey::kEnd)) top = last_top;
    top = std::max(0, std::min(top, last_top));
    if (k == 'E' || k == '\x1b') break;
    // Print takes the ticks and lays them out afresh. Its return also ends the preview, so its
    // message appears on the list.
    if (k == 'P') return Print();
  }
  return Flow::kGoOn;
}

// No question follows and nothing is recorded, as the page stands for no check in the register. A
// failed layout skips the sending, and either failure reaches the message through `s`.
void PrintScreen::PrintPage(bool test) {
  CheckRun page;
  Status s = test ? LayOutTestCheck(setup_.format, setup_.settings.fill, &page)
                  : LayOutAlignment(setup_.format, &page);
  std::string where;
  if (s.ok()) s = SendRun(ui_.platform, setup_.settings, "", page, &where);
  message_ = !s.ok() ? s.message() + " NOTHING WAS PRINTED."
             : test  ? "A TEST CHECK OF X'S WAS PRINTED " + where + ": HOLD IT AGAINST A FORM."
                     : "THE ALIGNMENT PAGE WAS PRINTED " + where + ": LAY IT OVER A FORM.";
}

Flow PrintScreen::Run(int chosen) {
  Load();
  // The last check is the choice when the register's record belongs to no check.
  view_.ToEnd();
  for (size_t i = 0; i < checks_.size(); ++i) {
    // Any record of a split finds its check: with a span of 11 to 13, a chosen record 12 opens the
    // list on that entry.
    if (checks_[i].span.first <= chosen && chosen <= checks_[i].span.last) {
      view_.chosen = static_cast<int>(i);
    }
  }
  view_.Clamp();
  ui_.canvas.Clear();
  for (;;) {
    Draw();
    std::optional<Key> key = ui_.screen.WaitAnyKey();
    if (!key) return Flow::kInputEnded;
    message_.clear();
    bool reloaded = false;
    // Comes before the key is acted on, so that a tick or a print is not applied to checks that
    // have changed meanwhile. After a reload the key is dropped, and the user sees the new list
    // first.
    Status r = ui_.ReloadIfChanged(&reloaded);
    if (ui_.store.stopped()) return Flow::kStop;
    if (reloaded) {
      // The ticks were of the checks as they were: they start again.
      Load();
      message_ =
          r.ok() ? "ANOTHER SESSION CHANGED THE ACCOUNT: THE CHECKS ARE READ AGAIN." : r.message();
      continue;
    }
    if (view_.Move(*key)) continue;
    const char k =
        key->is_char() ? static_cast<char>(std::toupper(static_cast<unsigned char>(key->ch))) : 0;
    Flow f = Flow::kGoOn;
    if (k == 'E' || k == '\x1b') return Flow::kGoOn;
    // Space also ticks a check printed before; PrintRun then asks before printing it again.
    if (k == ' ' && !checks_.empty()) {
      const auto i = static_cast<size_t>(view_.chosen);
      ticked_[i] = !ticked_[i];
    } else if (k == 'U') {
      for (size_t i = 0; i < checks_.size(); ++i) {
        // Sets every tick anew by Load's rule, so ticks on printed or void checks are taken off as
        // well.
        ticked_[i] = !checks_[i].voided && checks_[i].printed_on.empty();
      }
    } else if (k == 'N') {
      ticked_.assign(checks_.size(), false);
    } else if (k == 'P') {
      f = Print();
    } else if (k == 'V') {
      f = Preview();
    } else if (k == 'T' || k == 'A') {
      PrintPage(k == 'T');
    }
    // Only Print and Preview can change `f`; their ending flows close the screen at once.
    if (f != Flow::kGoOn) return f;
  }
}

}  // namespace

Flow PrintChecks(Ui& ui, int chosen, std::string* message) {
  Setup setup;
  Status s = ReadSetup(ui, &setup);
  if (!s.ok()) {
    *message = s.message();
    // Going on without opening the screen leaves the user on the register, with the reason in
    // `*message`.
    return Flow::kGoOn;
  }
  Flow f = PrintScreen(ui, std::move(setup)).Run(chosen);
  if (f == Flow::kGoOn) ui.canvas.Clear();
  return f;
}

Flow OfferToPrint(Ui& ui, int record, std::string* message) {
  Setup setup;
  PrintedChecks printed;
  // A book without a check format has no form to print on: nothing is asked.
  if (!ReadSetup(ui, &setup).ok() ||
      !printed.Read(ui.store.files(), ui.store.account_book()).ok()) {
    return Flow::kGoOn;
  }
  for (const RegisterCheck& c : RegisterChecks(ui.records, printed)) {
    // `record` must be the first record of its entry. For an entry that is no check the loop finds
    // no match, and nothing is asked.
    if (c.span.first != record) continue;
    std::optional<bool> yes =
        AskYes(ui.screen, ui.canvas, kKeysRow, "PRINT " + NameChecks({c}) + " NOW");
    if (!yes) return Flow::kInputEnded;
    // A no leaves `*message` untouched, so what the form said about the saved record still stands.
    if (!*yes) return Flow::kGoOn;
    std::optional<std::string> said = PrintRun(ui, setup, {c});
    if (!said) return Flow::kInputEnded;
    *message = *said;
  }
  return Flow::kGoOn;
}

}  // namespace checkbook::check_register
