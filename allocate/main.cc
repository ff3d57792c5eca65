/*
 * Process entry point, handing ALLOCATE's Run to the POSIX runner.
 */
#include "allocate/allocate.h"
#include "foundation/platform_posix.h"

int main(int argc, char** argv) {
  return checkbook::RunProgramOnPosix(checkbook::allocate::Run, argc, argv);
}
