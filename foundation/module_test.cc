#include "foundation/module.h"

#include <gtest/gtest.h>

#include <string>

namespace checkbook {
namespace {

// Built into the build tree's module folder for this test alone.
constexpr Module kTestModule = {"test_module.so", "checkbook_test_table"};

// From the module folder beside the test's own executable, as a program
// finds the suite's modules; the second load finds it loaded.
TEST(ModuleTest, LoadsTheTableFromTheModuleFolder) {
  for (int i = 0; i < 2; ++i) {
    const int* table = nullptr;
    Status s = LoadModule(kTestModule, &table);
    ASSERT_TRUE(s.ok()) << s.message();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(*table, 42);
  }
}

// One line naming the module's path and why, and no table.
TEST(ModuleTest, AModuleThatCannotBeLoadedIsNamedWithTheReason) {
  const struct {
    Module module;
    std::string path_end, reason;
  } cases[] = {
      {{"no_such_module.so", "checkbook_test_table"},
       "/checkbook/no_such_module.so cannot be loaded: ",
       "cannot open shared object file: No such file or directory"},
      {{"test_module.so", "no_such_table"},
       "/checkbook/test_module.so cannot be loaded: ",
       "undefined symbol: no_such_table"},
  };
  for (const auto& c : cases) {
    const int before = 0;
    const int* table = &before;
    Status s = LoadModule(c.module, &table);
    EXPECT_TRUE(s.IsIOError()) << c.module.file;
    EXPECT_EQ(table, nullptr) << c.module.file;
    const std::string& m = s.message();
    EXPECT_EQ(m.rfind("the module /", 0), 0u) << m;
    EXPECT_NE(m.find(c.path_end), std::string::npos) << m;
    EXPECT_NE(m.find(c.reason), std::string::npos) << m;
    EXPECT_EQ(m.find('\n'), std::string::npos) << m;
    EXPECT_EQ(m.find("/../"), std::string::npos) << m << ": the path as the system has it";
  }
}

// A table registered by a program that links the module's code stands for
// the module's file, which is then never looked for.
TEST(ModuleTest, ARegisteredTableIsUsedWithoutAFile) {
  static const int registered = 7;
  const Module linked = {"not_built.so", "checkbook_registered_table"};
  RegisterModule(linked, &registered);
  const int* table = nullptr;
  ASSERT_TRUE(LoadModule(linked, &table).ok());
  EXPECT_EQ(table, &registered);
}

}  // namespace
}  // namespace checkbook
