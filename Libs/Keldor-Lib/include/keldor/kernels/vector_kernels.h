#pragma once
// The per-hand float loops that carry the cost of training and best response.
//
// Every kernel exists twice with one meaning: in VectorKernels as a vector
// routine compiled for AVX2, SSE4 and a scalar fallback, of which Highway picks
// the best the processor supports once per process; and in ScalarKernels as
// the plain loop that is the reference for it. Callers hold a `useSimd` flag
// and pick one of the two namespaces.
//
// The two forms agree exactly, with one exception: on AVX2 the whole vectors
// of regretUpdate, strategySumUpdate and weightedChildValueSum use a fused
// multiply-add, so those elements may differ from the scalar loop in the last
// bit. Remainders past the last whole vector always use the scalar formula.
//
// Layout: a node's regrets, strategy sums, strategies and instant regrets hold
// A x H floats, entry a * H + h for action a and hand h. Accumulating kernels
// add onto their output, which callers pass zero-filled, one action (or card)
// after the other so every element sees its additions in the scalar order.

#include <cstdint>

#include "keldor/memory/aligned_dynamic_fixed_array.h"
#include "keldor/memory/vector_pool.h"

namespace Keldor {

// The largest hand count a kernel accepts: every hole-card combination.
inline constexpr std::uint64_t MAX_KERNEL_HANDS = 1326;

namespace VectorKernels {

// regrets[i] = regrets[i] * (regrets[i] > 0 ? alpha : beta) + instant[i]
void regretUpdate(float* regrets, const float* instant, std::uint64_t count, float alpha,
                  float beta);

// sums[i] = sums[i] * gamma + strategy[i]
void strategySumUpdate(float* sums, const float* strategy, std::uint64_t count, float gamma);

// The positive part of each regret divided by the sum of the hand's positive
// regrets; 1 / A for every action of a hand without a positive regret (a
// not-a-number regret counts as not positive). handCount <= MAX_KERNEL_HANDS.
void regretMatching(float* strategy, const float* regrets, std::uint64_t handCount,
                    std::uint64_t actionCount);

// The average strategy from regrets and strategy sums: for every hand with a
// regret other than 0 (a trained hand) whose sums add up to more than 0, each
// entry becomes the action's sum over that total; all other entries keep what
// they hold. Returns whether a trained hand holds a positive entry.
bool averageStrategy(float* strategy, const float* regrets, const float* sums,
                     std::uint64_t handCount, std::uint64_t actionCount);

// out[h] = strategy[action * count + h] * reach[h]
void reachTimesActionProbability(float* out, const float* reach, const float* strategy,
                                 std::uint64_t count, std::uint64_t action);

// values[h] += sum over a of strategy[a * H + h] * childValues[a][h]
void weightedChildValueSum(float* values, const float* strategy,
                           const AlignedDynamicFixedArray<float>* childValues,
                           std::uint64_t actionCount, std::uint64_t handCount);

// values[h] += sum over a of childValues[a][h]
void childValueSum(float* values, const AlignedDynamicFixedArray<float>* childValues,
                   std::uint64_t actionCount, std::uint64_t handCount);

// out[a * H + h] = childValues[a][h] - values[h]
void instantRegrets(float* out, const AlignedDynamicFixedArray<float>* childValues,
                    const float* values, std::uint64_t actionCount, std::uint64_t handCount);

// out[h] = reach[h] * weight
void reachTimesChanceWeight(float* out, const float* reach, float weight, std::uint64_t count);

// values[h] += sum over the 52 cards of pool[card - 1][h], card 1 first
void chanceValueSum(float* values, const VectorPool& pool, std::uint64_t handCount);

}  // namespace VectorKernels

// The reference loops, element by element in ascending index, with the same
// signatures and meaning as above.
namespace ScalarKernels {

void regretUpdate(float* regrets, const float* instant, std::uint64_t count, float alpha,
                  float beta);
void strategySumUpdate(float* sums, const float* strategy, std::uint64_t count, float gamma);
void regretMatching(float* strategy, const float* regrets, std::uint64_t handCount,
                    std::uint64_t actionCount);
bool averageStrategy(float* strategy, const float* regrets, const float* sums,
                     std::uint64_t handCount, std::uint64_t actionCount);
void reachTimesActionProbability(float* out, const float* reach, const float* strategy,
                                 std::uint64_t count, std::uint64_t action);
void weightedChildValueSum(float* values, const float* strategy,
                           const AlignedDynamicFixedArray<float>* childValues,
                           std::uint64_t actionCount, std::uint64_t handCount);
void childValueSum(float* values, const AlignedDynamicFixedArray<float>* childValues,
                   std::uint64_t actionCount, std::uint64_t handCount);
void instantRegrets(float* out, const AlignedDynamicFixedArray<float>* childValues,
                    const float* values, std::uint64_t actionCount, std::uint64_t handCount);
void reachTimesChanceWeight(float* out, const float* reach, float weight, std::uint64_t count);
void chanceValueSum(float* values, const VectorPool& pool, std::uint64_t handCount);

}  // namespace ScalarKernels

// Asks the memory system for the cache lines of the `bytes` bytes at `data`
// ahead of their use; a hint that changes no value, for memory that is cold
// and will be read after some other work.
void prefetch(const void* data, std::uint64_t bytes);

// Array-level forms that choose the vector routine or the scalar loop
// themselves.

// destination[h] += sum of the pool's 52 arrays at h, for h < handCount.
// Throws std::out_of_range when the destination or a pool array holds fewer
// than handCount floats.
void chanceValueSum(AlignedDynamicFixedArray<float>& destination, const VectorPool& pool,
                    std::uint64_t handCount, bool useSimd);

// destination[h] = reach[h] * weight. Throws std::out_of_range when the two
// arrays differ in length.
void reachTimesChanceWeight(AlignedDynamicFixedArray<float>& destination,
                            const AlignedDynamicFixedArray<float>& reach, float weight,
                            bool useSimd);

}  // namespace Keldor
