// A size estimate must be able to count trees far larger than memory, so it
// may not allocate per node. This executable replaces the global allocation
// function to count allocations, which is why it stands apart from the
// area's other tests.

#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "keldor/tree/post_flop_tree_builder.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) {
    return block;
  }
  throw std::bad_alloc();
}

// The replacement pair allocates with malloc, so free is the matching release;
// the compiler cannot see that pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
#pragma GCC diagnostic pop

namespace Keldor {
namespace {

TEST(PostFlopTreeBuilderAllocationTest, EstimateAllocatesNothingPerNode) {
  const std::vector<double> bets = {0.33, 0.75};
  const std::vector<double> raises = {0.6};
  // A turn spot: two streets of betting and 48 river deals.
  const PostFlopStartingGameState spot({4, 25, 46, 12}, 60, 170, 0.0, 0.0, 0.0, 0.0, 0, {}, {},
                                       bets, raises, true, bets, raises, true, bets, raises, true,
                                       bets, raises, true, bets, raises, true, bets, raises, true);
  const Isomorphism unused;
  const std::atomic<bool> cancel{false};
  std::atomic<bool> errorFlag{false};
  PostFlopPlayerActionNode throwAway(0);
  const ActiveGameState state(spot);
  tbb::task_arena arena(2);
  const auto estimate = [&] {
    BuiltTreeStats stats;
    arena.execute([&] {
      tbb::task_group subflow;
      stats = PostFlopTreeBuilder::buildTree(subflow, errorFlag, throwAway, state, 10, 10, cancel,
                                             true, false, unused);
    });
    return stats;
  };
  estimate();  // lets the arena's threads settle in

  const std::uint64_t before = allocations.load();
  const BuiltTreeStats stats = estimate();
  const std::uint64_t made = allocations.load() - before;
  ASSERT_FALSE(errorFlag.load());
  EXPECT_GT(stats.actionNodes.load(), 1000U);
  EXPECT_EQ(made, 0U);
}

}  // namespace
}  // namespace Keldor
