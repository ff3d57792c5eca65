// The module module_test.cc loads: one table, a number, and nothing else.
#include "foundation/module.h"

CHECKBOOK_MODULE_TABLE const int checkbook_test_table = 42;
