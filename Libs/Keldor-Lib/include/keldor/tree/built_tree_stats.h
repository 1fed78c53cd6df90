#pragma once
// What a tree build counts: the bytes of the per-node buffers it implies and
// the nodes it creates. Sibling build tasks add into their parent's counters at
// the same time, so the counters are atomics; a copy reads each counter once.

#include <atomic>
#include <cstdint>

namespace Keldor {

struct BuiltTreeStats {
  // Regrets and strategy sums, 8 bytes per action and hand: the size of the
  // locked arena that training needs.
  std::atomic<std::uint64_t> regretBufferBytes{0};
  // Expected values kept for display, 2 bytes per action and hand.
  std::atomic<std::uint64_t> otherBufferBytes{0};
  std::atomic<std::uint64_t> actionNodes{0};
  std::atomic<std::uint64_t> chanceNodes{0};
  std::atomic<std::uint64_t> terminalNodes{0};

  BuiltTreeStats() = default;
  BuiltTreeStats(const BuiltTreeStats& other) { *this = other; }
  BuiltTreeStats& operator=(const BuiltTreeStats& other);

  // Counter by counter, atomically; other threads may add at the same time.
  void add(const BuiltTreeStats& other);

  // The tree's size in bytes: the buffers plus the memory report's record
  // size of every node.
  std::uint64_t treeBytes() const;

  bool operator==(const BuiltTreeStats& other) const;
};

}  // namespace Keldor
