#pragma once
// The pool every game node and every decision's child list is allocated from.
//
// A tree build allocates a million small blocks from every thread at once, so
// the pool is a scalable allocator's pool with per-thread caches: the build
// scales instead of queueing on the process allocator, without replacing the
// allocator of the host that loads the engine. Its size classes are 8 bytes
// apart for small blocks, so a 40-byte node or child list costs 40 bytes,
// where the process allocator would add a header and round to 16.

#include <cstddef>

namespace Keldor::NodePool {

// `bytes` bytes aligned for any node member; std::bad_alloc when the pool
// cannot grow.
void* allocate(std::size_t bytes);

// Gives back a block of allocate; null is ignored.
void release(void* block) noexcept;

}  // namespace Keldor::NodePool
