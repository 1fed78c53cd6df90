#pragma once
// The per-element formulas shared by the scalar loops and by the remainders of
// the vector routines, so that both forms round alike. Each product is narrowed
// to float before its addition; the kernel sources are compiled without
// floating-point contraction so that the compiler does not fuse them.

#include <cstdint>

namespace Keldor::KernelFormulas {

inline float positivePart(float regret) {
  return regret > 0.0f ? regret : 0.0f;
}

// Hand h of regretMatching: its positive regrets summed in action order, then
// each action's share of them, or `uniform` when the sum is not positive.
inline void regretMatchingOfHand(float* strategy, const float* regrets, std::uint64_t h,
                                 std::uint64_t handCount, std::uint64_t actionCount,
                                 float uniform) {
  const std::uint64_t size = actionCount * handCount;
  float sum = 0.0f;
  for (std::uint64_t i = h; i < size; i += handCount) {
    sum += positivePart(regrets[i]);
  }
  for (std::uint64_t i = h; i < size; i += handCount) {
    strategy[i] = sum > 0.0f ? positivePart(regrets[i]) / sum : uniform;
  }
}

// A positive regret is discounted by alpha, a negative one (and not-a-number)
// by beta; a zero regret stays zero either way.
inline float updatedRegret(float regret, float instant, float alpha, float beta) {
  const float discounted = regret * (regret > 0.0f ? alpha : beta);
  return discounted + instant;
}

inline float updatedStrategySum(float sum, float strategy, float gamma) {
  const float discounted = sum * gamma;
  return discounted + strategy;
}

inline float weightedSum(float sum, float probability, float value) {
  const float weighted = probability * value;
  return sum + weighted;
}

// Hand h of averageStrategy: when one of its regrets is other than 0 (it has
// been trained) and its strategy sums add up to more than 0, each entry
// becomes the action's sum over that total; otherwise the entries keep what
// they hold. Returns whether the hand was trained and holds a positive entry.
inline bool averageOfHand(float* strategy, const float* regrets, const float* sums, std::uint64_t h,
                          std::uint64_t handCount, std::uint64_t actionCount) {
  const std::uint64_t size = actionCount * handCount;
  float total = 0.0f;
  bool trained = false;
  for (std::uint64_t i = h; i < size; i += handCount) {
    total += sums[i];
    trained = trained || regrets[i] != 0.0f;
  }
  if (!trained) {
    return false;
  }
  bool anyPositive = false;
  for (std::uint64_t i = h; i < size; i += handCount) {
    if (total > 0.0f) {
      strategy[i] = sums[i] / total;
    }
    anyPositive = anyPositive || strategy[i] > 0.0f;
  }
  return anyPositive;
}

}  // namespace Keldor::KernelFormulas
