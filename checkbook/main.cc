#include <string>
#include <vector>

#include "checkbook/checkbook.h"
#include "foundation/platform_posix.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string data_dir = args.size() == 2 && (args[0] == "new" || args[0] == "demo") ? args[1] : "";
  return checkbook::RunOnPosix(
      [&](checkbook::Platform& p) { return checkbook::checks::RunCommand(p, args); }, data_dir);
}
