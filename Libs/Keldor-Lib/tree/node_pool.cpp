#include "keldor/tree/node_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include "keldor/memory/spin_lock.h"

namespace Keldor::NodePool {
namespace {

// The sanitizers see only the global allocator: under them blocks come from
// it, so that a leaked, reused or raced node is still reported.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

// One huge page: a build takes one page fault per chunk rather than 512, which
// is what lets every tree map its nodes afresh as fast as a pool that kept the
// last tree's pages; and the chunks threads still carve from when a tree goes
// hold little.
constexpr std::size_t CHUNK_BYTES = std::size_t{2} << 20;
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
  // Best effort: where the system refuses, the chunk stays on small pages.
  madvise(start + lead, CHUNK_BYTES, MADV_HUGEPAGE);
  return new (start + lead) Chunk;
}

void unmapChunk(Chunk* chunk) noexcept {
  chunk->~Chunk();
  munmap(chunk, CHUNK_BYTES);
}

Chunk* chunkOf(void* block) {
  auto* const byte = static_cast<std::byte*>(block);
  return reinterpret_cast<Chunk*>(byte - reinterpret_cast<std::uintptr_t>(byte) % CHUNK_BYTES);
}

void settle(Chunk* chunk, std::int64_t change) noexcept {
  if (chunk->balance.fetch_add(change, std::memory_order_acq_rel) + change == 0) {
    unmapChunk(chunk);
  }
}

// The chunk a thread carves its blocks from. Freed blocks are never carved
// again: a tree's nodes are freed together, and the chunk goes back to the
// system once all of its are. The lock is the thread's own but for the
// moments releaseCarvingChunks moves it on.
class Carver {
 public:
  Carver();
  Carver(const Carver&) = delete;
  Carver& operator=(const Carver&) = delete;
  ~Carver();

  void* carve(std::size_t bytes) {
    bytes =
        (std::max<std::size_t>(bytes, 1) + BLOCK_ALIGNMENT - 1) / BLOCK_ALIGNMENT * BLOCK_ALIGNMENT;
    if (bytes > CHUNK_BYTES - FIRST_BLOCK_OFFSET) {
      throw std::bad_alloc();
    }
    SpinLockGuard guard(lock_);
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

  void moveOn() noexcept {
    SpinLockGuard guard(lock_);
    retire();
  }

 private:
  void retire() noexcept {
    if (chunk_ != nullptr) {
      settle(chunk_, carved_);
    }
    chunk_ = nullptr;
    carved_ = 0;
  }

  SpinLock lock_;
  Chunk* chunk_ = nullptr;
  std::size_t used_ = 0;
  std::int64_t carved_ = 0;
};

// Every thread's carver. Never destroyed: threads may end after the static
// objects of the library.
struct Carvers {
  std::mutex mutex;
  std::vector<Carver*> all;
};

Carvers& carvers() {
  static Carvers& instance = *new Carvers;
  return instance;
}

Carver::Carver() {
  Carvers& registry = carvers();
  const std::lock_guard lock(registry.mutex);
  registry.all.push_back(this);
}

Carver::~Carver() {
  Carvers& registry = carvers();
  const std::lock_guard lock(registry.mutex);
  std::erase(registry.all, this);
  retire();
}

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

void releaseCarvingChunks() noexcept {
  Carvers& registry = carvers();
  const std::lock_guard lock(registry.mutex);
  for (Carver* carver : registry.all) {
    carver->moveOn();
  }
}

}  // namespace Keldor::NodePool
