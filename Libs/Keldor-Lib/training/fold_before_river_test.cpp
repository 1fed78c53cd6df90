// A fold before the river is paid on the board dealt so far instead of being
// dealt out through every turn and river below it. Both ways must give the
// same values up to rounding, for flop and turn folds, whoever folds, whoever
// traverses, with and without suit isomorphism.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include "hand_tables_test_support.h"
#include "keldor/isomorphism/isomorphism.h"
#include "keldor/training/hand_strength_tables.h"
#include "keldor/training/traversal_steps.h"
#include "keldor/tree/action_type.h"
#include "keldor/tree/active_game_state.h"
#include "keldor/tree/chance_node.h"
#include "keldor/tree/post_flop_tree_builder.h"

namespace Keldor {
namespace {

using test::cards;

// A fold of the tree that leads to a chance node, with the path to it as the
// traverser of the walk sees it.
struct FoldBeforeRiver {
  ChanceNode* node;
  TraversalPath path;
  std::uint8_t folder;
};

// Every flop fold, and the turn folds below the first turn card dealt after
// each flop line that reaches the turn.
void collectFolds(GameNode& node, const TraversalPath& path, std::uint64_t traverser,
                  std::vector<FoldBeforeRiver>& folds) {
  if (auto* chance = dynamic_cast<ChanceNode*>(&node)) {
    for (CardValue card = 1; card <= ChanceNode::CARD_COUNT; ++card) {
      if (GameNode* child = chance->getChildren()[card - 1].get()) {
        if (!chance->getDealsRiver()) {
          collectFolds(*child, path.afterDeal(card, false), traverser, folds);
        }
        return;
      }
    }
    return;
  }
  auto* decision = dynamic_cast<PostFlopPlayerActionNode*>(&node);
  if (decision == nullptr) {
    return;
  }
  const std::uint64_t foldIndex = foldIndexOf(*decision);
  for (std::uint64_t action = 0; action < decision->getActionCount(); ++action) {
    GameNode& child = *decision->getChildren()[action];
    const TraversalPath childPath = path.afterAction(*decision, action, foldIndex, traverser);
    if (action == foldIndex) {
      folds.push_back({&dynamic_cast<ChanceNode&>(child), childPath, decision->getPlayer()});
    } else {
      collectFolds(child, childPath, traverser, folds);
    }
  }
}

class FoldBeforeRiverTest : public testing::Test {
 protected:
  void build(const std::vector<CardValue>& flop, const std::vector<RangeEntry>& oopRange,
             const std::vector<RangeEntry>& ipRange) {
    const StreetSizes sizes{.bets = {0.5}, .raises = {1.0}, .allIn = false};
    state_ = test::makeState({.board = flop,
                              .pot = 60,
                              .stack = 170,
                              .oopRange = oopRange,
                              .ipRange = ipRange,
                              .sizes = sizes});
    maps_ = buildHandIndexMaps(state_);
    buildHandStrengthTables(tables_, test::boardOf(flop), maps_, test::generatedHandRanks());
    isomorphism_.compute(state_);
    root_ = std::make_unique<PostFlopPlayerActionNode>(0);
    std::atomic<bool> errorFlag{false};
    const std::atomic<bool> cancel{false};
    arena_.execute([&] {
      tbb::task_group subflow;
      PostFlopTreeBuilder::buildTree(subflow, errorFlag, *root_, ActiveGameState(state_),
                                     static_cast<std::uint16_t>(handCount(maps_.oop)),
                                     static_cast<std::uint16_t>(handCount(maps_.ip)), cancel, false,
                                     true, isomorphism_);
    });
    ASSERT_FALSE(errorFlag.load());
  }

  // Compares both ways for every fold and traverser; returns the folds seen
  // before the turn and on the turn.
  std::pair<int, int> expectBothWaysAgree(std::mt19937& random) {
    std::pair<int, int> seen{0, 0};
    for (const std::uint64_t traverser : {0, 1}) {
      const bool oop = traverser == 0;
      const HandIndexMap& own = oop ? maps_.oop : maps_.ip;
      const HandIndexMap& opponent = oop ? maps_.ip : maps_.oop;
      std::atomic<bool> errorFlag{false};
      const TraversalContext context{errorFlag, traverser, handCount(own), own,
                                     opponent,  tables_,   isomorphism_,   true};
      std::vector<FoldBeforeRiver> folds;
      collectFolds(*root_, TraversalPath::atRoot(state_), traverser, folds);
      for (const FoldBeforeRiver& fold : folds) {
        (fold.path.board[3] == NUM_OF_CARDS ? seen.first : seen.second) += 1;
        SCOPED_TRACE(testing::Message() << "traverser " << traverser << ", player " << +fold.folder
                                        << " folds, turn " << +fold.path.board[3]);
        const AlignedDynamicFixedArray<float> reach = randomReach(random, opponent);
        const AlignedDynamicFixedArray<float> onBoard = shortcut(context, fold, reach);
        const AlignedDynamicFixedArray<float> dealtOut = dealOut(context, fold, reach);
        EXPECT_FALSE(errorFlag.load());
        float largest = 0.0F;
        float deviation = 0.0F;
        for (std::uint64_t h = 0; h < dealtOut.count(); ++h) {
          largest = std::max(largest, std::abs(dealtOut[h]));
          deviation = std::max(deviation, std::abs(onBoard[h] - dealtOut[h]));
        }
        EXPECT_GT(largest, 0.0F);
        EXPECT_LE(deviation, 1e-5F * largest);
      }
    }
    return seen;
  }

  // Random reach, 0 for a fifth of the hands. The isomorphic deals take the
  // values of one suit for another, which is sound only while the reach does
  // not tell the interchangeable suits apart, as ranges and strategies
  // trained on them do not: there the reach is drawn per hand class.
  AlignedDynamicFixedArray<float> randomReach(std::mt19937& random, const HandIndexMap& map) const {
    std::uniform_real_distribution<float> share(0.0F, 1.0F);
    AlignedDynamicFixedArray<float> reach(handCount(map));
    std::vector<float> byClass(NUM_OF_COMBINATIONS, -1.0F);
    for (std::uint16_t handIndex = 0; handIndex < NUM_OF_COMBINATIONS; ++handIndex) {
      if (map[handIndex] == NOT_IN_RANGE) {
        continue;
      }
      float& draw = symmetricReach_ ? byClass[classOf(handIndex)] : byClass[handIndex];
      if (draw < 0.0F) {
        draw = share(random);
        draw = draw < 0.2F ? 0.0F : draw;
      }
      reach[map[handIndex]] = draw;
    }
    return reach;
  }

  // The same number for every suit pattern of a rank pair, suited or not.
  static std::size_t classOf(std::uint16_t handIndex) {
    const HoleCards& hole = HOLE_CARD_COMBINATIONS[handIndex];
    const std::size_t high = (std::max(hole[0], hole[1]) - 1U) / 4;
    const std::size_t low = (std::min(hole[0], hole[1]) - 1U) / 4;
    const bool suited = (hole[0] - 1U) % 4 == (hole[1] - 1U) % 4;
    return (high * 13 + low) * 2 + (suited ? 1 : 0);
  }

  AlignedDynamicFixedArray<float> shortcut(const TraversalContext& context,
                                           const FoldBeforeRiver& fold,
                                           const AlignedDynamicFixedArray<float>& reach) {
    AlignedDynamicFixedArray<float> values(context.handCount);
    chanceStep(context, values, fold.path, reach, [] { FAIL() << "the fold was dealt out"; });
    return values;
  }

  // Through every turn and river deal down to the river terminals.
  AlignedDynamicFixedArray<float> dealOut(const TraversalContext& context,
                                          const FoldBeforeRiver& fold,
                                          const AlignedDynamicFixedArray<float>& reach) {
    AlignedDynamicFixedArray<float> values(context.handCount);
    const std::function<void(tbb::task_group&, AlignedDynamicFixedArray<float>&, GameNode&,
                             const TraversalPath&, const AlignedDynamicFixedArray<float>&)>
        walk = [&](tbb::task_group& subflow, AlignedDynamicFixedArray<float>& out, GameNode& node,
                   const TraversalPath& path, const AlignedDynamicFixedArray<float>& nodeReach) {
          if (auto* chance = dynamic_cast<ChanceNode*>(&node)) {
            walkChanceNode(subflow, context, out, *chance, path, nodeReach, walk);
          } else {
            terminalStep(context, out, path, nodeReach);
          }
        };
    arena_.execute([&] {
      tbb::task_group subflow;
      walk(subflow, values, *fold.node, fold.path, reach);
    });
    return values;
  }

  bool symmetricReach_ = false;
  tbb::task_arena arena_{4};
  PostFlopStartingGameState state_;
  HandIndexMaps maps_;
  HandStrengthTables tables_;
  Isomorphism isomorphism_;
  std::unique_ptr<PostFlopPlayerActionNode> root_;
};

TEST_F(FoldBeforeRiverTest, RandomRangesGiveTheDealtOutValues) {
  std::mt19937 random(11);
  build(cards({"Kh", "7d", "2c"}), test::randomRange(random, 0.4), test::randomRange(random, 0.4));
  const auto [flopFolds, turnFolds] = expectBothWaysAgree(random);
  EXPECT_GT(flopFolds, 0);
  EXPECT_GT(turnFolds, 0);
}

TEST_F(FoldBeforeRiverTest, IsomorphicDealsGiveTheDealtOutValues) {
  // Ranges that weigh every class alike in all suits, on a board of one suit:
  // the three other suits are interchangeable and their deals are copied.
  std::mt19937 random(12);
  std::uniform_real_distribution<float> weight(0.0F, 1.0F);
  std::vector<RangeEntry> ranges[2];
  for (std::vector<RangeEntry>& range : ranges) {
    std::vector<float> classWeight(NUM_OF_COMBINATIONS, -1.0F);
    for (std::uint16_t handIndex = 0; handIndex < NUM_OF_COMBINATIONS; ++handIndex) {
      float& w = classWeight[classOf(handIndex)];
      if (w < 0.0F) {
        w = weight(random) < 0.5F ? 0.0F : weight(random);
      }
      if (w > 0.0F) {
        const HoleCards& hole = HOLE_CARD_COMBINATIONS[handIndex];
        range.push_back({hole[0], hole[1], w});
      }
    }
  }
  build(cards({"Kh", "7h", "2h"}), ranges[0], ranges[1]);
  ASSERT_LT(isomorphism_.getDealCards(false, NUM_OF_CARDS).size(), 49U);
  symmetricReach_ = true;
  const auto [flopFolds, turnFolds] = expectBothWaysAgree(random);
  EXPECT_GT(flopFolds, 0);
  EXPECT_GT(turnFolds, 0);
}

}  // namespace
}  // namespace Keldor
