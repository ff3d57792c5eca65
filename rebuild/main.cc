/*
 * Runs the rebuild program on the POSIX platform and returns its status.
 */
#include "foundation/platform_posix.h"
#include "rebuild/rebuild.h"

int main(int argc, char** argv) {
  return checkbook::RunProgramOnPosix(checkbook::rebuild::Run, argc, argv);
}
