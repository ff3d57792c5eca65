/*
 * Hands the split program's Run to RunOnPosix and exits with its result.
 */
#include "foundation/platform_posix.h"
#include "split/split.h"

int main() { return checkbook::RunOnPosix(checkbook::split::Run); }
