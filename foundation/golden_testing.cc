/*
 * Turns what a program showed or printed into plain text and compares it with a stored file.
 * Screens and PrinterText make the text, one by rendering the output piece by piece, the other by
 * marking line ends; MatchesGoldenFile then compares it or, in update mode, stores it.
 */
#include "foundation/golden_testing.h"

#include <cstdlib>
#include <fstream>

#include "foundation/screen_grid.h"

namespace checkbook {

namespace {

bool Updating() {
  const char* update = std::getenv("CHECKBOOK_UPDATE_GOLDEN");
  // Only the exact value "1" switches updating on; unset, empty or "0" compares as usual.
  return update && std::string(update) == "1";
}

// Line `n` (from 1) of `text`, without its line end; "" past the end.
std::string LineOf(const std::string& text, size_t n) {
  size_t at = 0;
  for (size_t i = 1; i < n; ++i) {
    at = text.find('\n', at);
    if (at == std::string::npos) return "";
    ++at;
  }
  // When the last line has no line end, find gives npos and the huge count is cut to the rest of
  // the text.
  return text.substr(at, text.find('\n', at) - at);
}

}  // namespace

testing::AssertionResult MatchesGoldenFile(const std::string& actual, const std::string& path) {
  // In update mode nothing is compared, so the test passes whatever the text holds.
  if (Updating()) {
    std::ofstream(path, std::ios::binary) << actual;
    return testing::AssertionSuccess();
  }
  // Opened first so that a missing file fails with its path, not as a difference.
  std::ifstream probe(path, std::ios::binary);
  if (!probe) return testing::AssertionFailure() << "no golden file " << path;
  const std::string want = ReadFile(path);
  if (actual == want) return testing::AssertionSuccess();
  size_t line = 1;
  for (size_t i = 0; i < actual.size() && i < want.size() && actual[i] == want[i]; ++i) {
    if (actual[i] == '\n') ++line;
  }
  return testing::AssertionFailure()
         << path << " differs at line " << line << ":\n  want: \"" << LineOf(want, line)
         << "\"\n  got:  \"" << LineOf(actual, line) << "\"\nthe whole of it:\n"
         << actual;
}

std::string Screens(const std::string& output) {
  const std::string clear = "\x1b[2J";
  std::string text;
  size_t from = 0;
  // The piece before the first clear code is a screen too, so output that starts with the code
  // gives an empty screen 1.
  for (int n = 1;; ++n) {
    size_t at = output.find(clear, from);
    ScreenGrid grid;
    grid.Feed(output.substr(from, at == std::string::npos ? std::string::npos : at - from));
    text += "----- screen " + std::to_string(n) + " -----\n" + grid.Text();
    if (at == std::string::npos) return text;
    // Steps over the code itself, so the next grid is not fed it.
    from = at + clear.size();
  }
}

std::string PrinterText(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Only the pair counts as a line end; a lone CR or LF is copied as it is. "A \r\n\r\n" becomes
    // "A |", then "|".
    if (bytes.compare(i, 2, "\r\n") == 0) {
      out += "|\n";
      ++i;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

}  // namespace checkbook
