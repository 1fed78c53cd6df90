#pragma once
// Storage for the engine's per-hand vectors: every block starts on a 128-byte
// boundary, so vector kernels of any width can use aligned loads and never
// split a cache line at the start of a row. Shared by the aligned array and the
// aligned owning pointer; elements are value-initialised (zero for numbers and
// plain records) and destroyed in index order.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

namespace Keldor {

inline constexpr std::size_t ALIGNMENT = 128;

namespace detail {

template <typename T>
T* allocateAlignedStorage(std::uint64_t count) {
  static_assert(alignof(T) <= ALIGNMENT, "element alignment above the block alignment");
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
    throw std::bad_array_new_length();
  }
  return static_cast<T*>(::operator new (count * sizeof(T), std::align_val_t{ALIGNMENT}));
}

template <typename T>
void freeAlignedStorage(T* storage) noexcept {
  ::operator delete (static_cast<void*>(storage), std::align_val_t{ALIGNMENT});
}

// Allocates `count` value-initialised elements; never returns null.
template <typename T>
T* newAlignedArray(std::uint64_t count) {
  T* storage = allocateAlignedStorage<T>(count);
  try {
    std::uninitialized_value_construct_n(storage, count);
  } catch (...) {
    freeAlignedStorage(storage);
    throw;
  }
  return storage;
}

template <typename T>
T* newAlignedArrayCopy(const T* source, std::uint64_t count) {
  T* storage = allocateAlignedStorage<T>(count);
  try {
    std::uninitialized_copy_n(source, count, storage);
  } catch (...) {
    freeAlignedStorage(storage);
    throw;
  }
  return storage;
}

template <typename T>
void deleteAlignedArray(T* storage, std::uint64_t count) noexcept {
  if (storage == nullptr) {
    return;
  }
  std::destroy_n(storage, count);
  freeAlignedStorage(storage);
}

}  // namespace detail
}  // namespace Keldor
