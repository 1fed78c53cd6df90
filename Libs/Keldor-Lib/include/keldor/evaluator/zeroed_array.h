#pragma once
// Owned, zero-filled blocks for the evaluator's large tables.
//
// The blocks come from calloc, so a large one is mapped as zero pages that the
// kernel only backs when they are first written: the 124 MiB rank table is then
// faulted in by the threads of the parallel fill instead of by a single-threaded
// memset at construction, and reads of never-written entries still give 0.
// Large blocks also ask for huge pages (huge_pages.h).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#include "keldor/memory/huge_pages.h"

namespace Keldor {

struct FreeDeleter {
  void operator()(void* block) const { std::free(block); }
};

template <typename T>
using ZeroedArray = std::unique_ptr<T[], FreeDeleter>;

template <typename T>
ZeroedArray<T> makeZeroedArray(std::size_t count) {
  static_assert(std::is_trivial_v<T>, "zero bytes must be a valid value of T");
  void* block = std::calloc(count, sizeof(T));
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  adviseHugePages(block, count * sizeof(T));
  return ZeroedArray<T>(static_cast<T*>(block));
}

}  // namespace Keldor
