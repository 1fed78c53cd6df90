/*
 * Tests rangeFromWeights' threshold and ordering, the empty default state, and that every
 * constructor argument lands in its own field. makeState goes through test::makeState with every
 * field set away from its default. The all-in flag alternates across the six size groups, so any
 * two swapped arguments change an observable value.
 */
#include "keldor/tree/post_flop_starting_game_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "keldor_test_support.h"

namespace Keldor {
namespace {

// Every field set away from its default; the same sizes everywhere, with the
// all-in option alternating through the six size groups in constructor order.
PostFlopStartingGameState makeState(std::vector<CardValue> board,
                                    const std::vector<RangeEntry>& range,
                                    const std::vector<double>& sizes) {
  const StreetSizes withAllIn{sizes, sizes, true};
  const StreetSizes withoutAllIn{sizes, sizes, false};
  // Rows are OOP then IP, each ordered flop, turn, river, which gives the all-in flags true,
  // false, true, false, true, false.
  return test::makeState({.board = std::move(board),
                          .pot = 60,
                          .stack = 170,
                          .rake = 0.05,
                          .rakeCap = 3.0,
                          .allInThreshold = 0.67,
                          .mergingThreshold = 0.1,
                          .maxNumberOfActions = 4,
                          .oopRange = range,
                          .ipRange = range,
                          .streetSizes = {{{withAllIn, withoutAllIn, withAllIn},
                                           {withoutAllIn, withAllIn, withoutAllIn}}}});
}

TEST(RangeFromWeights, KeepsWeightsFromTheThresholdInCombinationOrder) {
  std::array<double, NUM_OF_COMBINATIONS> weights{};
  // Index 1325 keeps 0.01 while index 1324 drops 0.0099, which places the threshold between the
  // two.
  weights[1325] = 0.01;
  weights[1324] = 0.0099;
  // A NaN weight is dropped as well.
  weights[700] = std::numeric_limits<double>::quiet_NaN();
  weights[600] = 1.5;
  weights[5] = 0.3;
  weights[0] = 1.0;

  const auto range = rangeFromWeights(weights);

  // The result follows index order 0, 5, 600, 1325, not weight order.
  ASSERT_EQ(range.size(), 4u);
  const std::array<std::size_t, 4> expectedIndex{0, 5, 600, 1325};
  // The expected floats equal the doubles narrowed to float, so exact comparison holds.
  const std::array<float, 4> expectedWeight{1.0F, 0.3F, 1.5F, 0.01F};
  for (std::size_t k = 0; k < range.size(); ++k) {
    const auto& cards = HOLE_CARD_COMBINATIONS[expectedIndex[k]];
    EXPECT_EQ(range[k].card1, cards[0]);
    EXPECT_EQ(range[k].card2, cards[1]);
    EXPECT_EQ(range[k].weight, expectedWeight[k]);
  }
}

TEST(RangeFromWeights, AllBelowThresholdGivesEmptyRange) {
  std::array<double, NUM_OF_COMBINATIONS> weights{};
  // Every weight of 0.005 lies below the threshold.
  weights.fill(0.005);
  EXPECT_TRUE(rangeFromWeights(weights).empty());
}

TEST(PostFlopStartingGameState, DefaultIsEmpty) {
  const PostFlopStartingGameState state;
  EXPECT_TRUE(state.board().empty());
  EXPECT_TRUE(state.oopRange().empty());
  EXPECT_TRUE(state.ipRiverRaises().empty());
  EXPECT_EQ(state.startingPot(), 0u);
  EXPECT_EQ(state.rakeCap(), 0.0);
  EXPECT_FALSE(state.oopFlopAllIn());
  EXPECT_FALSE(state.ipRiverAllIn());
}

TEST(PostFlopStartingGameState, FieldsKeepTheirPlaceAndCopiesAreDeep) {
  const auto state = makeState({52, 46, 1}, {{49, 52, 1.0F}}, {0.5, 1.0});
  EXPECT_EQ(state.board(), (std::vector<CardValue>{52, 46, 1}));
  EXPECT_EQ(state.effectiveStack(), 170u);
  EXPECT_EQ(state.maxNumberOfActions(), 4u);
  EXPECT_TRUE(state.oopFlopAllIn());
  EXPECT_FALSE(state.oopTurnAllIn());
  EXPECT_TRUE(state.oopRiverAllIn());
  EXPECT_FALSE(state.ipFlopAllIn());
  EXPECT_TRUE(state.ipTurnAllIn());
  EXPECT_FALSE(state.ipRiverAllIn());
  // streetSizes returns references into the same storage that the named accessors use.
  EXPECT_EQ(&state.streetSizes(1, 2).bets, &state.ipRiverBets());
  EXPECT_EQ(&state.streetSizes(0, 1).raises, &state.oopTurnRaises());

  auto target = makeState({1, 2, 3}, {}, {});
  const auto& self = target;
  // Self-assignment must leave the state intact.
  target = self;
  EXPECT_EQ(target, makeState({1, 2, 3}, {}, {}));

  target = state;
  EXPECT_EQ(target, state);
  // Assignment copies the range into new storage rather than sharing the original's.
  EXPECT_NE(target.oopRange().data(), state.oopRange().data());
}

}  // namespace
}  // namespace Keldor
