/*
 * Checks discountParamsFor against hand-worked values for the first iterations and fixes beta at
 * 0.5. It also checks that gamma is exactly 0 at each power of 4 and that alpha and gamma stay in
 * [0, 1).
 */
#include "keldor/training/discount_schedule.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Keldor {
namespace {

TEST(DiscountSchedule, FactorsOfTheFirstIterations) {
  struct Case {
    std::uint64_t iteration;
    float alpha;
    float gamma;
  };
  // For t = 3, alpha is x√x/(x√x+1) with x = 2. Gamma takes restart 1, so the distance is 2 and
  // gamma is (2/3)^3 = 8/27. For t = 17, alpha uses x = 16, giving 64/65, and restart 16 leaves a
  // distance of 1, so gamma is 0.125.
  const Case cases[] = {
      {0, 0.0F, 0.0F},
      {1, 0.0F, 0.0F},
      {2, 0.5F, 0.125F},
      {3, static_cast<float>(2.0 * 1.4142135623730951 / (2.0 * 1.4142135623730951 + 1.0)),
       static_cast<float>(8.0 / 27.0)},
      {5, static_cast<float>(8.0 / 9.0), 0.125F},  // 4 is the last restart
      {17, static_cast<float>(64.0 / 65.0), 0.125F},
  };
  for (const Case& c : cases) {
    const DiscountParams params = discountParamsFor(c.iteration);
    EXPECT_FLOAT_EQ(params.alpha, c.alpha) << "t = " << c.iteration;
    EXPECT_EQ(params.beta, 0.5F) << "t = " << c.iteration;
    EXPECT_FLOAT_EQ(params.gamma, c.gamma) << "t = " << c.iteration;
  }
  // Pins the t = 3 alpha to about 0.739 with a literal, independent of the formula in the table.
  EXPECT_NEAR(discountParamsFor(3).alpha, 0.739, 1e-3);
}

TEST(DiscountSchedule, StrategySumsRestartAtPowersOfFour) {
  // The loop stops at 4^15 = 2^30, the largest power of 4 in the 32 bits the schedule reads.
  for (std::uint64_t restart = 1; restart <= (std::uint64_t{1} << 30); restart *= 4) {
    EXPECT_EQ(discountParamsFor(restart).gamma, 0.0F) << "t = " << restart;
    EXPECT_GT(discountParamsFor(restart + 1).gamma, 0.0F) << "t = " << restart + 1;
    if (restart > 1) {
      EXPECT_GT(discountParamsFor(restart - 1).gamma, 0.0F) << "t = " << restart - 1;
    }
  }
}

// Both factors come from ratios of the form d/(d+1) with d ≥ 0, so they start at 0 and stay below
// 1.
TEST(DiscountSchedule, FactorsStayWithinZeroAndOne) {
  for (std::uint64_t t = 0; t < 5000; ++t) {
    const DiscountParams params = discountParamsFor(t);
    EXPECT_GE(params.alpha, 0.0F);
    EXPECT_LT(params.alpha, 1.0F);
    EXPECT_GE(params.gamma, 0.0F);
    EXPECT_LT(params.gamma, 1.0F);
  }
}

}  // namespace
}  // namespace Keldor
