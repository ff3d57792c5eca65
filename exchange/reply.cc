#include "exchange/reply.h"

#include <algorithm>

#include "foundation/commands.h"
#include "foundation/cp437.h"
#include "foundation/text.h"

namespace checkbook::exchange {

namespace {

// UTF-8 without a control character: C0 and DEL as bytes, C1 as the two
// bytes of UTF-8 (some terminals obey U+009B as an escape).
std::string Shown(std::string_view text) {
  // Plain ASCII, as most text is, is shown as it is.
  if (std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
      })) {
    return std::string(text);
  }
  std::string out = Utf8OrCp437ToUtf8(text);
  MaskControls(&out, '?');
  for (size_t at = out.find('\xC2'); at != std::string::npos; at = out.find('\xC2', at + 1)) {
    if (static_cast<unsigned char>(out[at + 1]) < 0xA0) out.replace(at, 2, "?");
  }
  return out;
}

void AppendShownLines(std::string_view text, std::string* out) {
  for (;;) {
    const size_t end = text.find('\n');
    *out += Shown(text.substr(0, end));
    if (end == std::string_view::npos) return;
    *out += '\n';
    text.remove_prefix(end + 1);
  }
}

std::string Line(const std::string& word, std::string_view why) {
  // Plain line feeds: the lines are for scripts.
  return "checkbook " + word + ": " + Shown(why) + "\n";
}

}  // namespace

std::string Sentence(std::string_view why) {
  return std::string(why) + (why.ends_with('.') ? "" : ".");
}

int Reply::Fail(std::string_view why, int status) const {
  *err += Line(word, Sentence(why));
  return status;
}

int Reply::Misuse(std::string_view why) const {
  // A usage line, no sentence.
  const CommandWord* c = FindCommand(word);
  *err += Line(word, std::string(why) + "; usage: " + (c ? c->usage : ""));
  return kUsage;
}

void Reply::Note(std::string_view what) const { *err += Line(word, "NOTE " + std::string(what)); }

void Reply::Say(std::string_view lines) const { AppendShownLines(lines, out); }

void WriteShown(std::string_view lines, Output& out) {
  std::string shown;
  AppendShownLines(lines, &shown);
  out.Write(shown);
}

}  // namespace checkbook::exchange
