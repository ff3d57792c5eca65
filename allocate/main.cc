/*
 * Hands the allocation run to RunOnPosix, whose result becomes the exit status.
 */
#include "allocate/allocate.h"
#include "foundation/platform_posix.h"

int main() { return checkbook::RunOnPosix(checkbook::allocate::Run); }
