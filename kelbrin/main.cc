/*
 * Hands Run to the POSIX platform layer and returns its result as the exit status.
 */
#include "foundation/platform_posix.h"
#include "kelbrin/kelbrin.h"

int main() { return checkbook::RunOnPosix(checkbook::kelbrin::Run); }
