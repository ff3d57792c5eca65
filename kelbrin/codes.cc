/*
 * Keeps one codes record in memory while a loop shows it, takes a key and edits it. Show also
 * hands the codes to the running screen, so a change takes effect at the next showing. Each change
 * is saved before that showing, which is why leaving only closes the file. The helpers return an
 * empty optional when input ends, and EditCodes turns it into Flow::kInputEnded.
 */
#include "kelbrin/codes.h"

#include <cmath>
#include <optional>
#include <string>

#include "foundation/text.h"

namespace checkbook::kelbrin {

namespace {

constexpr int kMaxLength = 4;
constexpr int kMaxByte = 255;

// Goes through unsigned char so that byte 0xFF reads as 255; where char is signed, a direct
// conversion would give -1.
int ByteValue(char c) { return static_cast<unsigned char>(c); }

// The clear-screen code as this editor takes it: none for a length above 4.
std::string ClearCode(const CodesRecord& r7) {
  return r7.clear_length() > kMaxLength ? std::string() : r7.clear_code();
}

void Show(Session& s, const CodesRecord& r7) {
  ScreenSetup setup = s.screen.setup();
  setup.clear_code = ClearCode(r7);
  setup.backspace = r7.backspace();
  // Must come before Clear, so that the screen is already cleared with the codes about to be
  // shown.
  s.screen.set_setup(setup);

  s.screen.Clear();
  LineOutput& out = s.out();
  const std::string code = ClearCode(r7);
  // The length is that of the code in use, not the stored one: a stored length of 9 shows as 0.
  out.Text("Length of Clear Screen is").Number(static_cast<long>(code.size())).EndLine();
  out.Text("   Clear Screen Codes are: ");
  if (!code.empty()) {
    for (char c : code) out.Number(ByteValue(c));
    out.EndLine();
  }
  out.EndLine();
  out.Text("The Backspace Character Code is: ").Number(ByteValue(r7.backspace())).EndLine();
  out.EndLine();
  out.Text("Edit <C>lear Screen, <B>ackspace or <E>xit ");
}

// A number from `lo` to `hi`, asked until one comes; nullopt when input ended.
std::optional<int> AskUntil(Screen& screen, std::string_view prompt, int lo, int hi,
                            int character = 0) {
  for (;;) {
    if (character) screen.out().Text("  Character").Number(character).NextZone();
    int v = 0;
    // The refusal text is dropped; a number out of range just brings the same question again.
    std::string refusal;
    std::optional<bool> taken = RangedEntry(screen, prompt, lo, hi, &v, &refusal);
    if (!taken) return std::nullopt;
    if (*taken) return v;
  }
}

// False when input ended.
std::optional<bool> EditClearCode(Session& s, CodesRecord* r7) {
  std::optional<int> m =
      AskUntil(s.screen, "How many characters should there be (1 to 4)", 1, kMaxLength);
  if (!m) return std::nullopt;
  // The bytes are gathered here and set together after the last one, so input ending halfway
  // leaves the record untouched.
  std::string code;
  for (int i = 1; i <= *m; ++i) {
    std::optional<int> c = AskUntil(s.screen, "", 0, kMaxByte, i);
    if (!c) return std::nullopt;
    code.push_back(static_cast<char>(*c));
  }
  r7->set_clear_code(code);
  return true;
}

// True with `*changed` when a byte was typed; an empty answer changes nothing.
std::optional<bool> EditBackspace(Session& s, CodesRecord* r7, bool* changed) {
  *changed = false;
  for (;;) {
    std::optional<std::string> answer = s.screen.LineEntry("What is the Backspace Code");
    if (!answer) return std::nullopt;
    if (answer->empty()) return true;
    // The fraction is cut off before the range test, so 8.9 is taken as 8 and 255.5 as 255.
    double v = std::trunc(NumericValue(*answer));
    if (v >= 0 && v <= kMaxByte) {
      // Converted by way of int, because a double such as 200 does not fit a signed char and
      // converting it directly would be undefined.
      r7->set_backspace(static_cast<char>(static_cast<int>(v)));
      *changed = true;
      return true;
    }
  }
}

}  // namespace

Outcome EditCodes(Session& s) {
  std::unique_ptr<HelpFile> help;
  CHECKBOOK_RETURN_IF_ERROR(HelpFile::Open(s.files(), &help));
  std::string bytes;
  CHECKBOOK_RETURN_IF_ERROR(help->Read(kCodesRecord, &bytes));
  CodesRecord r7(bytes);
  for (;;) {
    Show(s, r7);
    std::optional<char> key = s.screen.BlinkWait(Screen::BlinkStyle::kWritesMark);
    if (!key) return Flow::kInputEnded;
    if (*key == 'E' || *key == 'e') return CloseHelp(&help);
    bool changed = false;
    if (*key == 'C' || *key == 'c') {
      if (!EditClearCode(s, &r7)) return Flow::kInputEnded;
      // Set even if the same bytes were typed again; the record is then written all the same.
      changed = true;
    } else if (*key == 'B' || *key == 'b') {
      if (!EditBackspace(s, &r7, &changed)) return Flow::kInputEnded;
    }
    if (changed) {
      CHECKBOOK_RETURN_IF_ERROR(
          Save(s, "CODES SAVED", [&] { return help->Write(kCodesRecord, r7.bytes()); }));
    }
  }
}

}  // namespace checkbook::kelbrin
