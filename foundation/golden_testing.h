// Golden files for tests: a whole screen or printout against a small text
// file in the test's own testdata/ folder (CHECKBOOK_TESTDATA). With
// CHECKBOOK_UPDATE_GOLDEN=1 in the environment the golden file is written
// instead, for a person to read before it is kept.
#ifndef CHECKBOOK_FOUNDATION_GOLDEN_TESTING_H_
#define CHECKBOOK_FOUNDATION_GOLDEN_TESTING_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/files_testing.h"

namespace checkbook {

// `actual` against the file at `path`; a mismatch names the first line that
// differs, both ways, then shows the whole of `actual`.
testing::AssertionResult MatchesGoldenFile(const std::string& actual, const std::string& path);

#ifdef CHECKBOOK_TESTDATA  // defined for each test program, naming its folder's testdata/
// testdata/<name> of the test's folder.
inline std::string GoldenPath(const std::string& name) {
  return std::string(CHECKBOOK_TESTDATA) + "/" + name;
}
inline std::string Golden(const std::string& name) { return ReadFile(GoldenPath(name)); }
inline testing::AssertionResult MatchesGolden(const std::string& actual, const std::string& name) {
  return MatchesGoldenFile(actual, GoldenPath(name));
}
#endif

// Every screen the output showed in turn: the output is cut at each
// clear-screen code and each piece rendered on a screen of its own, headed
// "----- screen N -----".
std::string Screens(const std::string& output);

// Printer bytes as text: each line end shown as "|" and a new line, so that
// blank printer lines and trailing blanks stay visible.
std::string PrinterText(std::string_view bytes);

}  // namespace checkbook

#endif  // CHECKBOOK_FOUNDATION_GOLDEN_TESTING_H_
