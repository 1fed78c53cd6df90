#include "node_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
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

// Large enough that a build maps a chunk per thousands of nodes, small enough
// that the chunks threads still carve from when a tree goes hold little.
constexpr std::size_t CHUNK_BYTES = std::size_t{1} << 20;
// Nodes and child lists hold nothing wider than a pointer.
constexpr std::size_t BLOCK_ALIGNMENT = alignof(void*);

struct alignas(64) Chunk {
  // Blocks freed, counted down from zero while the chunk's thread carves
  // from it; when the thread moves on it adds the blocks it carved. So it
  // comes to zero exactly once, when the chunk is retired and its last block
  // is free, and whoever brings it there unmaps the chunk.
  std::atomic<std::int64_t> balance{0};
};

constexpr std::size_t FIRST_BLOCK_OFFSET = sizeof(Chunk);

// A chunk aligned to its size, so a block finds its chunk by its address.
Chunk* mapChunk() {
  void* const mapped =
      mmap(nullptr, 2 * CHUNK_BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    throw std::bad_alloc();
  }
  auto* const start = static_cast<std::byte*>(mapped);
  const std::size_t lead =
      (CHUNK_BYTES - reinterpret_cast<std::uintptr_t>(start) % CHUNK_BYTES) % CHUNK_BYTES;
  if (lead > 0) {
    munmap(start, lead);
  }
  munmap(start + lead + CHUNK_BYTES, CHUNK_BYTES - lead);
  return new (start + lead) Chunk;
}

void unmapChunk(Chunk* chunk) noexcept {
  chunk->~Chunk();
  munmap(chunk, CHUNK_BYTES);
}

Chunk* chunkOf(void* block) {
  return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(block) & ~(CHUNK_BYTES - 1));
}

void settle(Chunk* chunk, std::int64_t change) noexcept {
  if (chunk->balance.fetch_add(change, std::memory_order_acq_rel) + change == 0) {
    unmapChunk(chunk);
  }
}

// The chunk a thread carves its blocks from. Freed blocks are never carved
// again: a tree's nodes are freed together, and the chunk goes back to the
// system once all of its are.
class Carver {
 public:
  Carver() = default;
  Carver(const Carver&) = delete;
  Carver& operator=(const Carver&) = delete;
  ~Carver() { retire(); }

  void* carve(std::size_t bytes) {
    bytes =
        (std::max<std::size_t>(bytes, 1) + BLOCK_ALIGNMENT - 1) / BLOCK_ALIGNMENT * BLOCK_ALIGNMENT;
    if (bytes > CHUNK_BYTES - FIRST_BLOCK_OFFSET) {
      throw std::bad_alloc();
    }
    if (chunk_ == nullptr || bytes > CHUNK_BYTES - used_) {
      Chunk* const next = mapChunk();
      retire();
      chunk_ = next;
      used_ = FIRST_BLOCK_OFFSET;
    }
    void* const block = reinterpret_cast<std::byte*>(chunk_) + used_;
    used_ += bytes;
    ++carved_;
    return block;
  }

 private:
  void retire() noexcept {
    if (chunk_ != nullptr) {
      settle(chunk_, carved_);
    }
    chunk_ = nullptr;
    carved_ = 0;
  }

  Chunk* chunk_ = nullptr;
  std::size_t used_ = 0;
  std::int64_t carved_ = 0;
};

}  // namespace

void* allocate(std::size_t bytes) {
  if constexpr (SANITIZED) {
    return ::operator new(bytes);
  }
  thread_local Carver carver;
  return carver.carve(bytes);
}

void release(void* block) noexcept {
  if (block == nullptr) {
    return;
  }
  if constexpr (SANITIZED) {
    ::operator delete(block);
  } else {
    settle(chunkOf(block), -1);
  }
}

}  // namespace Keldor::NodePool
