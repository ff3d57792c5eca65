/*
 * Checks that capitalizing changes ASCII letters and keeps the byte E4.
 */
#include "book/report_figures.h"

#include <gtest/gtest.h>

namespace checkbook {
namespace {

TEST(ReportFiguresTest, Capitals) {
  EXPECT_EQ(Capitals("food mart 12 \xe4z"), "FOOD MART 12 \xe4Z");
}

}  // namespace
}  // namespace checkbook
