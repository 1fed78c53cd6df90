#include "node_pool.h"

#include <tbb/scalable_allocator.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace Keldor::NodePool {
namespace {

// The sanitizers see only the global allocator: under them blocks come from
// it, so that a leaked, reused or raced node is still reported.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

void* takeRegion(std::intptr_t /*poolId*/, std::size_t& bytes) {
  return std::malloc(bytes);
}

int giveRegionBack(std::intptr_t /*poolId*/, void* region, std::size_t /*bytes*/) {
  std::free(region);
  return 0;
}

// A tree is destroyed only when the next one is built, and the default
// scalable pool would hand the regions of a destroyed tree back to the system
// once they are empty, so that the next build pays a page fault for every
// page of its nodes again. This pool keeps its regions for the next tree. It
// lives as long as the process, since nodes may be destroyed during static
// destruction.
rml::MemoryPool& pool() {
  static rml::MemoryPool* const created = [] {
    const rml::MemPoolPolicy policy(takeRegion, giveRegionBack, 0, false, true);
    rml::MemoryPool* made = nullptr;
    if (rml::pool_create_v1(0, &policy, &made) != rml::POOL_OK) {
      throw std::bad_alloc();
    }
    return made;
  }();
  return *created;
}

}  // namespace

void* allocate(std::size_t bytes) {
  if constexpr (SANITIZED) {
    return ::operator new(bytes);
  }
  if (void* block = rml::pool_malloc(&pool(), bytes)) {
    return block;
  }
  throw std::bad_alloc();
}

void release(void* block) noexcept {
  if (block == nullptr) {
    return;
  }
  if constexpr (SANITIZED) {
    ::operator delete(block);
  } else {
    rml::pool_free(&pool(), block);
  }
}

}  // namespace Keldor::NodePool
