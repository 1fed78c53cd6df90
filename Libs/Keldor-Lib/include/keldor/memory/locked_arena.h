#pragma once
// The process-wide block that holds the regret and strategy-sum buffers of
// every decision node. It is committed and pinned up front, sized once per
// tree, and handed out by a bump allocator under a spin lock, so training
// never pages and never calls the general allocator per node. Nothing is
// returned except by releasing the whole block; a fresh block reads as zeros
// and nothing is reused, so every allocation starts zero-filled.

#include <cstdint>

namespace Keldor::LockedArena {

// Frees any block, then (for a non-zero size) commits a new block of `bytes`
// bytes and tries to pin it in physical memory. A commit that fails, or that
// asks for more than the memory the system has available, throws
// std::bad_alloc. A pin refused only by the process's lock limit is reported
// ("FAILED LOCKING: Error ") and the block is kept unpinned; any other pin
// failure frees the block and throws std::bad_alloc.
void reserve(std::uint64_t bytes);

// `floatCount` consecutive floats right after the previous allocation. Throws
// std::bad_alloc for a count of 0, a count above 2^62 - 1, when there is no
// block, or when the block has no room left. Valid until the next reserve or
// release.
float* allocate(std::uint64_t floatCount);

// Frees the block, if any; the arena is then empty.
void release();

}  // namespace Keldor::LockedArena
