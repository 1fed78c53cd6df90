#pragma once
// The memory every game node and every decision's child list is allocated
// from.
//
// A tree build allocates a million small blocks from every thread at once,
// and the tree's release frees them all together. So each thread carves its
// blocks one after the other off a chunk of memory mapped for the pool, with
// no header and no rounding beyond 8 bytes (a 40-byte node costs 40 bytes,
// where the process allocator would add a header and round to 16), and a
// chunk is unmapped once its thread has moved on to another and every block
// carved from it is free: a released tree gives its nodes back to the system
// instead of leaving them with the process for whatever comes next.

#include <cstddef>

namespace Keldor::NodePool {

// `bytes` bytes aligned for any node member; std::bad_alloc when no memory
// can be mapped, or for a block larger than a chunk (no node or child list
// comes near).
void* allocate(std::size_t bytes);

// Gives back a block of allocate, from any thread; null is ignored.
void release(void* block) noexcept;

// Moves every thread on from the chunk it carves from, so that the chunks of
// a tree just released go back to the system too, rather than stay mapped
// until their threads carve again. For the caller that released a tree; safe
// at any time.
void releaseCarvingChunks() noexcept;

}  // namespace Keldor::NodePool
