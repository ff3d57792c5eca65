/*
 * Runs the reports entry point on POSIX and exits with its status.
 */
#include "foundation/platform_posix.h"
#include "reports/reports.h"

int main() { return checkbook::RunOnPosix(checkbook::reports::Run); }
