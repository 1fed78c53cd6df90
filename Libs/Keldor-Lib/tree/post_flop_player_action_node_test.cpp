/*
 * Tests PostFlopPlayerActionNode's child bookkeeping, regret matching, average strategy,
 * discounted updates, arena-backed buffer and brain-float EV storage. The fixture reserves a
 * LockedArena before each test and releases it afterwards. allocateBuffer takes a one-float marker
 * just before the node's buffer, so tests can write regrets and strategy sums straight into it.
 * Buffers are action-major: entry a * hands + h holds action a for hand h, with regrets first and
 * strategy sums after them. Most tests run the same data through both the scalar and the SIMD
 * path.
 */
#include "keldor/tree/post_flop_player_action_node.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "keldor/memory/locked_arena.h"
#include "keldor/tree/chance_node.h"
#include "keldor/tree/terminal_node.h"

namespace Keldor {
namespace {

using Floats = std::vector<float>;

// Passes only when operation throws Exception with exactly this message. Returning normally adds a
// failure, and any other exception type escapes and fails the test.
template <typename Exception, typename Operation>
void expectError(Operation operation, const std::string& message) {
  try {
    operation();
    ADD_FAILURE() << "expected \"" << message << "\"";
  } catch (const Exception& error) {
    EXPECT_EQ(error.what(), message);
  }
}

// Each test gets a fresh arena. The node's buffer is located through the
// arena's contract that consecutive allocations are adjacent, so the tests can
// read and seed regrets (first half) and strategy sums (second half).
class PostFlopPlayerActionNodeTest : public testing::Test {
 protected:
  void SetUp() override {
    // Captures and discards whatever reserve writes to stdout, which keeps the test output quiet.
    testing::internal::CaptureStdout();
    LockedArena::reserve(1 << 16);
    testing::internal::GetCapturedStdout();
  }
  // Releasing after every test means the next SetUp reserves afresh, so each test's allocations
  // start from a new arena.
  void TearDown() override { LockedArena::release(); }

  // A node of `actionCount` bets leading to terminal nodes.
  static std::unique_ptr<PostFlopPlayerActionNode> makeNode(std::uint64_t actionCount,
                                                            std::uint16_t handCount) {
    auto node = std::make_unique<PostFlopPlayerActionNode>(0);
    for (std::uint64_t a = 0; a < actionCount; ++a) {
      // Only the number of children matters to these tests; the code and the amounts play no part
      // in the strategy calculations.
      node->addTerminalChild(3, 10 * a);
    }
    // The hand count sizes the buffer as two halves of actionCount * handCount floats, so
    // makeNode(2, 3) takes 12.
    node->setHandCount(handCount);
    return node;
  }

  static float* allocateBuffer(PostFlopPlayerActionNode& node) {
    // One float is allocated right before the node's buffer. Because consecutive arena allocations
    // are adjacent, the buffer begins at marker + 1.
    float* marker = LockedArena::allocate(1);
    node.allocateRegretBuffer();
    return marker + 1;
  }
};

TEST_F(PostFlopPlayerActionNodeTest, ChildrenKeepCodesAndLow32BitsOfAmounts) {
  PostFlopPlayerActionNode node(1);
  TerminalNode* fold = node.addTerminalChild(0, 0);
  ChanceNode* call = node.addChanceChild(2, 50, false);
  // Only the low 32 bits of (1 << 32) + 150 survive, so the stored amount is 150. The last
  // argument becomes the new child's player.
  PostFlopPlayerActionNode* raise = node.addActionChild(5, (std::uint64_t{1} << 32) + 150, 0);

  EXPECT_THAT(node.getActions(), testing::ElementsAre(0, 2, 5));
  EXPECT_THAT(node.getAmounts(), testing::ElementsAre(0, 50, 150));
  ASSERT_EQ(node.getActionCount(), 3u);
  EXPECT_EQ(node.getChildren()[0].get(), fold);
  EXPECT_EQ(node.getChildren()[1].get(), call);
  EXPECT_EQ(node.getChildren()[2].get(), raise);
  EXPECT_EQ(node.getPlayer(), 1);
  EXPECT_EQ(raise->getPlayer(), 0);
  EXPECT_EQ(raise->getActionCount(), 0u);
}

TEST_F(PostFlopPlayerActionNodeTest, RegretMatchingIsProportionalToPositiveRegrets) {
  for (bool useSimd : {false, true}) {
    SCOPED_TRACE(useSimd);
    const auto node = makeNode(3, 3);
    Floats strategy(9);
    // Without a buffer there are no regrets, so every action gets 1 / 3.
    node->currentStrategy(strategy, useSimd);
    EXPECT_EQ(strategy, Floats(9, 1.0f / 3.0f)) << "no regrets yet";

    // Hands: (2, -1, 0), (-1, -1, 0) and (1, 3, 0), action-major.
    const Floats regrets{2, -1, 1, -1, -1, 3, 0, 0, 0};
    std::copy(regrets.begin(), regrets.end(), allocateBuffer(*node));
    node->currentStrategy(strategy, useSimd);
    const float third = 1.0f / 3.0f;
    // Hand 0 has a positive regret only on action 0, so it plays that action always. Hand 1 has no
    // positive regret and falls back to a third each. Hand 2's regrets 1 and 3 split into 0.25 and
    // 0.75.
    EXPECT_EQ(strategy, (Floats{1, third, 0.25f, 0, third, 0.75f, 0, third, 0}));

    // Eight entries instead of 3 × 3 are rejected.
    Floats tooShort(8);
    expectError<std::runtime_error>([&] { node->currentStrategy(tooShort, useSimd); },
                                    "allStrategies size is wrong.");
  }
}

TEST_F(PostFlopPlayerActionNodeTest, AverageStrategyNormalisesTrainedHandsOnly) {
  for (bool useSimd : {false, true}) {
    SCOPED_TRACE(useSimd);
    const auto node = makeNode(2, 2);
    Floats average(4, 0.0f);
    // Without a buffer the output is uniform and its size is not checked, so three entries for two
    // actions are each set to 0.5.
    node->averageStrategy(average, useSimd);
    EXPECT_EQ(average, Floats(4, 0.5f)) << "no buffer";
    Floats anySize(3, 0.0f);
    node->averageStrategy(anySize, useSimd);
    EXPECT_EQ(anySize, Floats(3, 0.5f)) << "no buffer, no size test";

    float* buffer = allocateBuffer(*node);
    // Strategy sums without regrets: no hand counts as trained.
    const Floats untrained{0, 0, 0, 0, 5, 5, 1, 1};
    std::copy(untrained.begin(), untrained.end(), buffer);
    Floats zeroFilled(4, 0.0f);
    node->averageStrategy(zeroFilled, useSimd);
    // With no trained hand at all, the result falls back to uniform.
    EXPECT_EQ(zeroFilled, Floats(4, 0.5f));

    // Hand 0 has all-zero regrets; hand 1 has regrets and sums (3, 1).
    const Floats mixed{0, 1, 0, -2, 7, 3, 7, 1};
    std::copy(mixed.begin(), mixed.end(), buffer);
    Floats result(4, 0.0f);
    node->averageStrategy(result, useSimd);
    // Hand 1's sums 3 and 1 normalise to 0.75 and 0.25. Hand 0 is untrained and comes out as 0,
    // because another hand is trained.
    EXPECT_EQ(result, (Floats{0, 0.75f, 0, 0.25f}));

    Floats wrongSize(5, 0.0f);
    expectError<std::runtime_error>([&] { node->averageStrategy(wrongSize, useSimd); },
                                    "allStrategies size is wrong.");
  }
}

TEST_F(PostFlopPlayerActionNodeTest, DiscountedUpdatesMatchHandComputedValues) {
  for (bool useSimd : {false, true}) {
    SCOPED_TRACE(useSimd);
    const auto node = makeNode(1, 3);
    float* buffer = allocateBuffer(*node);
    const Floats start{4, -4, 0, 2, 2, 0};
    std::copy(start.begin(), start.end(), buffer);

    // Regrets (4, -4, 0) scaled by 0.5 plus (1, 1, -2) give (3, -1, -2). Sums (2, 2, 0) scaled by
    // 0.5 plus (0.25, 0, 1) give (1.25, 1, 1).
    node->updateRegrets(Floats{1, 1, -2}, DiscountParams{0.5f, 0.5f, 0.5f}, useSimd);
    node->updateStrategySums(Floats{0.25f, 0, 1}, DiscountParams{0.5f, 0.5f, 0.5f}, useSimd);
    EXPECT_EQ(Floats(buffer, buffer + 6), (Floats{3, -1, -2, 1.25f, 1, 1}));

    // Positive regrets take alpha, negative ones beta.
    node->updateRegrets(Floats{0, 0, 0}, DiscountParams{0.25f, 2.0f, 1.0f}, useSimd);
    // 3 × 0.25 gives 0.75, while -1 and -2 are doubled to -2 and -4; the added zeros change
    // nothing.
    EXPECT_EQ(Floats(buffer, buffer + 3), (Floats{0.75f, -2, -4}));

    // Two regrets for three hands are rejected, as are four strategies below.
    expectError<std::runtime_error>(
        [&] {
          node->updateRegrets(Floats{1, 1}, DiscountParams{1, 1, 1}, useSimd);
        },
        "Wrong number of regrets.");
    expectError<std::runtime_error>(
        [&] {
          node->updateStrategySums(Floats(4, 1.0f), DiscountParams{1, 1, 1}, useSimd);
        },
        "Wrong number of strategies.");
    // The rejected calls left every stored value as it was.
    EXPECT_EQ(Floats(buffer, buffer + 6), (Floats{0.75f, -2, -4, 1.25f, 1, 1}));
  }
}

// Two actions and three hands take 2 × 3 regrets plus 2 × 3 sums, which is 12 floats.
TEST_F(PostFlopPlayerActionNodeTest, RegretBufferComesOnceFromTheArena) {
  const auto node = makeNode(2, 3);
  float* buffer = allocateBuffer(*node);
  node->allocateRegretBuffer();
  // The second call took nothing: the next allocation follows the 12 floats.
  EXPECT_EQ(LockedArena::allocate(1), buffer + 12);

  const auto empty = makeNode(2, 0);
  // A node with zero hands cannot get a buffer.
  EXPECT_THROW(empty->allocateRegretBuffer(), std::bad_alloc);
  LockedArena::release();
  const auto noArena = makeNode(2, 3);
  // After release the arena has nothing to give, so allocation fails with bad_alloc. The node
  // keeps working without a buffer, uniform over its two actions.
  EXPECT_THROW(noArena->allocateRegretBuffer(), std::bad_alloc);
  Floats strategy(6);
  noArena->currentStrategy(strategy, true);
  EXPECT_EQ(strategy, Floats(6, 0.5f)) << "still without a buffer";
}

// EVs are stored as brain floats, whose step near 1 is 2^-7, and they are rounded to nearest with
// ties to even when set.
TEST_F(PostFlopPlayerActionNodeTest, ExpectedValuesRoundToNearestBrainFloat) {
  const auto node = makeNode(2, 6);
  // There is one EV per hand, and each is zero until set.
  EXPECT_EQ(node->getEvs().count(), 6u);
  for (float value : node->getEvs()) {
    EXPECT_EQ(value, 0.0f) << "nothing stored yet";
  }

  const float largest = std::numeric_limits<float>::max();
  // 1.00390625 is 1 + 2^-8, exactly halfway between 1.0 and 1.0078125.
  node->setEvs(Floats{1.0f, 1.00390625f, 1.01171875f, -2.5f, largest, 1.0078125f});
  const AlignedDynamicFixedArray<float> evs = node->getEvs();
  // Exact, tie to the even 1.0, tie to the even 1.015625, exact, overflow to
  // infinity, exact.
  EXPECT_EQ(
      Floats(evs.begin(), evs.end()),
      (Floats{1.0f, 1.0f, 1.015625f, -2.5f, std::numeric_limits<float>::infinity(), 1.0078125f}));
  EXPECT_EQ(node->getEvs()[0], 1.0f) << "reading keeps the values";

  // Five values for six hands throw, and the stored EVs stay as they were.
  expectError<std::invalid_argument>([&] { node->setEvs(Floats(5, 1.0f)); },
                                     "evs must be equal to the number of hands.");
  EXPECT_EQ(node->getEvs()[3], -2.5f);

  PostFlopPlayerActionNode handless(0);
  // A node with no hand count cannot produce its EV array at all.
  expectError<std::invalid_argument>([&] { handless.getEvs(); }, "size must be greater than 0.");
}

}  // namespace
}  // namespace Keldor
