#include "keldor/tree/node_pool.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <latch>
#include <set>
#include <thread>
#include <vector>

namespace Keldor {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

// A decision node's size, and enough of them per thread to fill a few chunks.
constexpr std::size_t BLOCK_BYTES = 40;
constexpr std::size_t BLOCKS_PER_THREAD = 100'000;
constexpr int THREADS = 4;

struct Stamp {
  std::uint64_t thread;
  std::uint64_t index;
};

bool isMapped(std::byte* page) {
  unsigned char resident = 0;
  // mincore fails with ENOMEM exactly where nothing is mapped.
  return mincore(page, 1, &resident) == 0 || errno != ENOMEM;
}

TEST(NodePoolTest, ReleasedTreeGoesBackToTheSystem) {
  if (SANITIZED) {
    GTEST_SKIP() << "under the sanitizers blocks come from the global allocator";
  }
  // Carved on threads that live on after the build, as a build's workers
  // carve a tree, and freed from another, as the next build frees it.
  std::vector<std::vector<void*>> blocks(THREADS);
  std::latch carved(THREADS);
  std::latch checked(1);
  std::vector<std::thread> carvers;
  carvers.reserve(THREADS);
  for (int t = 0; t < THREADS; ++t) {
    carvers.emplace_back([&, t] {
      for (std::size_t i = 0; i < BLOCKS_PER_THREAD; ++i) {
        void* block = NodePool::allocate(BLOCK_BYTES);
        const Stamp stamp{static_cast<std::uint64_t>(t), i};
        std::memcpy(block, &stamp, sizeof stamp);
        std::memset(static_cast<std::byte*>(block) + sizeof stamp, 0xA5,
                    BLOCK_BYTES - sizeof stamp);
        blocks[t].push_back(block);
      }
      carved.count_down();
      checked.wait();
      // A thread carves on after its chunk went back.
      void* next = NodePool::allocate(BLOCK_BYTES);
      std::memset(next, 0x5A, BLOCK_BYTES);
      NodePool::release(next);
    });
  }
  carved.wait();

  const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  std::set<std::byte*> pages;
  for (int t = 0; t < THREADS; ++t) {
    for (std::size_t i = 0; i < BLOCKS_PER_THREAD; ++i) {
      Stamp stamp{};
      std::memcpy(&stamp, blocks[t][i], sizeof stamp);
      EXPECT_EQ(stamp.thread, static_cast<std::uint64_t>(t)) << "blocks overlap";
      EXPECT_EQ(stamp.index, i) << "blocks overlap";
      auto* const byte = static_cast<std::byte*>(blocks[t][i]);
      pages.insert(byte - reinterpret_cast<std::uintptr_t>(byte) % pageSize);
    }
  }

  for (const std::vector<void*>& tree : blocks) {
    for (void* block : tree) {
      NodePool::release(block);
    }
  }
  NodePool::releaseCarvingChunks();
  std::size_t stillMapped = 0;
  for (std::byte* const page : pages) {
    stillMapped += isMapped(page) ? 1 : 0;
  }
  EXPECT_EQ(stillMapped, 0U) << "of " << pages.size() << " pages";
  checked.count_down();
  for (std::thread& carver : carvers) {
    carver.join();
  }

  // Every block carved from a chunk so far is free again while its thread
  // still carves from it: the chunk stays.
  void* first = NodePool::allocate(BLOCK_BYTES);
  NodePool::release(first);
  void* second = NodePool::allocate(BLOCK_BYTES);
  std::memset(second, 0x5A, BLOCK_BYTES);
  NodePool::release(second);
}

}  // namespace
}  // namespace Keldor
