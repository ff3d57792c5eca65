/*
 * Starts the register on the POSIX platform and returns its exit status.
 */
#include "foundation/platform_posix.h"
#include "register/register.h"

int main(int argc, char** argv) {
  return checkbook::RunProgramOnPosix(checkbook::check_register::Run, argc, argv);
}
