/*
 * Checks the program table against a second copy written out here, in both directions and through
 * a recording starter, so a changed name or executable has to be changed in both places.
 */
#include "foundation/programs.h"

#include <gtest/gtest.h>

#include "foundation/fake_platform.h"

namespace checkbook {
namespace {

TEST(ProgramsTest, OneTableOfNames) {
  struct Case {
    ProgramId id;
    const char* name;
    const char* executable;
  } cases[] = {
      {ProgramId::kChecks, "CHECKS", "checkbook"},    {ProgramId::kKelbrin, "KELBRIN", "kelbrin"},
      {ProgramId::kAllocate, "ALLOCATE", "allocate"}, {ProgramId::kRebuild, "REBUILD", "rebuild"},
      {ProgramId::kReports, "REPORTS", "reports"},    {ProgramId::kSplit, "SPLIT", "split"},
      {ProgramId::kRegister, "REGISTER", "register"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgramName(c.id), c.name);
    EXPECT_EQ(ExecutableName(c.id), c.executable);
    EXPECT_EQ(FindProgram(c.name), c.id) << c.name;
    // Fresh for each case, so the list holds this start alone.
    RecordingStarter starter;
    ASSERT_TRUE(StartProgram(starter, c.id).ok());
    EXPECT_EQ(starter.started(), std::vector<std::string>{c.name});
  }
  // Near misses: wrong case, an executable's name in capitals, a trailing space and no text.
  for (const char* other : {"checks", "CHECKBOOK", "SPLIT ", ""}) {
    EXPECT_FALSE(FindProgram(other).has_value()) << other;
  }
}

}  // namespace
}  // namespace checkbook
