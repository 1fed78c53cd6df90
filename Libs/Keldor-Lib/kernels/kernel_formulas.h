#pragma once
// The per-element formulas shared by the scalar loops and by the remainders of
// the vector routines, so that both forms round alike. Each product is narrowed
// to float before its addition; the kernel sources are compiled without
// floating-point contraction so that the compiler does not fuse them.

namespace Keldor::KernelFormulas {

inline float positivePart(float regret) {
  return regret > 0.0f ? regret : 0.0f;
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

}  // namespace Keldor::KernelFormulas
