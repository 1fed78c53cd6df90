/*
 * A seeded generator over a two-word state: each uniform draw takes the sum of the current words,
 * advances the state, and scales that sum into [lo, hi] with a 128-bit multiply. next draws over
 * every value except the largest.
 */
#include "keldor/interface/xoroshiro128_plus.h"

#include <bit>
#include <chrono>
#include <ctime>
#include <limits>

namespace Keldor {

namespace {

std::uint64_t monotonicNanoseconds() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace

Xoroshiro128Plus* Xoroshiro128Plus::newFromClock() {
  const std::uint64_t s0 = monotonicNanoseconds();
  const std::uint64_t s1 = monotonicNanoseconds() * static_cast<std::uint64_t>(std::time(nullptr));
  // Returned by raw new, so the caller owns the object and must delete it.
  return new Xoroshiro128Plus(s0, s1);
}

std::uint64_t Xoroshiro128Plus::uniform(std::uint64_t lo, std::uint64_t hi) {
  const std::uint64_t sum = s0_ + s1_;
  const std::uint64_t t = s1_ ^ s0_;
  s0_ = std::rotl(s0_, 24) ^ t ^ (t << 16);
  s1_ = std::rotl(t, 37);
  const unsigned __int128 scaled =
      static_cast<unsigned __int128>(hi - lo + 1) * static_cast<unsigned __int128>(sum);
  return lo + static_cast<std::uint64_t>(scaled >> 64);
}

std::uint64_t Xoroshiro128Plus::next() {
  // With a size of 2^64 - 1, the high half of size times sum is at most 2^64 - 2, so the largest
  // value is never returned. For example, seeds 1 and 2 give a sum of 3 and a result of 2.
  return uniform(0, std::numeric_limits<std::uint64_t>::max() - 1);
}

}  // namespace Keldor
