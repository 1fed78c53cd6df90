#include "node_pool.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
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

bool isMapped(std::uintptr_t page) {
  unsigned char resident = 0;
  // mincore fails with ENOMEM exactly where nothing is mapped.
  return mincore(reinterpret_cast<void*>(page), 1, &resident) == 0 || errno != ENOMEM;
}

TEST(NodePoolTest, ReleasedTreeGoesBackToTheSystem) {
  if (SANITIZED) {
    GTEST_SKIP() << "under the sanitizers blocks come from the global allocator";
  }
  // Carved on threads that then end, as a build's workers carve a tree.
  std::vector<std::vector<void*>> blocks(THREADS);
  std::vector<std::thread> carvers;
  for (int t = 0; t < THREADS; ++t) {
    carvers.emplace_back([&blocks, t] {
      for (std::size_t i = 0; i < BLOCKS_PER_THREAD; ++i) {
        void* block = NodePool::allocate(BLOCK_BYTES);
        const Stamp stamp{static_cast<std::uint64_t>(t), i};
        std::memcpy(block, &stamp, sizeof stamp);
        std::memset(static_cast<std::byte*>(block) + sizeof stamp, 0xA5,
                    BLOCK_BYTES - sizeof stamp);
        blocks[t].push_back(block);
      }
    });
  }
  for (std::thread& carver : carvers) {
    carver.join();
  }

  const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  std::set<std::uintptr_t> pages;
  for (int t = 0; t < THREADS; ++t) {
    for (std::size_t i = 0; i < BLOCKS_PER_THREAD; ++i) {
      Stamp stamp{};
      std::memcpy(&stamp, blocks[t][i], sizeof stamp);
      ASSERT_EQ(stamp.thread, static_cast<std::uint64_t>(t)) << "blocks overlap";
      ASSERT_EQ(stamp.index, i) << "blocks overlap";
      pages.insert(reinterpret_cast<std::uintptr_t>(blocks[t][i]) / pageSize * pageSize);
    }
  }

  // Freed from another thread, as a build frees the tree before it.
  for (const std::vector<void*>& carved : blocks) {
    for (void* block : carved) {
      NodePool::release(block);
    }
  }
  std::size_t stillMapped = 0;
  for (const std::uintptr_t page : pages) {
    stillMapped += isMapped(page) ? 1 : 0;
  }
  EXPECT_EQ(stillMapped, 0U) << "of " << pages.size() << " pages";

  // A chunk whose thread still carves from it stays, though every block so
  // far is free again.
  void* first = NodePool::allocate(BLOCK_BYTES);
  NodePool::release(first);
  void* second = NodePool::allocate(BLOCK_BYTES);
  std::memset(second, 0x5A, BLOCK_BYTES);
  NodePool::release(second);
}

}  // namespace
}  // namespace Keldor
