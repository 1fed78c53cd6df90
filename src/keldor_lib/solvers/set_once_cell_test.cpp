/*
 * Races eight setters on each of twenty cells, checking that exactly one wins, that no reader sees
 * a partly built string, and that a later set fails. Then it checks that emplace on a registry
 * cell works once.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "process_cells.h"

namespace keldor {
namespace {

TEST(SetOnceCell, OneOfManyRacingSettersWinsAndReadersSeeItsWholeValue) {
  // Cells live as long as the process and never destroy their values.
  static std::array<SetOnceCell<std::string>, 20> cells;
  for (SetOnceCell<std::string>& cell : cells) {
    std::atomic<int> winners{0};
    std::atomic<bool> torn{false};
    std::vector<std::thread> threads;
    threads.reserve(8);
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&, t] {
        // Each thread writes 64 copies of its own letter, so a short or mixed string would show a
        // torn read.
        if (cell.set(std::string(64, static_cast<char>('a' + t)))) {
          ++winners;
        }
        if (const std::string* value = cell.get()) {
          torn = torn || value->size() != 64 ||
                 value->find_first_not_of((*value)[0]) != std::string::npos;
        }
      });
    }
    for (std::thread& thread : threads) {
      thread.join();
    }
    EXPECT_EQ(winners, 1);
    EXPECT_FALSE(torn);
    ASSERT_NE(cell.get(), nullptr);
    EXPECT_FALSE(cell.set("late"));
  }
  // SolverStates holds a mutex and cannot be moved, so it is built in place with emplace rather
  // than set.
  static SetOnceCell<SolverStates> registry;
  EXPECT_EQ(registry.get(), nullptr);
  EXPECT_TRUE(registry.emplace());
  EXPECT_TRUE(registry.get()->states.empty());
  EXPECT_FALSE(registry.emplace());
}

}  // namespace
}  // namespace keldor
