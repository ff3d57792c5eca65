/*
 * Runs the reports program on POSIX and returns its exit status.
 */
#include "foundation/platform_posix.h"
#include "reports/reports.h"

int main(int argc, char** argv) {
  return checkbook::RunProgramOnPosix(checkbook::reports::Run, argc, argv);
}
