/*
 * Checks the dispatched vector kernels against the scalar loops, once for each compiled target
 * that this processor supports. Inputs come from seeded random floats with planted zeros,
 * not-a-number regrets and hands that have no positive regret; both forms run on copies of the
 * same data and are compared bit for bit. Where AVX2 fuses multiply-add, the expected leading
 * elements are rebuilt with std::fma instead. Hand-computed cases and the length checks of the
 * array-level forms run with useSimd both false and true.
 */
#include "keldor/kernels/vector_kernels.h"

#include <gtest/gtest.h>
#include <hwy/highway.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace Keldor {
namespace {

using FloatArray = AlignedDynamicFixedArray<float>;
using ChildValues = AlignedDynamicFixedArray<FloatArray>;

// Whole vectors plus every kind of remainder on 4- and 8-lane targets.
const std::vector<std::uint64_t> COUNTS{0, 1, 3, 4, 7, 8, 9, 17};
// Strategy and regret arrays hold ACTIONS rows of handCount entries, with row a starting at
// a*handCount.
constexpr std::uint64_t ACTIONS = 3;

// Runs each test once per target compiled into the library that this processor
// supports, by restricting Highway's choice to that one target.
class VectorKernelsTest : public ::testing::TestWithParam<std::int64_t> {
 protected:
  // Restricting the supported targets to the parameter makes dynamic dispatch pick that target;
  // passing 0 in TearDown lifts the restriction so later tests get the usual choice.
  void SetUp() override { hwy::SetSupportedTargetsForTest(GetParam()); }
  void TearDown() override { hwy::SetSupportedTargetsForTest(0); }

  // Leading elements that AVX2 computes with a fused multiply-add.
  std::uint64_t fusedCount(std::uint64_t count) const {
    // AVX2 holds 8 floats per vector, so for a count of 17 the first 16 elements are fused and the
    // last one goes through the scalar formula; on other targets nothing is fused.
    return GetParam() == HWY_AVX2 ? count - count % 8 : 0;
  }
};

// The same seed always yields the same values, so the scalar and vector runs can be compared.
std::vector<float> randomFloats(std::uint64_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> distribution(-8.0f, 8.0f);
  std::vector<float> values(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    // Exact zeros exercise the "no positive regret" and "r = 0" paths.
    values[i] = i % 5 == 2 ? 0.0f : distribution(generator);
  }
  return values;
}

// With handCount 0 the ACTIONS arrays stay unallocated, matching the kernels, which then never
// read them.
ChildValues randomChildValues(std::uint64_t handCount, unsigned seed) {
  ChildValues children(ACTIONS);
  if (handCount > 0) {
    for (std::uint64_t a = 0; a < ACTIONS; ++a) {
      children[a].allocate(handCount);
      const std::vector<float> values = randomFloats(handCount, seed + a);
      std::copy(values.begin(), values.end(), children[a].begin());
    }
  }
  return children;
}

// Comparing bit patterns tells +0 from -0 and lets a not-a-number equal itself; the size assertion
// stops the test before it indexes past the shorter vector.
void expectBitwiseEqual(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual[i]), std::bit_cast<std::uint32_t>(expected[i]))
        << "element " << i << ": " << actual[i] << " vs " << expected[i];
  }
}

TEST_P(VectorKernelsTest, RegretUpdateMatchesScalarLoopUpToFusedMultiplyAdd) {
  constexpr float ALPHA = 0.75f;
  constexpr float BETA = 0.375f;
  for (std::uint64_t count : COUNTS) {
    SCOPED_TRACE(count);
    const std::vector<float> instant = randomFloats(count, 1);
    std::vector<float> vectorRegrets = randomFloats(count, 2);
    std::vector<float> expected = vectorRegrets;
    // As in the kernel, the sign of the old regret picks alpha or beta, but the product and the
    // addition are rounded once.
    for (std::uint64_t i = 0; i < fusedCount(count); ++i) {
      expected[i] = std::fma(expected[i], expected[i] > 0.0f ? ALPHA : BETA, instant[i]);
    }
    // The elements after the fused prefix go through the scalar loop, reached by offsetting all
    // three pointers.
    ScalarKernels::regretUpdate(expected.data() + fusedCount(count),
                                instant.data() + fusedCount(count), count - fusedCount(count),
                                ALPHA, BETA);
    VectorKernels::regretUpdate(vectorRegrets.data(), instant.data(), count, ALPHA, BETA);
    expectBitwiseEqual(vectorRegrets, expected);
  }
}

TEST_P(VectorKernelsTest, StrategySumUpdateMatchesScalarLoopUpToFusedMultiplyAdd) {
  constexpr float GAMMA = 0.8125f;
  for (std::uint64_t count : COUNTS) {
    SCOPED_TRACE(count);
    const std::vector<float> strategy = randomFloats(count, 3);
    std::vector<float> vectorSums = randomFloats(count, 4);
    std::vector<float> expected = vectorSums;
    for (std::uint64_t i = 0; i < fusedCount(count); ++i) {
      expected[i] = std::fma(expected[i], GAMMA, strategy[i]);
    }
    ScalarKernels::strategySumUpdate(expected.data() + fusedCount(count),
                                     strategy.data() + fusedCount(count), count - fusedCount(count),
                                     GAMMA);
    VectorKernels::strategySumUpdate(vectorSums.data(), strategy.data(), count, GAMMA);
    expectBitwiseEqual(vectorSums, expected);
  }
}

TEST_P(VectorKernelsTest, WeightedChildValueSumMatchesScalarLoopUpToFusedMultiplyAdd) {
  for (std::uint64_t handCount : COUNTS) {
    SCOPED_TRACE(handCount);
    const std::vector<float> strategy = randomFloats(ACTIONS * handCount, 5);
    const ChildValues children = randomChildValues(handCount, 6);
    std::vector<float> expected(handCount, 0.0f);
    ScalarKernels::weightedChildValueSum(expected.data(), strategy.data(), children.data(), ACTIONS,
                                         handCount);
    // The scalar result is overwritten on the fused prefix, recomputed from 0 with one fma per
    // action in action order, the way the AVX2 loop accumulates.
    for (std::uint64_t h = 0; h < fusedCount(handCount); ++h) {
      expected[h] = 0.0f;
      for (std::uint64_t a = 0; a < ACTIONS; ++a) {
        expected[h] = std::fma(strategy[a * handCount + h], children[a][h], expected[h]);
      }
    }
    std::vector<float> values(handCount, 0.0f);
    VectorKernels::weightedChildValueSum(values.data(), strategy.data(), children.data(), ACTIONS,
                                         handCount);
    expectBitwiseEqual(values, expected);
  }
}

TEST_P(VectorKernelsTest, RegretMatchingMatchesScalarLoopExactly) {
  std::vector<std::uint64_t> handCounts = COUNTS;
  // A hand count at the kernel limit adds a large case beside the small remainders.
  handCounts.push_back(MAX_KERNEL_HANDS);
  for (std::uint64_t handCount : handCounts) {
    SCOPED_TRACE(handCount);
    std::vector<float> regrets = randomFloats(ACTIONS * handCount, 7);
    // Every third hand gets -1, then -2 or a not-a-number, then 0; positivePart maps all three to
    // 0 in both forms, so these hands must play uniformly.
    for (std::uint64_t h = 0; h < handCount; h += 3) {
      // Hands with no positive regret, one of them carrying a not-a-number.
      regrets[h] = -1.0f;
      regrets[handCount + h] = h % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : -2.0f;
      regrets[2 * handCount + h] = 0.0f;
    }
    std::vector<float> expected(ACTIONS * handCount, 0.0f);
    std::vector<float> strategy(ACTIONS * handCount, 0.0f);
    ScalarKernels::regretMatching(expected.data(), regrets.data(), handCount, ACTIONS);
    VectorKernels::regretMatching(strategy.data(), regrets.data(), handCount, ACTIONS);
    expectBitwiseEqual(strategy, expected);
  }
}

TEST_P(VectorKernelsTest, AverageStrategyMatchesScalarLoopExactly) {
  std::vector<std::uint64_t> handCounts = COUNTS;
  handCounts.push_back(MAX_KERNEL_HANDS);
  for (std::uint64_t handCount : handCounts) {
    SCOPED_TRACE(handCount);
    std::vector<float> regrets = randomFloats(ACTIONS * handCount, 12);
    std::vector<float> sums = randomFloats(ACTIONS * handCount, 13);
    // With h%4==1 the hand is untrained and keeps its start entries; with h%4==2 the total is 0
    // and no division happens; with h%7==3 (h = 3, 10, 17...) action 1's regret is a not-a-number,
    // which counts as trained.
    for (std::uint64_t h = 0; h < handCount; ++h) {
      for (std::uint64_t a = 0; a < ACTIONS; ++a) {
        const std::uint64_t i = a * handCount + h;
        sums[i] = std::abs(sums[i]);
        // Untrained hands, hands whose sums are all 0, and a not-a-number regret.
        regrets[i] = h % 4 == 1 ? 0.0f : regrets[i];
        sums[i] = h % 4 == 2 ? 0.0f : sums[i];
        regrets[i] = h % 7 == 3 && a == 1 ? std::numeric_limits<float>::quiet_NaN() : regrets[i];
      }
    }
    // Entries that the kernels keep start from what the caller left in them.
    const std::vector<float> start = randomFloats(ACTIONS * handCount, 14);
    std::vector<float> expected = start;
    std::vector<float> actual = start;
    // The returned flag must agree as well as the entries.
    const bool expectedPositive = ScalarKernels::averageStrategy(expected.data(), regrets.data(),
                                                                 sums.data(), handCount, ACTIONS);
    const bool actualPositive = VectorKernels::averageStrategy(actual.data(), regrets.data(),
                                                               sums.data(), handCount, ACTIONS);
    expectBitwiseEqual(actual, expected);
    EXPECT_EQ(actualPositive, expectedPositive);
  }
}

TEST_P(VectorKernelsTest, TraversalKernelsMatchScalarLoopsExactly) {
  for (std::uint64_t handCount : COUNTS) {
    SCOPED_TRACE(handCount);
    const std::vector<float> reach = randomFloats(handCount, 8);
    const std::vector<float> strategy = randomFloats(ACTIONS * handCount, 9);
    const std::vector<float> parentValues = randomFloats(handCount, 10);
    const ChildValues children = randomChildValues(handCount, 11);

    std::vector<float> expected(handCount);
    std::vector<float> actual(handCount);
    // Action 2 is the last of the three rows.
    ScalarKernels::reachTimesActionProbability(expected.data(), reach.data(), strategy.data(),
                                               handCount, 2);
    VectorKernels::reachTimesActionProbability(actual.data(), reach.data(), strategy.data(),
                                               handCount, 2);
    expectBitwiseEqual(actual, expected);

    ScalarKernels::reachTimesChanceWeight(expected.data(), reach.data(), 0.0227f, handCount);
    VectorKernels::reachTimesChanceWeight(actual.data(), reach.data(), 0.0227f, handCount);
    expectBitwiseEqual(actual, expected);

    // The sum starts from non-zero contents to show that it accumulates.
    expected = parentValues;
    actual = parentValues;
    ScalarKernels::childValueSum(expected.data(), children.data(), ACTIONS, handCount);
    VectorKernels::childValueSum(actual.data(), children.data(), ACTIONS, handCount);
    expectBitwiseEqual(actual, expected);

    std::vector<float> expectedRegrets(ACTIONS * handCount);
    std::vector<float> actualRegrets(ACTIONS * handCount);
    ScalarKernels::instantRegrets(expectedRegrets.data(), children.data(), parentValues.data(),
                                  ACTIONS, handCount);
    VectorKernels::instantRegrets(actualRegrets.data(), children.data(), parentValues.data(),
                                  ACTIONS, handCount);
    expectBitwiseEqual(actualRegrets, expectedRegrets);
  }
}

TEST_P(VectorKernelsTest, ChanceValueSumMatchesScalarLoopExactly) {
  for (std::uint64_t handCount : COUNTS) {
    SCOPED_TRACE(handCount);
    // The pool is only initialised for a non-zero count; with 0 hands neither form reads its
    // arrays.
    VectorPool pool;
    if (handCount > 0) {
      pool.init(handCount);
      for (std::size_t slot = 0; slot < VectorPool::SLOT_COUNT; ++slot) {
        const std::vector<float> values = randomFloats(handCount, 20 + slot);
        std::copy(values.begin(), values.end(), pool[slot].begin());
      }
    }
    std::vector<float> expected(handCount, 0.0f);
    std::vector<float> actual(handCount, 0.0f);
    ScalarKernels::chanceValueSum(expected.data(), pool, handCount);
    VectorKernels::chanceValueSum(actual.data(), pool, handCount);
    expectBitwiseEqual(actual, expected);
  }
}

// Hand-computed results, checked on both forms.
TEST_P(VectorKernelsTest, BothFormsGiveKnownValues) {
  for (bool useSimd : {false, true}) {
    SCOPED_TRACE(useSimd);
    // Both kernels share one signature, so a reference to either serves the hand-computed checks.
    const auto& regretUpdate = useSimd ? VectorKernels::regretUpdate : ScalarKernels::regretUpdate;
    std::vector<float> regrets{4.0f, -4.0f, 0.0f};
    const std::vector<float> instant{1.0f, 1.0f, -2.0f};
    // Traced: 4*0.5+1 = 3, -4*0.5+1 = -1, 0*0.5-2 = -2.
    regretUpdate(regrets.data(), instant.data(), 3, 0.5f, 0.5f);
    EXPECT_EQ(regrets, (std::vector<float>{3.0f, -1.0f, -2.0f}));

    const auto& regretMatching =
        useSimd ? VectorKernels::regretMatching : ScalarKernels::regretMatching;
    std::vector<float> strategy(3, 0.0f);
    const std::vector<float> oneWinner{2.0f, -1.0f, 0.0f};
    // The positive sum is 2, so action 0 gets 2/2 = 1 and the others 0/2 = 0.
    regretMatching(strategy.data(), oneWinner.data(), 1, 3);
    EXPECT_EQ(strategy, (std::vector<float>{1.0f, 0.0f, 0.0f}));
    std::fill(strategy.begin(), strategy.end(), 0.0f);
    const std::vector<float> noPositive{-1.0f, -1.0f, 0.0f};
    // No regret is positive, so the sum is 0 and every action gets 1/3.
    regretMatching(strategy.data(), noPositive.data(), 1, 3);
    EXPECT_EQ(strategy, std::vector<float>(3, 1.0f / 3.0f));

    const auto& weightedChildValueSum =
        useSimd ? VectorKernels::weightedChildValueSum : ScalarKernels::weightedChildValueSum;
    ChildValues children(2);
    children[0].allocate(1);
    children[1].allocate(1);
    children[0][0] = 4.0f;
    children[1][0] = 8.0f;
    const std::vector<float> mixed{0.25f, 0.75f};
    float value = 0.0f;
    // 0.25*4 + 0.75*8 = 1 + 6 = 7, exact in float.
    weightedChildValueSum(&value, mixed.data(), children.data(), 2, 1);
    EXPECT_EQ(value, 7.0f);

    // Only the arrays of cards 5 and 40 hold values; the others add nothing.
    VectorPool pool;
    pool.init(9);
    for (std::uint64_t h = 0; h < 9; ++h) {
      pool[4][h] = static_cast<float>(h);
      pool[39][h] = 0.5f;
    }
    FloatArray sums(9);
    chanceValueSum(sums, pool, 9, useSimd);
    for (std::uint64_t h = 0; h < 9; ++h) {
      // For h = 3 the sum is 3 + 0.5 = 3.5, exact in float.
      EXPECT_EQ(sums[h], static_cast<float>(h) + 0.5f);
    }
  }
}

TEST_P(VectorKernelsTest, ArrayFormsRefuseLengthsPastTheirArrays) {
  for (bool useSimd : {false, true}) {
    SCOPED_TRACE(useSimd);
    FloatArray reach(9);
    std::fill(reach.begin(), reach.end(), 2.0f);
    FloatArray scaled(9);
    reachTimesChanceWeight(scaled, reach, 0.25f, useSimd);
    // 2 * 0.25 = 0.5 exactly.
    EXPECT_EQ(scaled[8], 0.5f);

    FloatArray shorter(8);
    // A length mismatch in either direction is refused before any kernel runs.
    EXPECT_THROW(reachTimesChanceWeight(shorter, reach, 0.25f, useSimd), std::out_of_range);
    EXPECT_THROW(reachTimesChanceWeight(reach, shorter, 0.25f, useSimd), std::out_of_range);

    VectorPool pool;
    pool.init(8);
    // The destination holds 9, but the pool arrays hold only 8, so the pool check refuses.
    EXPECT_THROW(chanceValueSum(reach, pool, 9, useSimd), std::out_of_range);
    EXPECT_THROW(chanceValueSum(shorter, pool, 9, useSimd), std::out_of_range);
    // The refused calls left reach untouched, since the checks run before anything is written.
    EXPECT_EQ(reach[0], 2.0f);
  }
}

// Each parameter is a target that is both compiled in and supported here, and the test names carry
// the target's name.
INSTANTIATE_TEST_SUITE_P(EveryTarget, VectorKernelsTest,
                         ::testing::ValuesIn(hwy::SupportedAndGeneratedTargets()),
                         [](const ::testing::TestParamInfo<std::int64_t>& info) {
                           return std::string(hwy::TargetName(info.param));
                         });

}  // namespace
}  // namespace Keldor
