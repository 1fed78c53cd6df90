#pragma once
// xoroshiro128+ (rotations 24 and 37, shift 16), scaled into a range by the
// high half of a 128-bit product instead of a modulo, so no draw is rejected
// and no range is biased towards its low end.

#include <cstdint>

#include "keldor/interface/prng_abstract_adapter.h"

namespace Keldor {

class Xoroshiro128Plus final : public PRNGAbstractAdapter {
 public:
  Xoroshiro128Plus(std::uint64_t s0, std::uint64_t s1) : s0_(s0), s1_(s1) {}

  // Seeded from two readings of the monotonic clock, the second one mixed
  // with the calendar time, so two processes started together still differ.
  static Xoroshiro128Plus* newFromClock();

  // All arithmetic wraps at 2^64: the full range (0, 2^64 - 1) answers lo.
  std::uint64_t uniform(std::uint64_t lo, std::uint64_t hi) override;

  // uniform(0, 2^64 - 2): never 2^64 - 1.
  std::uint64_t next() override;

 private:
  std::uint64_t s0_;
  std::uint64_t s1_;
};

}  // namespace Keldor
