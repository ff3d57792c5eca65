#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "checkbook/checkbook.h"
#include "foundation/output_posix.h"
#include "foundation/platform_posix.h"

int main(int argc, char** argv) {
  using checkbook::checks::Command;
  Command command = checkbook::checks::ParseCommandLine({argv + 1, argv + argc});
  // Usage, version and help need no book and leave the terminal alone.
  if (command.kind == Command::Kind::kText) {
    std::fputs(command.text.c_str(), command.to_stderr ? stderr : stdout);
    return command.exit_status;
  }
  // What was done for a script (an export, a listing) on standard output, a
  // refusal on standard error.
  if (command.kind == Command::Kind::kEntry || command.kind == Command::Kind::kData ||
      command.kind == Command::Kind::kReport) {
    checkbook::DescriptorOutput out(STDOUT_FILENO, "standard output");
    std::string err;
    int status = checkbook::RunOnPosix([&](checkbook::Platform& p) {
      return checkbook::checks::RunInProcess(p, command, out, &err);
    });
    std::fwrite(err.data(), 1, err.size(), stderr);
    return status;
  }
  return checkbook::RunOnPosix(
      [&](checkbook::Platform& p) { return checkbook::checks::RunCommand(p, command); },
      command.dir);
}
