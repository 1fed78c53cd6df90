/*
 * Maps nonzero hand identifiers to values by open addressing: insert and find walk the same probe
 * chain from home(id) until they meet the identifier or a zero slot.
 */
#include "keldor/evaluator/id_hash_table.h"

#include <bit>
#include <stdexcept>

namespace Keldor {

namespace {

std::size_t slotCountFor(std::uint32_t capacity) {
  // Slots are 5/3 of the capacity plus one, rounded up to a power of two, so the table stays under
  // 60% full; capacity 3 gives 6, then 8 slots.
  return std::bit_ceil(std::size_t{capacity} * 5 / 3 + 1);
}

}  // namespace

IdHashTable::IdHashTable(std::uint32_t capacity)
    : ids_(makeZeroedArray<HandId>(slotCountFor(capacity))),
      values_(makeZeroedArray<std::uint32_t>(slotCountFor(capacity))),
      mask_(slotCountFor(capacity) - 1),
      shift_(64 - std::countr_zero(slotCountFor(capacity))),
      capacity_(capacity) {}

bool IdHashTable::insert(HandId id, std::uint32_t value) {
  std::size_t slot = home(id);
  // A duplicate returns false and keeps its first value, even when the table is already full.
  while (ids_[slot] != 0) {
    if (ids_[slot] == id) {
      return false;
    }
    slot = next(slot);
  }
  // Past its capacity the table would slow down and finally have no free slot.
  if (size_ == capacity_) {
    throw std::out_of_range("Index is out of range.");
  }
  ids_[slot] = id;
  values_[slot] = value;
  ++size_;
  return true;
}

std::uint32_t IdHashTable::find(HandId id) const {
  for (std::size_t slot = home(id); ids_[slot] != 0; slot = next(slot)) {
    if (ids_[slot] == id) {
      return values_[slot];
    }
  }
  return NOT_FOUND;
}

}  // namespace Keldor
