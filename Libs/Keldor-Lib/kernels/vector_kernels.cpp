// The vector routines. Highway compiles this file once per target (AVX2, SSE4
// and the scalar fallback) and picks the best target the processor supports
// on the first call; every routine processes whole vectors from the start of
// its arrays and finishes the rest with the scalar formula.

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "kernels/vector_kernels.cpp"
#include <hwy/cache_control.h>
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cassert>
#include <stdexcept>

#include "keldor/kernels/vector_kernels.h"
#include "kernel_formulas.h"

HWY_BEFORE_NAMESPACE();
namespace Keldor::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using FloatTag = hn::ScalableTag<float>;
using FloatVector = hn::Vec<FloatTag>;

// product * factor + addend. AVX2 fuses the two into one rounding; the other
// targets narrow the product first, like the scalar loops.
HWY_INLINE FloatVector multiplyAdd(FloatVector product, FloatVector factor, FloatVector addend) {
#if HWY_TARGET == HWY_AVX2
  return hn::MulAdd(product, factor, addend);
#else
  return hn::Add(hn::Mul(product, factor), addend);
#endif
}

// Number of leading elements of `count` that fill whole vectors.
HWY_INLINE std::uint64_t wholeVectorCount(std::uint64_t count) {
  const std::uint64_t lanes = hn::Lanes(FloatTag());
  return count - count % lanes;
}

// How far ahead of its loads a kernel that streams cold node buffers asks for
// their cache lines: 512 bytes, eight lines per row, was the fastest distance
// on cold regrets (vector_kernels_bench, regretMatchingColdNodes).
constexpr std::uint64_t PREFETCH_FLOATS = 128;

void regretUpdate(float* regrets, const float* instant, std::uint64_t count, float alpha,
                  float beta) {
  const FloatTag d;
  const auto zero = hn::Zero(d);
  const auto alphas = hn::Set(d, alpha);
  const auto betas = hn::Set(d, beta);
  const std::uint64_t whole = wholeVectorCount(count);
  for (std::uint64_t i = 0; i < whole; i += hn::Lanes(d)) {
    hwy::Prefetch(regrets + i + PREFETCH_FLOATS);
    const auto regret = hn::LoadU(d, regrets + i);
    const auto factor = hn::IfThenElse(hn::Gt(regret, zero), alphas, betas);
    hn::StoreU(multiplyAdd(regret, factor, hn::LoadU(d, instant + i)), d, regrets + i);
  }
  for (std::uint64_t i = whole; i < count; ++i) {
    regrets[i] = KernelFormulas::updatedRegret(regrets[i], instant[i], alpha, beta);
  }
}

void strategySumUpdate(float* sums, const float* strategy, std::uint64_t count, float gamma) {
  const FloatTag d;
  const auto gammas = hn::Set(d, gamma);
  const std::uint64_t whole = wholeVectorCount(count);
  for (std::uint64_t i = 0; i < whole; i += hn::Lanes(d)) {
    hwy::Prefetch(sums + i + PREFETCH_FLOATS);
    const auto sum = multiplyAdd(hn::LoadU(d, sums + i), gammas, hn::LoadU(d, strategy + i));
    hn::StoreU(sum, d, sums + i);
  }
  for (std::uint64_t i = whole; i < count; ++i) {
    sums[i] = KernelFormulas::updatedStrategySum(sums[i], strategy[i], gamma);
  }
}

// The vector form of KernelFormulas::positivePart: not-a-number becomes 0.
HWY_INLINE FloatVector positivePart(FloatVector regret) {
  return hn::IfThenElseZero(hn::Gt(regret, hn::Zero(FloatTag())), regret);
}

// A vector of hands at a time: the positive regrets summed in action order,
// then each action's share written once. The second read of a hand's regrets
// hits the lines the first one brought in, so the cold regrets stream through
// once and no per-hand sums are stored.
void regretMatching(float* strategy, const float* regrets, std::uint64_t handCount,
                    std::uint64_t actionCount) {
  const FloatTag d;
  const auto zero = hn::Zero(d);
  const float uniform = 1.0f / static_cast<float>(actionCount);
  const auto uniforms = hn::Set(d, uniform);
  const std::uint64_t whole = wholeVectorCount(handCount);
  for (std::uint64_t h = 0; h < whole; h += hn::Lanes(d)) {
    auto sum = zero;
    for (std::uint64_t a = 0; a < actionCount; ++a) {
      hwy::Prefetch(regrets + a * handCount + h + PREFETCH_FLOATS);
      sum = hn::Add(sum, positivePart(hn::LoadU(d, regrets + a * handCount + h)));
    }
    const auto positiveSum = hn::Gt(sum, zero);
    for (std::uint64_t a = 0; a < actionCount; ++a) {
      const std::uint64_t i = a * handCount + h;
      const auto share = hn::Div(positivePart(hn::LoadU(d, regrets + i)), sum);
      hn::StoreU(hn::IfThenElse(positiveSum, share, uniforms), d, strategy + i);
    }
  }
  for (std::uint64_t h = whole; h < handCount; ++h) {
    KernelFormulas::regretMatchingOfHand(strategy, regrets, h, handCount, actionCount, uniform);
  }
}

// A vector of hands at a time: their totals and trained flags over the
// actions, then every action's entries; the sums are added in action order as
// in the scalar loop, and the division is exact, so both agree to the bit.
bool averageStrategy(float* strategy, const float* regrets, const float* sums,
                     std::uint64_t handCount, std::uint64_t actionCount) {
  const FloatTag d;
  const auto zero = hn::Zero(d);
  const std::uint64_t whole = wholeVectorCount(handCount);
  bool anyPositive = false;
  for (std::uint64_t h = 0; h < whole; h += hn::Lanes(d)) {
    auto total = zero;
    auto trained = hn::MaskFromVec(zero);
    for (std::uint64_t a = 0; a < actionCount; ++a) {
      hwy::Prefetch(sums + a * handCount + h + PREFETCH_FLOATS);
      hwy::Prefetch(regrets + a * handCount + h + PREFETCH_FLOATS);
      total = hn::Add(total, hn::LoadU(d, sums + a * handCount + h));
      // Not "not equal", which is false for a not-a-number regret.
      const auto zeroRegret = hn::Eq(hn::LoadU(d, regrets + a * handCount + h), zero);
      trained = hn::Or(trained, hn::Not(zeroRegret));
    }
    const auto divided = hn::And(trained, hn::Gt(total, zero));
    auto positive = hn::MaskFromVec(zero);
    for (std::uint64_t a = 0; a < actionCount; ++a) {
      float* entry = strategy + a * handCount + h;
      const auto share = hn::Div(hn::LoadU(d, sums + a * handCount + h), total);
      const auto result = hn::IfThenElse(divided, share, hn::LoadU(d, entry));
      hn::StoreU(result, d, entry);
      positive = hn::Or(positive, hn::Gt(result, zero));
    }
    anyPositive = anyPositive || !hn::AllFalse(d, hn::And(trained, positive));
  }
  for (std::uint64_t h = whole; h < handCount; ++h) {
    anyPositive =
        KernelFormulas::averageOfHand(strategy, regrets, sums, h, handCount, actionCount) ||
        anyPositive;
  }
  return anyPositive;
}

void reachTimesActionProbability(float* out, const float* reach, const float* strategy,
                                 std::uint64_t count, std::uint64_t action) {
  const FloatTag d;
  const float* row = strategy + action * count;
  const std::uint64_t whole = wholeVectorCount(count);
  for (std::uint64_t h = 0; h < whole; h += hn::Lanes(d)) {
    hn::StoreU(hn::Mul(hn::LoadU(d, row + h), hn::LoadU(d, reach + h)), d, out + h);
  }
  for (std::uint64_t h = whole; h < count; ++h) {
    out[h] = row[h] * reach[h];
  }
}

void weightedChildValueSum(float* values, const float* strategy,
                           const AlignedDynamicFixedArray<float>* childValues,
                           std::uint64_t actionCount, std::uint64_t handCount) {
  const FloatTag d;
  const std::uint64_t whole = wholeVectorCount(handCount);
  for (std::uint64_t a = 0; a < actionCount; ++a) {
    const float* row = strategy + a * handCount;
    const float* child = childValues[a].data();
    for (std::uint64_t h = 0; h < whole; h += hn::Lanes(d)) {
      const auto sum =
          multiplyAdd(hn::LoadU(d, row + h), hn::LoadU(d, child + h), hn::LoadU(d, values + h));
      hn::StoreU(sum, d, values + h);
    }
    for (std::uint64_t h = whole; h < handCount; ++h) {
      values[h] = KernelFormulas::weightedSum(values[h], row[h], child[h]);
    }
  }
}

// values[h] += row[h] for h < handCount.
HWY_INLINE void addRow(float* values, const float* row, std::uint64_t handCount) {
  const FloatTag d;
  const std::uint64_t whole = wholeVectorCount(handCount);
  for (std::uint64_t h = 0; h < whole; h += hn::Lanes(d)) {
    hn::StoreU(hn::Add(hn::LoadU(d, values + h), hn::LoadU(d, row + h)), d, values + h);
  }
  for (std::uint64_t h = whole; h < handCount; ++h) {
    values[h] += row[h];
  }
}

void childValueSum(float* values, const AlignedDynamicFixedArray<float>* childValues,
                   std::uint64_t actionCount, std::uint64_t handCount) {
  for (std::uint64_t a = 0; a < actionCount; ++a) {
    addRow(values, childValues[a].data(), handCount);
  }
}

void instantRegrets(float* out, const AlignedDynamicFixedArray<float>* childValues,
                    const float* values, std::uint64_t actionCount, std::uint64_t handCount) {
  const FloatTag d;
  const std::uint64_t whole = wholeVectorCount(handCount);
  for (std::uint64_t a = 0; a < actionCount; ++a) {
    const float* child = childValues[a].data();
    float* row = out + a * handCount;
    for (std::uint64_t h = 0; h < whole; h += hn::Lanes(d)) {
      hn::StoreU(hn::Sub(hn::LoadU(d, child + h), hn::LoadU(d, values + h)), d, row + h);
    }
    for (std::uint64_t h = whole; h < handCount; ++h) {
      row[h] = child[h] - values[h];
    }
  }
}

void reachTimesChanceWeight(float* out, const float* reach, float weight, std::uint64_t count) {
  const FloatTag d;
  const auto weights = hn::Set(d, weight);
  const std::uint64_t whole = wholeVectorCount(count);
  for (std::uint64_t h = 0; h < whole; h += hn::Lanes(d)) {
    hn::StoreU(hn::Mul(hn::LoadU(d, reach + h), weights), d, out + h);
  }
  for (std::uint64_t h = whole; h < count; ++h) {
    out[h] = reach[h] * weight;
  }
}

void chanceValueSum(float* values, const VectorPool& pool, std::uint64_t handCount) {
  for (std::size_t slot = 0; slot < VectorPool::SLOT_COUNT; ++slot) {
    assert(handCount == 0 || pool[slot].count() >= handCount);
    addRow(values, pool[slot].data(), handCount);
  }
}

}  // namespace Keldor::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Keldor {

HWY_EXPORT(regretUpdate);
HWY_EXPORT(strategySumUpdate);
HWY_EXPORT(regretMatching);
HWY_EXPORT(averageStrategy);
HWY_EXPORT(reachTimesActionProbability);
HWY_EXPORT(weightedChildValueSum);
HWY_EXPORT(childValueSum);
HWY_EXPORT(instantRegrets);
HWY_EXPORT(reachTimesChanceWeight);
HWY_EXPORT(chanceValueSum);

namespace VectorKernels {

void regretUpdate(float* regrets, const float* instant, std::uint64_t count, float alpha,
                  float beta) {
  HWY_DYNAMIC_DISPATCH(regretUpdate)(regrets, instant, count, alpha, beta);
}

void strategySumUpdate(float* sums, const float* strategy, std::uint64_t count, float gamma) {
  HWY_DYNAMIC_DISPATCH(strategySumUpdate)(sums, strategy, count, gamma);
}

void regretMatching(float* strategy, const float* regrets, std::uint64_t handCount,
                    std::uint64_t actionCount) {
  HWY_DYNAMIC_DISPATCH(regretMatching)(strategy, regrets, handCount, actionCount);
}

bool averageStrategy(float* strategy, const float* regrets, const float* sums,
                     std::uint64_t handCount, std::uint64_t actionCount) {
  return HWY_DYNAMIC_DISPATCH(averageStrategy)(strategy, regrets, sums, handCount, actionCount);
}

void reachTimesActionProbability(float* out, const float* reach, const float* strategy,
                                 std::uint64_t count, std::uint64_t action) {
  HWY_DYNAMIC_DISPATCH(reachTimesActionProbability)(out, reach, strategy, count, action);
}

void weightedChildValueSum(float* values, const float* strategy,
                           const AlignedDynamicFixedArray<float>* childValues,
                           std::uint64_t actionCount, std::uint64_t handCount) {
  HWY_DYNAMIC_DISPATCH(weightedChildValueSum)
  (values, strategy, childValues, actionCount, handCount);
}

void childValueSum(float* values, const AlignedDynamicFixedArray<float>* childValues,
                   std::uint64_t actionCount, std::uint64_t handCount) {
  HWY_DYNAMIC_DISPATCH(childValueSum)(values, childValues, actionCount, handCount);
}

void instantRegrets(float* out, const AlignedDynamicFixedArray<float>* childValues,
                    const float* values, std::uint64_t actionCount, std::uint64_t handCount) {
  HWY_DYNAMIC_DISPATCH(instantRegrets)(out, childValues, values, actionCount, handCount);
}

void reachTimesChanceWeight(float* out, const float* reach, float weight, std::uint64_t count) {
  HWY_DYNAMIC_DISPATCH(reachTimesChanceWeight)(out, reach, weight, count);
}

void chanceValueSum(float* values, const VectorPool& pool, std::uint64_t handCount) {
  HWY_DYNAMIC_DISPATCH(chanceValueSum)(values, pool, handCount);
}

}  // namespace VectorKernels

void prefetch(const void* data, std::uint64_t bytes) {
  constexpr std::uint64_t LINE_BYTES = 64;
  const auto* first = static_cast<const char*>(data);
  for (std::uint64_t offset = 0; offset < bytes; offset += LINE_BYTES) {
    // Read access, kept in the second-level cache: the lines are wanted a
    // little later, not by the next few loads.
    __builtin_prefetch(first + offset, 0, 2);
  }
}

namespace {

// Both array-level forms refuse lengths that would read or write past an
// array, which the raw kernels cannot see.
void requireIndex(bool inRange) {
  if (!inRange) {
    throw std::out_of_range("Index is out of range.");
  }
}

}  // namespace

void chanceValueSum(AlignedDynamicFixedArray<float>& destination, const VectorPool& pool,
                    std::uint64_t handCount, bool useSimd) {
  if (handCount == 0) {
    return;
  }
  requireIndex(handCount <= destination.count());
  for (std::size_t slot = 0; slot < VectorPool::SLOT_COUNT; ++slot) {
    requireIndex(handCount <= pool[slot].count());
  }
  if (useSimd) {
    VectorKernels::chanceValueSum(destination.data(), pool, handCount);
  } else {
    ScalarKernels::chanceValueSum(destination.data(), pool, handCount);
  }
}

void reachTimesChanceWeight(AlignedDynamicFixedArray<float>& destination,
                            const AlignedDynamicFixedArray<float>& reach, float weight,
                            bool useSimd) {
  requireIndex(destination.count() == reach.count());
  if (useSimd) {
    VectorKernels::reachTimesChanceWeight(destination.data(), reach.data(), weight, reach.count());
  } else {
    ScalarKernels::reachTimesChanceWeight(destination.data(), reach.data(), weight,
                                          destination.count());
  }
}

}  // namespace Keldor
#endif  // HWY_ONCE
