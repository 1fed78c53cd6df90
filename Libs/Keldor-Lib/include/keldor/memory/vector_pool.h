#pragma once
// The 52 per-card value arrays of one chance-node evaluation: slot k holds the
// values of the subtree where card k + 1 is dealt. Each evaluation builds a
// fresh pool, so the pool has no locking of its own.

#include <array>
#include <cstddef>
#include <cstdint>

#include "keldor/memory/aligned_dynamic_fixed_array.h"

namespace Keldor {

class VectorPool {
 public:
  static constexpr std::size_t SLOT_COUNT = 52;

  // Gives every slot `count` zero-filled floats. Fails with
  // "VectorPool is already initialized." when any slot already holds storage,
  // before any slot is touched.
  void init(std::uint64_t count);

  AlignedDynamicFixedArray<float>& operator[](std::size_t slot) { return slots_[slot]; }
  const AlignedDynamicFixedArray<float>& operator[](std::size_t slot) const { return slots_[slot]; }

 private:
  std::array<AlignedDynamicFixedArray<float>, SLOT_COUNT> slots_;
};

}  // namespace Keldor
