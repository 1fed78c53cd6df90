/*
 * Tests the post-flop solver through its public calls: building a tree, estimating its size,
 * solving, cancelling, and what a refused or failed build leaves behind. Every test gets a fresh
 * solver, but all of them share one evaluator whose rank tables are generated once per process.
 * The spots are small rivers, turns and flops built by helpers, plus one river whose tree is far
 * larger than memory. Stdout is captured around calls to check what they print, and progress
 * callbacks are counted to learn how many iterations ran. The tests lean on the solver's call
 * order: build before solve, and a later solve continues the earlier iteration count.
 */
#include "keldor/solver/post_flop_gto_solver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "keldor/evaluator/two_plus_two_adapter.h"
#include "keldor/memory/locked_arena.h"
#include "keldor/memory/memory_limits.h"
#include "keldor_test_support.h"

namespace Keldor {
namespace {

using test::card;
using test::cards;
using testing::HasSubstr;
using testing::Not;

// The exploitability a solver reports before any training has measured one.
constexpr double LARGEST_DOUBLE = std::numeric_limits<double>::max();

// The tables are generated on first use, with one thread per hardware thread and at least one, and
// every test's solver then reads this same adapter.
TwoPlusTwoAdapter& generatedEvaluator() {
  struct Generated {
    TwoPlusTwoAdapter adapter;
    Generated() { adapter.generateTables(std::max(1U, std::thread::hardware_concurrency()), ""); }
  };
  static Generated generated;
  return generated.adapter;
}

// "AhKd" at full weight.
std::vector<RangeEntry> range(std::initializer_list<std::string_view> hands) {
  std::vector<RangeEntry> entries;
  for (const std::string_view hand : hands) {
    // The first two characters name one card and the next two the other, so "AhKd" gives
    // card("Ah") and card("Kd") at weight 1.
    entries.push_back({card(hand.substr(0, 2)), card(hand.substr(2, 2)), 1.0F});
  }
  return entries;
}

// Pot 100, stacks 200; every street offers bets of half and a whole pot, a
// raise of 60 % and all-in.
PostFlopStartingGameState spot(std::vector<CardValue> board, std::vector<RangeEntry> oop,
                               std::vector<RangeEntry> ip) {
  return test::makeState({.board = std::move(board),
                          .pot = 100,
                          .stack = 200,
                          .oopRange = std::move(oop),
                          .ipRange = std::move(ip),
                          .sizes = {.bets = {0.5, 1.0}, .raises = {0.6}, .allIn = true}});
}

// The smallest tree in these tests: six out-of-position and seven in-position hands on a complete
// board, so no card is left to deal.
PostFlopStartingGameState tinyRiver() {
  return spot(cards({"As", "Kd", "8h", "5c", "2s"}),
              range({"AhKh", "QcQd", "JhJc", "8c8d", "7h6h", "4d3d"}),
              range({"AdQd", "KhKc", "TcTd", "9h9c", "6c6d", "Jd9d", "4h3h"}));
}

// Only three board cards, so the builder must also deal the turn and the river; the cancel test
// needs a builder that runs this long.
PostFlopStartingGameState smallFlop() {
  return spot(cards({"As", "Kd", "8h"}), range({"AhKh", "QcQd", "JhJc", "8c8d", "7h6h"}),
              range({"AdQd", "KhKc", "TcTd", "9h9c", "6c6d"}));
}

// Estimated and then built in one test, whose two byte counts must agree.
PostFlopStartingGameState smallTurn() {
  return spot(cards({"As", "Kd", "8h", "5c"}),
              range({"AhKh", "QcQd", "JhJc", "8c8d", "7h6h", "4d3d", "TsTh", "9s8s"}),
              range({"AdQd", "KhKc", "TcTd", "9h9c", "6c6d", "Jd9d", "4h3h", "QsJs"}));
}

// A river with twenty sizes from 1 % to 20 % for every bet and raise and no
// cap on the number of actions: a tree far larger than any machine's memory.
PostFlopStartingGameState runawayRiver() {
  // Twenty sizes, 0.01 through 0.20 of the pot.
  std::vector<double> sizes;
  for (int percent = 1; percent <= 20; ++percent) {
    sizes.push_back(percent / 100.0);
  }
  // Full ranges on both sides and a stack a hundred times the pot make room for long chains of
  // small raises.
  return test::makeState({.board = cards({"As", "Kd", "8h", "5c", "2s"}),
                          .pot = 100,
                          .stack = 10000,
                          .oopRange = test::fullRange(),
                          .ipRange = test::fullRange(),
                          .sizes = {.bets = sizes, .raises = sizes, .allIn = true}});
}

// One call of the progress callback: the exploitability it was given, and whether it was the final
// call.
struct Report {
  double exploitability;
  bool finished;
};

class PostFlopGTOSolverTest : public testing::Test {
 protected:
  struct SolveOutput {
    std::string printed;
    std::size_t iterationsRun;
  };

  // Solves with stdout captured.
  SolveOutput solveCapturing(std::uint64_t maxIterations) {
    // Example: a first solve of 3 iterations calls back 4 times and gives 3; a following solve to
    // 5 calls back 3 times and gives 2.
    std::size_t reports = 0;
    testing::internal::CaptureStdout();
    // A target of 0 means only maxIterations ends the solve.
    solver.solve(maxIterations, 0.0F, false, true, [&](double, double, bool) { ++reports; });
    // One report before every iteration and one at the end.
    return {testing::internal::GetCapturedStdout(), reports - 1};
  }

  // No PRNG is passed. Each test builds its own solver, and so its own registration with the
  // process-wide tenancy.
  PostFlopGTOSolver solver{&generatedEvaluator(), nullptr};
};

// A fresh solver reports a stop as already requested; a build clears that, while exited stays true
// because nothing trains.
TEST_F(PostFlopGTOSolverTest, FlagsOfAFreshAndOfABuiltSolver) {
  EXPECT_EQ(solver.getExploitability(), LARGEST_DOUBLE);
  EXPECT_TRUE(solver.getStopRequested());
  EXPECT_TRUE(solver.getExited());
  EXPECT_EQ(solver.getRootIfBuilt(), nullptr);
  EXPECT_THAT([&] { solver.getRoot(); },
              testing::ThrowsMessage<std::runtime_error>("Root node is nullptr"));

  EXPECT_GT(solver.buildTree(tinyRiver(), true), 0u);
  EXPECT_EQ(solver.getExploitability(), LARGEST_DOUBLE);
  EXPECT_FALSE(solver.getStopRequested());
  EXPECT_TRUE(solver.getExited());
  EXPECT_EQ(solver.getRoot()->getPlayer(), 0);
  EXPECT_EQ(solver.getState(), tinyRiver());

  // stop() answers whether the trainer has exited, which it has here, and still raises the stop
  // flag.
  EXPECT_TRUE(solver.stop());
  EXPECT_TRUE(solver.getStopRequested());
}

// An estimate runs the builder on a throwaway root with maps of its own, so the built tree, its
// state and its stats must come through untouched.
TEST_F(PostFlopGTOSolverTest, EstimateLeavesTheBuiltSpotAndMatchesABuildOfItsOwn) {
  solver.buildTree(tinyRiver(), true);
  const PostFlopPlayerActionNode* root = solver.getRoot();
  const BuiltTreeStats riverStats = solver.getBuiltTreeStats();

  testing::internal::CaptureStdout();
  const std::uint64_t estimated = solver.estimateTreeSize(smallTurn(), true);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_THAT(printed, HasSubstr("[Timing] PostFlopTreeBuilder::buildTree(): "));
  EXPECT_THAT(printed, HasSubstr("Game Tree Size: "));
  EXPECT_THAT(printed, HasSubstr("Number Of PostFlopActionNodes: "));

  EXPECT_EQ(solver.getState(), tinyRiver());
  EXPECT_EQ(solver.getRoot(), root);
  EXPECT_EQ(solver.getBuiltTreeStats(), riverStats);
  EXPECT_EQ(solver.getHandIndexMaps().oop, buildHandIndexMaps(tinyRiver()).oop);

  // The first solve after the estimate still reserves the arena for the
  // river tree and trains it.
  EXPECT_THAT(solveCapturing(11).printed, HasSubstr("Buffer allocation took: "));
  EXPECT_LT(solver.getExploitability(), 100.0);
  EXPECT_EQ(solver.getState(), tinyRiver());

  // The estimate and the build count the same tree, so the byte counts must be equal.
  EXPECT_EQ(solver.buildTree(smallTurn(), true), estimated);
}

// The canceller keeps calling cancel in a loop until the estimate has answered.
TEST_F(PostFlopGTOSolverTest, CancelledEstimateAnswersZeroAndPrintsOnlyItsTiming) {
  // A cancel counts only once the estimate's builder has started, so keep
  // cancelling until the estimate answers, and estimate a flop, whose
  // builder runs long enough for the canceller to be scheduled meanwhile.
  std::atomic<bool> cancelling{false};
  std::atomic<bool> answered{false};
  std::thread canceller([&] {
    while (!answered) {
      solver.cancelTreeSizeEstimation();
      // Set after the first cancel, so the estimate starts only once cancels are already arriving.
      cancelling = true;
    }
  });
  while (!cancelling) {
    std::this_thread::yield();
  }
  testing::internal::CaptureStdout();
  const std::uint64_t estimated = solver.estimateTreeSize(smallFlop(), true);
  const std::string printed = testing::internal::GetCapturedStdout();
  // Raised only after the estimate returns, which ends the canceller's loop.
  answered = true;
  canceller.join();

  EXPECT_EQ(estimated, 0u);
  EXPECT_THAT(printed, HasSubstr("[Timing] PostFlopTreeBuilder::buildTree(): "));
  // The timing line is printed before the cancel is checked; the size lines are printed only for
  // an estimate that was not cancelled.
  EXPECT_THAT(printed, Not(HasSubstr("Game Tree Size: ")));
}

// The estimate stops counting past twice physical memory and answers what it had counted by then;
// the build refuses during its counting pass.
TEST_F(PostFlopGTOSolverTest, ATreeLargerThanMemoryIsCountedOnlyThatFarAndNeverBuilt) {
  testing::internal::CaptureStdout();
  const std::uint64_t estimated = solver.estimateTreeSize(runawayRiver(), true);
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("GB, twice the machine's memory"));
  EXPECT_GT(estimated, 2 * physicalMemoryBytes());

  // The refusal comes after the build's reset, so the tiny river built here is gone too, and its
  // stats are cleared.
  solver.buildTree(tinyRiver(), true);
  testing::internal::CaptureStdout();
  EXPECT_THROW(solver.buildTree(runawayRiver(), true), std::bad_alloc);
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("GB of memory available"));
  EXPECT_EQ(solver.getRootIfBuilt(), nullptr);
  EXPECT_EQ(solver.getBuiltTreeStats(), BuiltTreeStats());
}

// A cancel every 20 ms; the runaway river keeps the build busy long enough for one to land while
// it runs.
TEST_F(PostFlopGTOSolverTest, CancelledBuildAnswersZeroAndLeavesNoTree) {
  std::atomic<bool> answered{false};
  std::thread canceller([&] {
    while (!answered) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      solver.cancelTreeSizeEstimation();
    }
  });
  testing::internal::CaptureStdout();
  const std::uint64_t built = solver.buildTree(runawayRiver(), true);
  // Output discarded: only the answer and the state left behind matter here.
  testing::internal::GetCapturedStdout();
  answered = true;
  canceller.join();
  EXPECT_EQ(built, 0u);
  EXPECT_EQ(solver.getRootIfBuilt(), nullptr);
  // The cancel is forgotten once the build has answered.
  EXPECT_GT(solver.buildTree(tinyRiver(), true), 0u);
}

// Only the first solve after a build reserves the arena, and the iteration count carries across
// solves until the next build.
TEST_F(PostFlopGTOSolverTest, LaterSolvesKeepTheArenaAndContinueTheCount) {
  solver.buildTree(tinyRiver(), true);
  const SolveOutput first = solveCapturing(3);
  EXPECT_THAT(first.printed, HasSubstr("Buffer allocation took: "));
  EXPECT_EQ(first.iterationsRun, 3u);

  const SolveOutput second = solveCapturing(5);
  EXPECT_THAT(second.printed, Not(HasSubstr("Buffer allocation took: ")));
  // The printed count is the solver's total, 3 + 2.
  EXPECT_THAT(second.printed, HasSubstr("Iterations Run: 5\n"));
  EXPECT_EQ(second.iterationsRun, 2u);
  EXPECT_TRUE(solver.getExited());

  // A new build starts the count again and needs a new arena.
  solver.buildTree(tinyRiver(), true);
  const SolveOutput rebuilt = solveCapturing(2);
  EXPECT_THAT(rebuilt.printed, HasSubstr("Buffer allocation took: "));
  EXPECT_EQ(rebuilt.iterationsRun, 2u);
}

// A six-card board is refused before the reset, so the tree already built stays whole.
TEST_F(PostFlopGTOSolverTest, BuildRefusedBeforeItsResetKeepsTheTree) {
  solver.buildTree(tinyRiver(), true);
  const PostFlopPlayerActionNode* root = solver.getRootIfBuilt();

  const PostFlopStartingGameState sixCards = spot(cards({"As", "Kd", "8h", "5c", "2s", "3c"}),
                                                  tinyRiver().oopRange(), tinyRiver().ipRange());
  EXPECT_THROW(solver.buildTree(sixCards, true), std::out_of_range);

  EXPECT_EQ(solver.getRootIfBuilt(), root);
  EXPECT_EQ(solver.getState(), tinyRiver());
  // The surviving tree still trains.
  EXPECT_EQ(solveCapturing(1).iterationsRun, 1u);
}

// A combination whose second card is 0 is rejected after the reset, so the solver is left empty
// rather than holding the old tree.
TEST_F(PostFlopGTOSolverTest, BuildFailingAfterItsResetLeavesAnEmptySolver) {
  solver.buildTree(tinyRiver(), true);
  solveCapturing(1);

  std::vector<RangeEntry> oop = tinyRiver().oopRange();
  oop.push_back({card("Qh"), 0, 1.0F});  // no card
  EXPECT_THROW(solver.buildTree(spot(tinyRiver().board(), oop, tinyRiver().ipRange()), true),
               std::invalid_argument);

  EXPECT_EQ(solver.getRootIfBuilt(), nullptr);
  EXPECT_EQ(solver.getState(), PostFlopStartingGameState());
  EXPECT_EQ(solver.getBuiltTreeStats(), BuiltTreeStats());
  EXPECT_EQ(solver.getExploitability(), LARGEST_DOUBLE);
  EXPECT_FALSE(solver.getStopRequested());
  EXPECT_TRUE(solver.getExited());
  // The reset released the arena, so even one byte cannot be allocated from it.
  EXPECT_THROW(LockedArena::allocate(1), std::bad_alloc);

  // Nothing to train: the solve fails before it touches a flag.
  EXPECT_THAT([&] { solver.solve(1, 0.0F, false, true, {}); },
              testing::ThrowsMessage<std::runtime_error>("Root node is nullptr"));
  // The solve failed inside its try block, which raised exited again before rethrowing.
  EXPECT_TRUE(solver.getExited());
}

// Both ends of the range are tried, 0 and NUM_OF_CARDS, against both the build and the estimate.
TEST_F(PostFlopGTOSolverTest, RangeCardsOutsideTheDeckAreRejected) {
  for (const CardValue invalid : {CardValue{0}, NUM_OF_CARDS}) {
    // Labels any failure with the card value under test.
    SCOPED_TRACE(static_cast<int>(invalid));
    std::vector<RangeEntry> oop = tinyRiver().oopRange();
    oop.push_back({card("Qh"), invalid, 1.0F});
    const PostFlopStartingGameState invalidSpot =
        spot(tinyRiver().board(), oop, tinyRiver().ipRange());

    EXPECT_THAT([&] { solver.buildTree(invalidSpot, true); },
                testing::ThrowsMessage<std::invalid_argument>("Input cards are not valid."));
    EXPECT_THAT([&] { solver.estimateTreeSize(invalidSpot, true); },
                testing::ThrowsMessage<std::invalid_argument>("Input cards are not valid."));
  }
}

// Up to 2000 iterations, stopping once exploitability falls to 0.3.
TEST_F(PostFlopGTOSolverTest, TinyRiverTrainsToItsTargetWithProgressReports) {
  solver.buildTree(tinyRiver(), true);
  std::vector<Report> reports;
  constexpr float TARGET = 0.3F;
  testing::internal::CaptureStdout();
  solver.solve(2000, TARGET, false, true,
               [&](double exploitability, double /*remaining*/, bool done) {
                 reports.push_back({exploitability, done});
               });
  testing::internal::GetCapturedStdout();

  ASSERT_GE(reports.size(), 12u);
  // The first report comes before any iteration has measured exploitability, so it carries the
  // largest double.
  EXPECT_EQ(reports.front().exploitability, LARGEST_DOUBLE);
  EXPECT_FALSE(reports.front().finished);
  EXPECT_TRUE(
      std::none_of(reports.begin(), reports.end() - 1, [](const Report& r) { return r.finished; }));
  EXPECT_TRUE(reports.back().finished);
  EXPECT_EQ(reports.back().exploitability, solver.getExploitability());
  // A tolerance of 0.01 is allowed around the target.
  EXPECT_LT(solver.getExploitability() - 0.01, TARGET);
  EXPECT_TRUE(solver.getExited());
}

}  // namespace
}  // namespace Keldor
