#include "keldor/interface/xoroshiro128_plus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace Keldor {
namespace {

constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();

TEST(Xoroshiro128Plus, ScalesTheStateSumIntoTheRange) {
  // The first draw scales s0 + s1 = 3: the high half of (2^64 - 1) * 3 is 2.
  Xoroshiro128Plus prng(1, 2);
  EXPECT_EQ(prng.next(), 2u);

  // A range of one value, and the full range (whose size wraps to 0), answer lo.
  Xoroshiro128Plus other(0x9E3779B97F4A7C15u, 0xBF58476D1CE4E5B9u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(other.uniform(7, 7), 7u);
    EXPECT_EQ(other.uniform(0, MAX), 0u);
    const std::uint64_t value = other.uniform(10, 20);
    EXPECT_GE(value, 10u);
    EXPECT_LE(value, 20u);
  }
}

TEST(Xoroshiro128Plus, NextNeverAnswersTheLargestValue) {
  // The largest possible state sum is the worst case for the scaling.
  Xoroshiro128Plus prng(MAX, 0);
  EXPECT_EQ(prng.next(), MAX - 1);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_NE(prng.next(), MAX);
  }
}

}  // namespace
}  // namespace Keldor
