#pragma once
// Open-addressing hash table from identifier to a 32-bit value, for the two
// hot searches of table generation: dropping repeated identifiers while they
// are generated, and finding a successor's position in the sorted identifier
// table during the rank fill. Identifier 0 marks a free slot, so it is never
// stored. Callers that look up many identifiers in a row prefetch their slots
// first, so that the cache misses overlap.

#include <cstddef>
#include <cstdint>

#include "keldor/evaluator/hand_id.h"
#include "keldor/evaluator/zeroed_array.h"

namespace Keldor {

class IdHashTable {
 public:
  static constexpr std::uint32_t NOT_FOUND = 0xFFFFFFFF;

  // Room for `capacity` identifiers with at least 40% of the slots free.
  explicit IdHashTable(std::uint32_t capacity);

  void prefetch(HandId id) const {
    const std::size_t slot = home(id);
    __builtin_prefetch(&ids_[slot]);
    __builtin_prefetch(&values_[slot]);
  }

  // Stores id with value unless id is already present; returns whether it was stored.
  bool insert(HandId id, std::uint32_t value);

  // The value stored with id, or NOT_FOUND.
  std::uint32_t find(HandId id) const;

 private:
  std::size_t home(HandId id) const { return (id * 0x9E3779B97F4A7C15ULL) >> shift_; }
  std::size_t next(std::size_t slot) const { return (slot + 1) & mask_; }

  // Separate arrays, so a table used as a plain set never touches its values.
  ZeroedArray<HandId> ids_;
  ZeroedArray<std::uint32_t> values_;
  std::size_t mask_ = 0;
  int shift_ = 0;
  std::uint32_t capacity_ = 0;
  std::uint32_t size_ = 0;
};

}  // namespace Keldor
