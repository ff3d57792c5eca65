/*
 * Hands the rebuild program to the POSIX runner as the process entry point.
 */
#include "foundation/platform_posix.h"
#include "rebuild/rebuild.h"

int main() { return checkbook::RunOnPosix(checkbook::rebuild::Run); }
