/*
 * Reads one line of input key by key, with a default, proposals that complete the typed text, and
 * special keys that end the prompt at once. Each pass of the loop reports changes to the
 * callbacks, redraws the row and handles one key. The typed text, the proposal list and the choice
 * in it are shared by small local functions, so what is shown and what is returned agree.
 */
#include "register/line_entry.h"

#include <cctype>

#include "foundation/text.h"
#include "register/layout.h"

namespace checkbook::check_register {

namespace {

constexpr char kTab = 9;

bool IsBackspace(const Key& k) { return k.is('\b') || k.is('\x7f'); }

// The unsigned cast lets characters above 127 through; as a signed char they would be negative and
// fail the test.
bool Typable(char c) {
  auto u = static_cast<unsigned char>(c);
  return u >= 32 && u != 127;
}

}  // namespace

LineAnswer AskLine(Screen& screen, Canvas& canvas, const LinePrompt& p) {
  const std::string head =
      " " + p.label + (p.default_text.empty() ? "" : " [" + Printable(p.default_text) + "]") + "? ";
  std::string typed = p.initial;
  std::vector<std::string> proposals;
  size_t choice = 0;
  bool dropped = false;  // the user declined the proposals for what is typed
  // A control character cannot be typed, so the first pass sees a difference and calls back even
  // for an empty proposal.
  std::string last_proposal = "\x01";

  auto proposal = [&]() -> std::string {
    if (dropped || typed.empty() || proposals.empty()) return "";
    // Tab only counts up and the remainder wraps it: with three proposals, a choice of 4 is the
    // second one.
    return proposals[choice % proposals.size()];
  };
  auto refresh = [&] {
    proposals = p.propose && !typed.empty() ? p.propose(typed) : std::vector<std::string>{};
    choice = 0;
  };
  auto answer = [&](LineExit exit) {
    LineAnswer a;
    a.exit = exit;
    std::string offered = proposal();
    a.typed = !typed.empty();
    // A proposal on offer wins over the typed text, and the default counts only when nothing was
    // typed. "EL" with ELECTRIC offered returns ELECTRIC.
    a.text = !offered.empty() ? offered : (typed.empty() ? p.default_text : typed);
    return a;
  };
  refresh();
  std::string last_typed = "\x01";
  for (;;) {
    if (p.on_typed && typed != last_typed) p.on_typed(typed);
    last_typed = typed;
    std::string offered = proposal();
    if (p.on_proposal && offered != last_proposal) p.on_proposal(offered);
    last_proposal = offered;
    // What was typed, then the rest of the proposal in reverse video.
    std::string shown = head + typed;
    int from = 0, to = 0;
    // Only the tail is added, so proposals must begin with what was typed. With 12 characters
    // shown and 6 to add, columns 13 to 18 are reversed.
    if (offered.size() > typed.size()) {
      from = static_cast<int>(shown.size()) + 1;
      shown += offered.substr(typed.size());
      to = static_cast<int>(shown.size());
    }
    canvas.Row(p.row, shown, from, to);
    canvas.Cursor(p.row, std::min(static_cast<int>(head.size() + typed.size()) + 1, 79));

    std::optional<Key> key = screen.WaitAnyKey();
    if (!key) return {LineExit::kEnded, "", false};
    const Key& k = *key;
    if (k.is(kEnter)) {
      // Tested before the answer is built, so a proposal cannot replace it. Mixed case such as
      // "End" is ordinary text.
      if (typed == "END" || typed == "end") return {LineExit::kCancel, typed, true};
      return answer(LineExit::kAccept);
    }
    if (k.is(kEscape)) return {LineExit::kCancel, "", false};
    if (k.is(NavKey::kUp)) return {LineExit::kBack, "", false};
    if (p.save_key && k.is(kSaveKey)) return answer(LineExit::kSave);
    if (typed.empty() && p.list_key && (k.is('?') || k.is(NavKey::kF2))) {
      return {LineExit::kList, "", false};
    }
    // Command keys work only on an empty line; after the first letter they are text.
    // `command_keys` must hold capitals.
    if (typed.empty() && k.is_char() && Typable(k.ch)) {
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(k.ch)));
      if (p.command_keys.find(upper) != std::string::npos) {
        return {LineExit::kKey, "", false, upper};
      }
    }
    if (p.slash_key && k.is('/') && (typed.empty() || p.slash_after_text)) {
      return {LineExit::kSlash, typed, !typed.empty()};
    }
    if (p.delete_key && typed.empty() && k.is(NavKey::kDelete)) {
      return {LineExit::kDelete, "", false};
    }
    if (typed.empty() && p.day_keys && k.is('+')) return {LineExit::kNextDay, "", false};
    if (typed.empty() && p.day_keys && k.is('-')) return {LineExit::kPreviousDay, "", false};
    if (IsBackspace(k)) {
      // The first backspace only declines the proposal; the next one takes back a letter.
      if (!proposal().empty() && proposal().size() > typed.size()) {
        dropped = true;
      } else if (!typed.empty()) {
        // Taking letters back offers nothing until one is typed again.
        typed.pop_back();
        refresh();
      }
      continue;
    }
    if (k.is(NavKey::kDelete)) {
      dropped = true;
      continue;
    }
    if (k.is(kTab)) {
      if (!proposals.empty()) {
        // Tab also brings proposals back after they were declined.
        dropped = false;
        ++choice;
      }
      continue;
    }
    // Stops at 78 characters, which leaves column 79 for the cursor.
    if (k.is_char() && Typable(k.ch) && head.size() + typed.size() < 78) {
      typed.push_back(k.ch);
      dropped = false;
      refresh();
    }
  }
}

// No value means that the input ended, which callers must not take for a no. The text around the
// question adds 9 characters, so the cursor stands at its length plus 10.
std::optional<bool> AskYes(Screen& screen, Canvas& canvas, int row, const std::string& question) {
  canvas.Row(row, " " + question + " (Y/N)? ");
  if (row < Canvas::kRows) canvas.Row(row + 1, " Y YES    ANY OTHER KEY NO");
  canvas.Cursor(row, std::min(static_cast<int>(question.size()) + 10, 79));
  std::optional<Key> key = screen.WaitAnyKey();
  if (!key) return std::nullopt;
  return key->is('Y') || key->is('y');
}

}  // namespace checkbook::check_register
