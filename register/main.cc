/*
 * Runs the register on the POSIX platform layer and returns its exit status.
 */
#include "foundation/platform_posix.h"
#include "register/register.h"

int main() { return checkbook::RunOnPosix(checkbook::check_register::Run); }
