#include "keldor/memory/memory_report.h"

#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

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

// Threads update their own copies of the counters, which a read sums: the
// updates of threads that have ended must still count, more threads than
// copies must not lose updates, and bytes added on one thread may be given
// back on another.
TEST(MemoryReport, UpdatesFromManyThreadsAllCount) {
  constexpr int THREADS = 200;
  constexpr int UPDATES = 5000;
  MemoryReport::reset();
  // All threads update at once, so that threads sharing a copy collide.
  std::latch start(THREADS);
  std::vector<std::thread> threads;
  threads.reserve(THREADS);
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&start, givesBack = t % 2 == 1] {
      start.arrive_and_wait();
      for (int i = 0; i < UPDATES; ++i) {
        MemoryReport::countActionNode();
        MemoryReport::countTerminalNode();
        MemoryReport::adjustMiscBytes(0, 13);
        if (givesBack) {
          MemoryReport::adjustEvBytes(6, 0);
        } else {
          MemoryReport::adjustEvBytes(0, 6);
        }
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  // A million updates of each: 136 MB of action nodes, 8 MB of terminal
  // nodes, 13 MB of child lists, and the EV bytes all given back.
  EXPECT_EQ(printedReport(),
            "PostFlopPlayerActionNode: 136MB\n"
            "PostFlopPlayerActionNode - Range: 0MB\n"
            "PostFlopPlayerActionNode - EVs: 0MB\n"
            "PostFlopPlayerActionNode - Miscelaneous: 13MB\n"
            "ChanceNode: 0MB\n"
            "TerminalNode: 8MB\n"
            "Game Tree Size: 157MB\n");
  MemoryReport::reset();
}

}  // namespace
}  // namespace Keldor
