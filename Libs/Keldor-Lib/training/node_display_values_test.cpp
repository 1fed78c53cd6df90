#include "keldor/training/node_display_values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

#include "hand_tables_test_support.h"
#include "keldor/tree/action_type.h"

namespace Keldor {
namespace {

using test::card;
using test::cards;

// A river decision of OOP after both players put 20 into a pot of 60, with
// the rake the test runs with: calling goes to showdown, folding loses the pot
// share. On the board Ah Kh Qh 8c 3d,
// JhTh is the nuts, 5s4c loses to every opponent hand, and AsKs blocks every
// opponent hand that has reach. IP also holds hands with the turn and river
// cards (reach as the trainer passes it), which never reach a showdown.
class NodeEvsTest : public testing::TestWithParam<float> {
 protected:
  NodeEvsTest() : context_{.rake = GetParam(), .pot = 60, .oopStreetBet = 20, .ipStreetBet = 20} {
    node_.addTerminalChild(CALL, 20);
    node_.addTerminalChild(FOLD, 0);
    const auto flop = cards({"Ah", "Kh", "Qh"});
    const auto hand = [](std::string_view a, std::string_view b) {
      return RangeEntry{card(a), card(b), 1.0F};
    };
    maps_ =
        buildHandIndexMaps(test::spot(flop, {hand("Jh", "Th"), hand("5s", "4c"), hand("As", "Ks")},
                                      {hand("As", "Ad"), hand("Ks", "Kd"), hand("Qs", "Qd"),
                                       hand("8c", "8d"), hand("3d", "3c")}));
    buildHandStrengthTables(tables_, test::boardOf(flop), maps_, test::generatedHandRanks());
    ipReach_ = AlignedDynamicFixedArray<float>(5);
    std::ranges::copy(std::array{1.0F, 1.0F, 0.0F, 1.0F, 1.0F}, ipReach_.begin());
    for (const bool folded : {false, true}) {
      childValues_.emplace_back(3);
      std::atomic<bool> errorFlag{false};
      TerminalContext child = context_;
      child.traverserFolded = folded;
      evaluateTerminal(errorFlag, childValues_.back(), 0, board_, maps_.ip, ipReach_, tables_,
                       child);
    }
    // JhTh calls, 5s4c mixes, AsKs folds.
    std::ranges::copy(std::array{1.0F, 0.5F, 0.0F, 0.0F, 0.5F, 1.0F}, strategy_.begin());
    for (std::uint64_t h = 0; h < 3; ++h) {
      values_[h] = strategy_[h] * childValues_[0][h] + strategy_[3 + h] * childValues_[1][h];
    }
  }

  AlignedDynamicFixedArray<float> evs() {
    AlignedDynamicFixedArray<float> result(3);
    const RangeHands hands = buildRangeHands(maps_.oop, maps_.ip);
    computeNodeEvs(result, node_, values_, board_, hands.oop, hands.ip, ipReach_, context_);
    return result;
  }

  TerminalContext context_;
  PostFlopPlayerActionNode node_{0};
  Board board_ = test::boardOf(cards({"Ah", "Kh", "Qh", "8c", "3d"}));
  HandIndexMaps maps_;
  HandStrengthTables tables_;
  AlignedDynamicFixedArray<float> ipReach_;
  std::vector<AlignedDynamicFixedArray<float>> childValues_;
  AlignedDynamicFixedArray<float> strategy_{6};
  AlignedDynamicFixedArray<float> values_{3};
};

TEST_P(NodeEvsTest, SureWinnerShowsThePotLessTheRakeSureLoserNothingAndNoReachZero) {
  const AlignedDynamicFixedArray<float> result = evs();
  EXPECT_FLOAT_EQ(result[0], 100.0F - 100.0F * GetParam());
  EXPECT_FLOAT_EQ(result[1], 0.0F);
  EXPECT_EQ(result[2], 0.0F);
}

TEST_P(NodeEvsTest, HandWithNodeValueZeroGetsNoOffset) {
  values_[1] = 0.0F;
  EXPECT_EQ(evs()[1], 0.0F);
}

TEST_P(NodeEvsTest, ValuesShorterThanTheRangeAreOutOfRange) {
  values_ = AlignedDynamicFixedArray<float>(2);
  EXPECT_THAT([&] { evs(); },
              testing::ThrowsMessage<std::out_of_range>(testing::StrEq("Index is out of range.")));
}

INSTANTIATE_TEST_SUITE_P(UnrakedAndRaked, NodeEvsTest, testing::Values(0.0F, 0.05F));

// Random ranges, reach (some of it 0) and node values on a flop, a turn and a
// river: each display value against the blocker-free reach counted one
// opponent combination at a time.
TEST(NodeEvs, ValuePerUnitOfReachThatMeetsTheHandPlusTheOffset) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> draw(-1.0F, 1.0F);
  const std::vector<CardValue> dealt = cards({"Kd", "Kh", "7c", "7s", "2d"});
  for (const std::size_t boardSize : {3U, 4U, 5U}) {
    const std::span<const CardValue> onBoard = std::span(dealt).first(boardSize);
    const Board board = test::boardOf({onBoard.begin(), onBoard.end()});
    const std::vector<CardValue> flop(dealt.begin(), dealt.begin() + 3);
    const HandIndexMaps maps = buildHandIndexMaps(
        test::spot(flop, test::randomRange(random, 0.4), test::randomRange(random, 0.4)));
    const RangeHands hands = buildRangeHands(maps.oop, maps.ip);
    const PostFlopPlayerActionNode node(1);
    const TerminalContext context{.pot = 8, .oopStreetBet = 1, .ipStreetBet = 2};
    AlignedDynamicFixedArray<float> reach(handCount(maps.oop));
    for (float& r : reach) {
      r = std::max(draw(random), 0.0F);
    }
    AlignedDynamicFixedArray<float> values(handCount(maps.ip));
    for (float& v : values) {
      v = draw(random) < -0.8F ? 0.0F : 500.0F * draw(random);
    }
    AlignedDynamicFixedArray<float> evs(values.count());
    computeNodeEvs(evs, node, values, board, hands.ip, hands.oop, reach, context);

    for (std::uint16_t j = 0; j < NUM_OF_COMBINATIONS; ++j) {
      if (maps.ip[j] == NOT_IN_RANGE) {
        continue;
      }
      double blockerFreeReach = 0.0;
      for (std::uint16_t k = 0; k < NUM_OF_COMBINATIONS; ++k) {
        if (maps.oop[k] != NOT_IN_RANGE && !test::holdsAny(k, onBoard) &&
            !test::holdsAny(k, HOLE_CARD_COMBINATIONS[j])) {
          blockerFreeReach += reach[maps.oop[k]];
        }
      }
      const double value = values[maps.ip[j]];
      const double expected = value == 0.0 ? 0.0 : value / blockerFreeReach + 8.0 * 0.5 + 2.0;
      EXPECT_NEAR(evs[maps.ip[j]], expected, 1e-4 * std::max(1.0, std::abs(expected)))
          << "board cards " << boardSize << ", combination " << j;
    }
  }
}

}  // namespace
}  // namespace Keldor
