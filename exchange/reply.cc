#include "exchange/reply.h"

#include "foundation/commands.h"
#include "foundation/text.h"

namespace checkbook::exchange {

namespace {

std::string PrintableLines(std::string_view text) {
  std::string out;
  for (;;) {
    const size_t end = text.find('\n');
    out += Printable(text.substr(0, end), '?');
    if (end == std::string_view::npos) return out;
    out += '\n';
    text.remove_prefix(end + 1);
  }
}

}  // namespace

int Reply::Fail(std::string_view why, int status) const {
  // Plain line feeds: the lines are for scripts.
  *err += "checkbook " + word + ": " + Printable(why, '?') + "\n";
  return status;
}

int Reply::Misuse(std::string_view why) const {
  const CommandWord* c = FindCommand(word);
  return Fail(std::string(why) + "; usage: " + (c ? c->usage : ""), kUsage);
}

void Reply::Note(std::string_view what) const {
  *err += "checkbook " + word + ": NOTE " + Printable(what, '?') + "\n";
}

void Reply::Say(std::string_view lines) const { *out += PrintableLines(lines); }

}  // namespace checkbook::exchange
