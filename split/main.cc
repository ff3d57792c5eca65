/*
 * Runs the split program on POSIX and returns its exit status.
 */
#include "foundation/platform_posix.h"
#include "split/split.h"

int main(int argc, char** argv) {
  return checkbook::RunProgramOnPosix(checkbook::split::Run, argc, argv);
}
