/*
 * Keeps a built tree's byte and node totals in relaxed atomic counters, so threads building parts
 * of a tree can merge their counts with add while other threads read them. Assignment, equality
 * and treeBytes each read the five counters one after another, so a result taken while another
 * thread adds is not one consistent snapshot. treeBytes prices each node kind at the memory
 * report's per-node size and adds the two buffer totals.
 */
#include "keldor/tree/built_tree_stats.h"

#include "keldor/memory/memory_report.h"

namespace Keldor {

namespace {

// Relaxed ordering keeps each counter's own updates atomic but orders nothing else around them.
constexpr auto RELAXED = std::memory_order_relaxed;

}  // namespace

// Each counter is copied on its own, so a concurrent add on either side can land between two
// copies.
BuiltTreeStats& BuiltTreeStats::operator=(const BuiltTreeStats& other) {
  regretBufferBytes.store(other.regretBufferBytes.load(RELAXED), RELAXED);
  otherBufferBytes.store(other.otherBufferBytes.load(RELAXED), RELAXED);
  actionNodes.store(other.actionNodes.load(RELAXED), RELAXED);
  chanceNodes.store(other.chanceNodes.load(RELAXED), RELAXED);
  terminalNodes.store(other.terminalNodes.load(RELAXED), RELAXED);
  return *this;
}

// Most additions carry a single non-zero counter (one child of one kind), so
// zero counters are skipped rather than paid for with a locked addition.
void BuiltTreeStats::add(const BuiltTreeStats& other) {
  const auto addInto = [](std::atomic<std::uint64_t>& into,
                          const std::atomic<std::uint64_t>& from) {
    const std::uint64_t value = from.load(RELAXED);
    if (value != 0) {
      into.fetch_add(value, RELAXED);
    }
  };
  addInto(regretBufferBytes, other.regretBufferBytes);
  addInto(otherBufferBytes, other.otherBufferBytes);
  addInto(actionNodes, other.actionNodes);
  addInto(chanceNodes, other.chanceNodes);
  addInto(terminalNodes, other.terminalNodes);
}

std::uint64_t BuiltTreeStats::treeBytes() const {
  // The sum is unsigned 64-bit arithmetic, so it wraps rather than throws on overflow.
  return regretBufferBytes.load(RELAXED) + otherBufferBytes.load(RELAXED) +
         MemoryReport::ACTION_NODE_BYTES * actionNodes.load(RELAXED) +
         MemoryReport::CHANCE_NODE_BYTES * chanceNodes.load(RELAXED) +
         MemoryReport::TERMINAL_NODE_BYTES * terminalNodes.load(RELAXED);
}

// Compares the counters in order and stops at the first difference; like assignment, it is not
// atomic across the five.
bool BuiltTreeStats::operator==(const BuiltTreeStats& other) const {
  return regretBufferBytes.load(RELAXED) == other.regretBufferBytes.load(RELAXED) &&
         otherBufferBytes.load(RELAXED) == other.otherBufferBytes.load(RELAXED) &&
         actionNodes.load(RELAXED) == other.actionNodes.load(RELAXED) &&
         chanceNodes.load(RELAXED) == other.chanceNodes.load(RELAXED) &&
         terminalNodes.load(RELAXED) == other.terminalNodes.load(RELAXED);
}

}  // namespace Keldor
