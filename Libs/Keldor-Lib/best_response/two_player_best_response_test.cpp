/*
 * Tests the best-response walks against a pairwise reference on a hand-built river and on
 * builder-grown turn spots. The fixture reserves locked memory around each test and runs every
 * walk inside a two-thread task arena. Its respond helper walks one responder from the opponent's
 * root reach and copies out the per-hand values, and exploitability runs the full two-player
 * calculation with vector kernels on. expectMatchesReference checks per-hand values in both kernel
 * modes and rebuilds the exploitability from reference values. Further tests check that the joint
 * two-block walk reproduces the separate walks exactly, and that a bad tree raises the error flag
 * with zero results.
 */
#include "keldor/best_response/two_player_best_response.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include "../training/test_spot.h"
#include "keldor/memory/locked_arena.h"
#include "keldor/tree/action_type.h"

namespace Keldor {
namespace {

using Testing::combo;
using Testing::SpotSetup;
using Testing::TestSpot;

class TwoPlayerBestResponseTest : public testing::Test {
 protected:
  // Reserves 16 << 20 = 16,777,216 bytes for each test; TearDown releases them.
  void SetUp() override { LockedArena::reserve(std::uint64_t{16} << 20); }
  void TearDown() override { LockedArena::release(); }

  // Per-hand best-response values of `responder` from the whole-range walk.
  std::vector<float> bestResponse(TestSpot& spot, std::uint64_t responder, bool useSimd = true) {
    return respond(spot, responder, ResponderPlay::best, useSimd);
  }

  // Per-hand values of `responder` playing `play`: both blocks for bestAndAverage.
  std::vector<float> respond(TestSpot& spot, std::uint64_t responder, ResponderPlay play,
                             bool useSimd) {
    // The responder's values are always taken against the other player's root reach: responder 0
    // reads player 1's, and the reverse.
    const AlignedDynamicFixedArray<float> opponentReach = Testing::rootReach(spot, 1 - responder);
    // bestAndAverage needs room for two blocks: the first half comes back as best play, the second
    // as average play.
    const std::uint64_t blocks = play == ResponderPlay::bestAndAverage ? 2 : 1;
    AlignedDynamicFixedArray<float> values(blocks * spot.hands(responder));
    std::atomic<bool> errorFlag{false};
    const TraversalContext context{errorFlag,
                                   responder,
                                   spot.hands(responder),
                                   responder == 0 ? spot.maps.oop : spot.maps.ip,
                                   responder == 0 ? spot.maps.ip : spot.maps.oop,
                                   Testing::sharedStrengthTables(),
                                   spot.isomorphism,
                                   useSimd};
    // Every walk runs inside the fixture's arena, which is limited to two threads.
    arena.execute([&] {
      tbb::task_group subflow;
      const TraversalPath root = TraversalPath::atRoot(spot.state);
      // ResponderPlay::best goes through findBestResponse; the other plays call respond directly
      // with play.
      if (play == ResponderPlay::best) {
        TwoPlayerBestResponse::findBestResponse(subflow, context, values, *spot.root, root,
                                                opponentReach);
      } else {
        TwoPlayerBestResponse::respond(play, subflow, context, values, *spot.root, root,
                                       opponentReach);
      }
    });
    // A failed walk fails the test, but whatever values were written are still returned.
    EXPECT_FALSE(errorFlag.load());
    return {values.begin(), values.end()};
  }

  ExploitabilityResult exploitability(TestSpot& spot, std::atomic<bool>& errorFlag,
                                      GameNode& root) {
    const AlignedDynamicFixedArray<float> oopReach = Testing::rootReach(spot, 0);
    const AlignedDynamicFixedArray<float> ipReach = Testing::rootReach(spot, 1);
    // The last field turns the vector kernels on for the exploitability walks; the per-hand checks
    // below cover the scalar path as well.
    const BestResponseSpot responseSpot{root,
                                        spot.state,
                                        spot.maps.oop,
                                        spot.maps.ip,
                                        oopReach,
                                        ipReach,
                                        Testing::sharedStrengthTables(),
                                        spot.isomorphism,
                                        spot.reachNormaliser,
                                        true};
    ExploitabilityResult result{};
    arena.execute([&] {
      tbb::task_group subflow;
      result = TwoPlayerBestResponse::calculateExploitability(subflow, errorFlag, responseSpot);
    });
    return result;
  }

  // Compares both players' values with the pairwise reference, and the
  // exploitability with the reach-weighted reference values: half the sum of
  // the best responses, less (with rake) what the average strategies earn.
  void expectMatchesReference(TestSpot& spot) {
    // Reach-weighted sums of the reference values: each responder's best response, and the
    // combined gain over the trained strategies.
    double bestResponses[2] = {0.0, 0.0};
    double gains = 0.0;
    for (std::uint64_t responder = 0; responder < 2; ++responder) {
      SCOPED_TRACE(responder == 0 ? "out of position" : "in position");
      const std::vector<double> expected = Testing::referenceBestResponse(spot, responder);
      const std::vector<double> trained = Testing::referenceValues(spot, responder, true);
      const AlignedDynamicFixedArray<float> reach = Testing::rootReach(spot, responder);
      for (const bool useSimd : {true, false}) {
        const std::vector<float> values = bestResponse(spot, responder, useSimd);
        ASSERT_EQ(values.size(), expected.size());
        for (std::size_t h = 0; h < values.size(); ++h) {
          // A relative tolerance: an expected value of 50 allows 1e-4 × 51 = 0.0051, and a value
          // near zero allows 1e-4.
          EXPECT_NEAR(values[h], expected[h], 1e-4 * (1.0 + std::abs(expected[h])))
              << "hand " << h << (useSimd ? " (vector)" : " (scalar)");
        }
      }
      for (std::size_t h = 0; h < expected.size(); ++h) {
        // The same weighting as the walk's reachWeightedValue, but summed in double from double
        // reference values.
        bestResponses[responder] += reach[h] * expected[h] / spot.reachNormaliser;
        gains += reach[h] * (expected[h] - trained[h]) / spot.reachNormaliser;
      }
    }
    std::atomic<bool> errorFlag{false};
    const ExploitabilityResult result = exploitability(spot, errorFlag, *spot.root);
    EXPECT_FALSE(errorFlag.load());
    EXPECT_NEAR(result.oopBestResponse, bestResponses[0], 1e-3);
    EXPECT_NEAR(result.ipBestResponse, bestResponses[1], 1e-3);
    // Only without rake do the best responses alone give the exploitability; the gain form below
    // must hold in every case.
    if (spot.state.rake() == 0.0) {
      EXPECT_NEAR(result.exploitability, (bestResponses[0] + bestResponses[1]) / 2, 1e-3);
    }
    EXPECT_NEAR(result.exploitability, gains / 2, 1e-3);
    // A best response earns at least as much as the trained play, so each gain, and half their
    // sum, is never below zero.
    EXPECT_GE(result.exploitability, 0.0);
  }

  // Caps every walk's parallelism at two threads.
  tbb::task_arena arena{2};
};

// A river with a bet, a raise and a check-raise, ranges that block each
// other's cards, unequal weights and a tie.
SpotSetup blockingRiver() {
  // Blocking: AhKh (out of position) and KhQh (in position) share the king of hearts, and QcTc and
  // QsQc the queen of clubs. Ties: AhQd and KhQh both score 20, 8c8d and 8h8s 40, 5h6h and 6c5c 5.
  return {.board = {"2c", "7d", "9h", "Js", "4s"},
          .pot = 60,
          .oopRange = {combo("AhKh"), combo("AhQd", 0.5F), combo("KsKd"), combo("8c8d", 0.25F),
                       combo("5h6h"), combo("QcTc")},
          .ipRange = {combo("AdAc", 0.75F), combo("KhQh"), combo("QsQc"), combo("8h8s"),
                      combo("6c5c", 0.5F), combo("AsJd")},
          .strength = Testing::fixedStrengths({{"AhKh", 30},
                                               {"AhQd", 20},
                                               {"KsKd", 60},
                                               {"8c8d", 40},
                                               {"5h6h", 5},
                                               {"QcTc", 90},
                                               {"AdAc", 70},
                                               {"KhQh", 20},
                                               {"QsQc", 50},
                                               {"8h8s", 40},
                                               {"6c5c", 5},
                                               {"AsJd", 45}})};
}

// From the root, a check leads to the other player's check or 45 bet, which can be folded, called
// or raised to 160. A 30 lead can be folded, called or raised to 120, and each raise is then
// folded or called.
void growBettingTree(TestSpot& spot) {
  PostFlopPlayerActionNode& root = *spot.root;
  PostFlopPlayerActionNode& afterCheck = spot.addDecision(root, CHECK, 0, 1);
  afterCheck.addTerminalChild(CHECK, 0);
  PostFlopPlayerActionNode& facingBet = spot.addDecision(afterCheck, BET, 45, 0);
  facingBet.addTerminalChild(FOLD, 0);
  facingBet.addTerminalChild(CALL, 45);
  PostFlopPlayerActionNode& facingRaise = spot.addDecision(facingBet, RAISE, 160, 1);
  facingRaise.addTerminalChild(FOLD, 0);
  facingRaise.addTerminalChild(CALL, 160);
  PostFlopPlayerActionNode& afterLead = spot.addDecision(root, BET, 30, 1);
  afterLead.addTerminalChild(FOLD, 0);
  afterLead.addTerminalChild(CALL, 30);
  PostFlopPlayerActionNode& leadRaised = spot.addDecision(afterLead, RAISE, 120, 0);
  leadRaised.addTerminalChild(FOLD, 0);
  leadRaised.addTerminalChild(CALL, 120);
}

TEST_F(TwoPlayerBestResponseTest, MatchesThePairwiseReferenceOnARiver) {
  // Unraked, raked with a cap that binds in the larger pots, and raked without a cap.
  for (const auto& [rake, rakeCap] : {std::pair{0.0, 0.0}, {0.05, 6.0}, {0.05, 0.0}}) {
    SCOPED_TRACE(testing::Message() << "rake " << rake << " cap " << rakeCap);
    SpotSetup setup = blockingRiver();
    setup.rake = rake;
    setup.rakeCap = rakeCap;
    TestSpot spot(setup);
    growBettingTree(spot);
    expectMatchesReference(spot);  // untrained: uniform strategies
    spot.train(arena, 7);          // a few iterations: uneven average strategies
    expectMatchesReference(spot);
  }
}

TEST_F(TwoPlayerBestResponseTest, MatchesThePairwiseReferenceAcrossTheRiverDeal) {
  // A turn spot grown by the tree builder: folds before the river are paid
  // on the turn board, raked like river folds. The ranges differ between
  // suits, so no card is merged and the reference can walk every river.
  for (const auto& [rake, rakeCap] : {std::pair{0.0, 0.0}, {0.05, 4.0}, {0.05, 0.0}}) {
    SCOPED_TRACE(testing::Message() << "rake " << rake << " cap " << rakeCap);
    SpotSetup setup = blockingRiver();
    setup.board = {"2c", "7d", "9h", "Js"};
    setup.stack = 200;
    setup.rake = rake;
    setup.rakeCap = rakeCap;
    setup.betSizes = {0.75};
    setup.raiseSizes = {1.0};
    // Ranks come from (c - 1) / 4, so cards 49 to 52 are rank 12. Holding ranks 12 and 1 on a
    // river of rank 1 scores 1 + 100 + 84 + 1 = 186; without the pair it would be 86.
    setup.strength = [](CardValue c1, CardValue c2, CardValue river) {
      // High card, plus a pair with the river.
      const auto rank = [](CardValue c) { return (c - 1) / 4; };
      const int pair = rank(c1) == rank(river) || rank(c2) == rank(river) ? 100 : 0;
      return 1 + pair + std::max(rank(c1), rank(c2)) * 7 + std::min(rank(c1), rank(c2));
    };
    TestSpot spot(setup);
    // Unlike the river test, the tree comes from the builder, using the bet and raise sizes set
    // above.
    spot.buildTree();
    spot.train(arena, 5);
    expectMatchesReference(spot);
  }
}

TEST_F(TwoPlayerBestResponseTest, JointWalkGivesTheSeparateWalksValuesExactly) {
  // A raked turn spot whose ranges block each other's cards and treat
  // diamonds and spades alike, so that the river deals of one suit are
  // copied from the other with the hands renamed; its turn folds are paid
  // without dealing the river, its river folds beside a showdown in one pass.
  SpotSetup setup{
      .board = {"2c", "7c", "9h", "Jh"},
      .stack = 200,
      .rake = 0.05,
      .rakeCap = 4.0,
      .oopRange = {combo("AdKd"), combo("AsKs"), combo("QdQs", 0.5F), combo("8c8d", 0.25F),
                   combo("8c8s", 0.25F), combo("Th9c")},
      .ipRange = {combo("AdAs", 0.75F), combo("KdKs"), combo("QcTc"), combo("6d5d", 0.5F),
                  combo("6s5s", 0.5F), combo("Ad9d"), combo("As9s")},
      .strength =
          [](CardValue c1, CardValue c2, CardValue river) {
            // High card, plus a pair with the river: the same for every suit.
            const auto rank = [](CardValue c) { return (c - 1) / 4; };
            const int pair = rank(c1) == rank(river) || rank(c2) == rank(river) ? 100 : 0;
            return 1 + pair + std::max(rank(c1), rank(c2)) * 7 + std::min(rank(c1), rank(c2));
          },
      .betSizes = {0.75},
      .raiseSizes = {1.0}};
  TestSpot spot(setup);
  // The ASSERT stops the test here if the isomorphism is not active, so the comparisons below
  // always run on copied river deals.
  ASSERT_TRUE(spot.isomorphism.isActive());
  spot.buildTree();
  spot.train(arena, 5);
  for (std::uint64_t responder = 0; responder < 2; ++responder) {
    for (const bool useSimd : {true, false}) {
      SCOPED_TRACE(testing::Message()
                   << "responder " << responder << (useSimd ? " (vector)" : " (scalar)"));
      const std::vector<float> best = respond(spot, responder, ResponderPlay::best, useSimd);
      const std::vector<float> average = respond(spot, responder, ResponderPlay::average, useSimd);
      const std::vector<float> joint =
          respond(spot, responder, ResponderPlay::bestAndAverage, useSimd);
      ASSERT_EQ(joint.size(), 2 * best.size());
      for (std::size_t h = 0; h < best.size(); ++h) {
        // Exact equality, not a tolerance: each block of the joint walk must match the separate
        // walk bit for bit.
        EXPECT_EQ(joint[h], best[h]) << "best play, hand " << h;
        EXPECT_EQ(joint[best.size() + h], average[h]) << "average play, hand " << h;
      }
      EXPECT_NE(best, average);  // the spot tells the two plays apart
    }
  }
}

// Adds nothing to GameNode, so it is none of the kinds respond dispatches to.
class ForeignNode : public GameNode {};

TEST_F(TwoPlayerBestResponseTest, FailuresSetTheErrorFlagAndGiveZeros) {
  TestSpot spot(blockingRiver());
  // A decision node with no actions added, sized to player 0's hand count, so that the missing
  // actions are the only fault.
  PostFlopPlayerActionNode withoutActions(0);
  withoutActions.setHandCount(static_cast<std::uint16_t>(spot.hands(0)));
  ForeignNode foreign;
  struct Case {
    const char* name;
    GameNode& root;
  };
  const Case cases[] = {{"node of another kind", foreign},
                        {"decision without actions", withoutActions}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> errorFlag{false};
    const ExploitabilityResult result = exploitability(spot, errorFlag, c.root);
    EXPECT_TRUE(errorFlag.load());
    // Exact zeros, not just small values: calculateExploitability replaces the result once the
    // flag is set.
    EXPECT_EQ(result.exploitability, 0.0);
    EXPECT_EQ(result.oopBestResponse, 0.0);
    EXPECT_EQ(result.ipBestResponse, 0.0);
  }
}

}  // namespace
}  // namespace Keldor
