// The reference loops of the vector kernels: element by element in ascending
// index, actions (or cards) in the outer loop and hands in the inner one.

#include <cassert>

#include "keldor/kernels/vector_kernels.h"
#include "kernel_formulas.h"

namespace Keldor::ScalarKernels {

void regretUpdate(float* regrets, const float* instant, std::uint64_t count, float alpha,
                  float beta) {
  for (std::uint64_t i = 0; i < count; ++i) {
    regrets[i] = KernelFormulas::updatedRegret(regrets[i], instant[i], alpha, beta);
  }
}

// The old sum is multiplied by gamma and that product is narrowed to float before strategy[i] is
// added, so the vector targets that do not fuse match this loop bit for bit.
void strategySumUpdate(float* sums, const float* strategy, std::uint64_t count, float gamma) {
  for (std::uint64_t i = 0; i < count; ++i) {
    sums[i] = KernelFormulas::updatedStrategySum(sums[i], strategy[i], gamma);
  }
}

// Hand by hand: the positive regrets are summed in action order, and a hand
// whose sum is exactly 0 plays uniformly.
void regretMatching(float* strategy, const float* regrets, std::uint64_t handCount,
                    std::uint64_t actionCount) {
  const float uniform = 1.0f / static_cast<float>(actionCount);
  for (std::uint64_t h = 0; h < handCount; ++h) {
    KernelFormulas::regretMatchingOfHand(strategy, regrets, h, handCount, actionCount, uniform);
  }
}

// Strategy, regrets and sums are action-major (entry a*handCount+h); entries of a hand left
// untrained or with a non-positive total keep whatever the caller stored.
bool averageStrategy(float* strategy, const float* regrets, const float* sums,
                     std::uint64_t handCount, std::uint64_t actionCount) {
  bool anyPositive = false;
  for (std::uint64_t h = 0; h < handCount; ++h) {
    // The call comes before the `||` so that every hand is averaged; with the operands swapped,
    // the first positive hand would short-circuit the rest and leave them unaveraged.
    anyPositive =
        KernelFormulas::averageOfHand(strategy, regrets, sums, h, handCount, actionCount) ||
        anyPositive;
  }
  return anyPositive;
}

void reachTimesActionProbability(float* out, const float* reach, const float* strategy,
                                 std::uint64_t count, std::uint64_t action) {
  // Rows are handCount long, so with count 9 and action 2 the row starts at element 18.
  const float* row = strategy + action * count;
  for (std::uint64_t h = 0; h < count; ++h) {
    out[h] = row[h] * reach[h];
  }
}

void weightedChildValueSum(float* values, const float* strategy,
                           const AlignedDynamicFixedArray<float>* childValues,
                           std::uint64_t actionCount, std::uint64_t handCount) {
  // The products are added onto what `values` already holds, action by action, so each hand's sum
  // is built in action order starting from the caller's contents.
  for (std::uint64_t a = 0; a < actionCount; ++a) {
    const float* row = strategy + a * handCount;
    const float* child = childValues[a].data();
    for (std::uint64_t h = 0; h < handCount; ++h) {
      values[h] = KernelFormulas::weightedSum(values[h], row[h], child[h]);
    }
  }
}

void childValueSum(float* values, const AlignedDynamicFixedArray<float>* childValues,
                   std::uint64_t actionCount, std::uint64_t handCount) {
  for (std::uint64_t a = 0; a < actionCount; ++a) {
    const float* child = childValues[a].data();
    for (std::uint64_t h = 0; h < handCount; ++h) {
      values[h] += child[h];
    }
  }
}

// Row a of `out` receives child a minus the parent's value for each hand.
void instantRegrets(float* out, const AlignedDynamicFixedArray<float>* childValues,
                    const float* values, std::uint64_t actionCount, std::uint64_t handCount) {
  for (std::uint64_t a = 0; a < actionCount; ++a) {
    const float* child = childValues[a].data();
    float* row = out + a * handCount;
    for (std::uint64_t h = 0; h < handCount; ++h) {
      row[h] = child[h] - values[h];
    }
  }
}

void reachTimesChanceWeight(float* out, const float* reach, float weight, std::uint64_t count) {
  for (std::uint64_t h = 0; h < count; ++h) {
    out[h] = reach[h] * weight;
  }
}

// Every one of the pool's SLOT_COUNT arrays is added to `values`, which is not cleared first.
void chanceValueSum(float* values, const VectorPool& pool, std::uint64_t handCount) {
  for (std::size_t slot = 0; slot < VectorPool::SLOT_COUNT; ++slot) {
    // With handCount 0 the pool's arrays may never have been allocated, so the length check is
    // skipped.
    assert(handCount == 0 || pool[slot].count() >= handCount);
    const float* card = pool[slot].data();
    for (std::uint64_t h = 0; h < handCount; ++h) {
      values[h] += card[h];
    }
  }
}

}  // namespace Keldor::ScalarKernels
