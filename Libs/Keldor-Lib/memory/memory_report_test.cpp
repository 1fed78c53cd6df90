#include "keldor/memory/memory_report.h"

#include <gtest/gtest.h>

#include <string>

namespace Keldor {
namespace {

std::string printedReport() {
  testing::internal::CaptureStdout();
  MemoryReport::print();
  return testing::internal::GetCapturedStdout();
}

TEST(MemoryReport, ResetPrintsZeroOnEveryLine) {
  MemoryReport::countChanceNode();
  MemoryReport::adjustEvBytes(0, 52);
  MemoryReport::reset();
  EXPECT_EQ(printedReport(),
            "PostFlopPlayerActionNode: 0MB\n"
            "PostFlopPlayerActionNode - Range: 0MB\n"
            "PostFlopPlayerActionNode - EVs: 0MB\n"
            "PostFlopPlayerActionNode - Miscelaneous: 0MB\n"
            "ChanceNode: 0MB\n"
            "TerminalNode: 0MB\n"
            "Game Tree Size: 0MB\n");
}

TEST(MemoryReport, CountersAddUpWithoutTheEvBytes) {
  MemoryReport::reset();
  MemoryReport::countActionNode();
  MemoryReport::countActionNode();
  MemoryReport::countChanceNode();
  MemoryReport::countTerminalNode();
  MemoryReport::adjustRangeBytes(0, 8'000'000);
  MemoryReport::adjustRangeBytes(8'000'000, 12'000'000);
  MemoryReport::adjustEvBytes(0, 2'500'000);
  MemoryReport::adjustMiscBytes(0, 1'234'567'890);
  MemoryReport::adjustMiscBytes(1'234'567'890, 1'000);
  // 272 + 12'000'000 + 1'000 + 440 + 8 bytes; the 2.5 MB of EVs stay out.
  EXPECT_EQ(printedReport(),
            "PostFlopPlayerActionNode: 0.000272MB\n"
            "PostFlopPlayerActionNode - Range: 12MB\n"
            "PostFlopPlayerActionNode - EVs: 2.5MB\n"
            "PostFlopPlayerActionNode - Miscelaneous: 0.001MB\n"
            "ChanceNode: 0.00044MB\n"
            "TerminalNode: 8e-06MB\n"
            "Game Tree Size: 12.0017MB\n");
  MemoryReport::reset();
}

}  // namespace
}  // namespace Keldor
