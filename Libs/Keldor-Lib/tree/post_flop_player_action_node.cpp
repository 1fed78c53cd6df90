/*
 * Implements a decision node's child list and its per-hand solver state. Children, their amounts
 * and their action codes share one pool block laid out as three parallel arrays, which
 * resizeChildList regrows under the node's spin lock. A regret buffer from LockedArena holds
 * regrets followed by strategy sums, each getStrategySize() floats long, and feeds the scalar or
 * vector kernels that useSimd selects. Expected values are stored per hand as the upper 16 bits of
 * each float. Each change to these buffers' sizes is reported to MemoryReport.
 */
#include "keldor/tree/post_flop_player_action_node.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

#include "keldor/kernels/vector_kernels.h"
#include "keldor/memory/locked_arena.h"
#include "keldor/memory/memory_report.h"
#include "keldor/tree/chance_node.h"
#include "keldor/tree/node_pool.h"
#include "keldor/tree/terminal_node.h"
#include "node_memory.h"

namespace Keldor {
namespace {

// Each hand's stored EV keeps only the upper 16 bits of its float.
constexpr std::uint64_t EV_BYTES_PER_HAND = sizeof(std::uint16_t);
// Bytes per child slot: the owning pointer, a 32-bit amount and an 8-bit code, e.g. 8 + 4 + 1 = 13
// with 8-byte pointers, as in the tests' misc counts.
constexpr std::uint64_t CHILD_BYTES =
    sizeof(PostFlopPlayerActionNode::Child) + sizeof(std::uint32_t) + sizeof(std::uint8_t);

// The upper half of the float's bit pattern, rounded to nearest with ties to
// even in 32-bit unsigned arithmetic (the largest finite floats round up to
// infinity).
std::uint16_t toBrainFloat(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  // Adding 0x7FFF plus the lowest kept bit rounds to nearest, ties to even. For example,
  // 0x3F808000 has kept bit 0 and stays 0x3F80, while 0x3F818000 has kept bit 1 and becomes
  // 0x3F82.
  return static_cast<std::uint16_t>((bits + 0x7FFFu + ((bits >> 16) & 1u)) >> 16);
}

float fromBrainFloat(std::uint16_t stored) {
  // Refills the dropped low 16 bits with zeros.
  return std::bit_cast<float>(static_cast<std::uint32_t>(stored) << 16);
}

}  // namespace

// Destruction gives back only the expected-value bytes to the memory report.
PostFlopPlayerActionNode::~PostFlopPlayerActionNode() {
  // dropEvs runs while handCount still holds the size the EV buffer was reported at.
  dropEvs();
  // Only the first actionCount slots hold built children; spare capacity left by reserveChildren
  // was never constructed.
  std::destroy_n(childSlots(), actionCount);
  NodePool::release(childList);
}

void PostFlopPlayerActionNode::resizeChildList(std::uint64_t capacity) {
  assert(capacity > actionCount);
  // The capacity must fit the 16-bit childCapacity; the check throws before any memory is touched.
  if (capacity > std::numeric_limits<std::uint16_t>::max()) {
    throw std::length_error("A decision has too many actions.");
  }
  // Layout: capacity Child slots, then capacity amounts, then capacity codes. Each array's start
  // depends on the capacity, so all three move on every resize; e.g. capacity 3 with 8-byte Child
  // puts amounts at byte 24 and codes at byte 36.
  auto* list = static_cast<std::byte*>(NodePool::allocate(capacity * CHILD_BYTES));
  auto* slots = reinterpret_cast<Child*>(list);
  auto* amounts = reinterpret_cast<std::uint32_t*>(list + capacity * sizeof(Child));
  auto* codes =
      reinterpret_cast<std::uint8_t*>(list + capacity * (sizeof(Child) + sizeof(std::uint32_t)));
  // Children are moved and their moved-from shells destroyed before the old block goes back;
  // amounts and codes are plain integers and are copied.
  std::uninitialized_move_n(childSlots(), actionCount, slots);
  std::destroy_n(childSlots(), actionCount);
  std::uninitialized_copy_n(amountSlots(), actionCount, amounts);
  std::uninitialized_copy_n(codeSlots(), actionCount, codes);
  NodePool::release(childList);
  // Reports the change from old to new capacity, e.g. growing from 2 to 3 slots swaps 26 bytes for
  // 39.
  MemoryReport::adjustMiscBytes(CHILD_BYTES * childCapacity, CHILD_BYTES * capacity);
  childList = list;
  childCapacity = static_cast<std::uint16_t>(capacity);
}

// The list grows by exactly one child unless reserveChildren made room, so it
// carries no spare capacity.
template <typename Node, typename... Args>
Node* PostFlopPlayerActionNode::appendChild(std::uint8_t code, std::uint64_t amount, Args... args) {
  // The child is made before the lock is taken, so node allocation never runs under it.
  OwnedGameNode child = makeChild<Node>(args...);
  auto* result = static_cast<Node*>(child.get());
  SpinLockGuard guard(lock);
  if (actionCount == childCapacity) {
    resizeChildList(actionCount + 1);
  }
  std::construct_at(childSlots() + actionCount, std::move(child));
  // Stored at 32 bits, the width of the amount array.
  std::construct_at(amountSlots() + actionCount, static_cast<std::uint32_t>(amount));
  std::construct_at(codeSlots() + actionCount, code);
  // The count rises only after all three slots are built, so the destructor and resizeChildList
  // see only complete entries.
  ++actionCount;
  countCreatedNode<Node>();
  return result;
}

void PostFlopPlayerActionNode::reserveChildren(std::uint64_t count) {
  SpinLockGuard guard(lock);
  // Never shrinks: a count at or below the current capacity does nothing.
  if (count > childCapacity) {
    resizeChildList(count);
  }
}

void PostFlopPlayerActionNode::setHandCount(std::uint16_t count) {
  SpinLockGuard guard(lock);
  // The stored EVs are sized to the hand count, so a new count drops them while the same count
  // keeps them.
  if (count != handCount) {
    dropEvs();
  }
  handCount = count;
}

void PostFlopPlayerActionNode::dropEvs() {
  if (evs != nullptr) {
    delete[] evs;
    evs = nullptr;
    // Reported at the current handCount, which is why setHandCount calls this before it changes
    // the count.
    MemoryReport::adjustEvBytes(EV_BYTES_PER_HAND * handCount, 0);
  }
}

PostFlopPlayerActionNode* PostFlopPlayerActionNode::addActionChild(std::uint8_t code,
                                                                   std::uint64_t amount,
                                                                   std::uint8_t childPlayer) {
  return appendChild<PostFlopPlayerActionNode>(code, amount, childPlayer);
}

ChanceNode* PostFlopPlayerActionNode::addChanceChild(std::uint8_t code, std::uint64_t amount,
                                                     bool dealsRiver) {
  return appendChild<ChanceNode>(code, amount, dealsRiver);
}

TerminalNode* PostFlopPlayerActionNode::addTerminalChild(std::uint8_t code, std::uint64_t amount) {
  return appendChild<TerminalNode>(code, amount);
}

void PostFlopPlayerActionNode::allocateRegretBuffer() {
  // A second call keeps the existing buffer, so its regrets and sums survive and are not counted
  // twice.
  if (regretsAndStrategySums != nullptr) {
    return;
  }
  // Regrets then strategy sums, each getStrategySize() floats; e.g. 3 actions by 5 hands gives 30
  // floats, or 120 bytes.
  const std::uint64_t floats = 2 * getStrategySize();
  regretsAndStrategySums = LockedArena::allocate(floats);
  MemoryReport::adjustRangeBytes(0, floats * sizeof(float));
}

void PostFlopPlayerActionNode::prefetchRegrets() const {
  if (regretsAndStrategySums != nullptr) {
    // Prefetches only the regret half of the buffer.
    prefetch(regretsAndStrategySums, getStrategySize() * sizeof(float));
  }
}

void PostFlopPlayerActionNode::prefetchStrategySums() const {
  if (regretsAndStrategySums != nullptr) {
    // The strategy sums start getStrategySize() floats into the buffer.
    prefetch(regretsAndStrategySums + getStrategySize(), getStrategySize() * sizeof(float));
  }
}

void PostFlopPlayerActionNode::requireStrategySize(std::uint64_t size) const {
  if (size != getStrategySize()) {
    throw std::runtime_error("allStrategies size is wrong.");
  }
}

void PostFlopPlayerActionNode::currentStrategy(std::span<float> out, bool useSimd) {
  SpinLockGuard guard(lock);
  requireStrategySize(out.size());
  const std::uint64_t actionCount = getActionCount();
  if (regretsAndStrategySums == nullptr || handCount == 0) {
    // With no buffer or no hands, every entry is uniform, e.g. 1/3 each for three actions.
    std::fill(out.begin(), out.end(), 1.0f / static_cast<float>(actionCount));
    return;
  }
  if (useSimd) {
    VectorKernels::regretMatching(out.data(), regretsAndStrategySums, handCount, actionCount);
  } else {
    ScalarKernels::regretMatching(out.data(), regretsAndStrategySums, handCount, actionCount);
  }
}

void PostFlopPlayerActionNode::averageStrategy(std::span<float> out, bool useSimd) {
  SpinLockGuard guard(lock);
  const std::uint64_t actionCount = getActionCount();
  const float uniform = 1.0f / static_cast<float>(actionCount);
  // Without a buffer, out is filled uniformly whatever its size, because the size check comes only
  // after this branch.
  if (regretsAndStrategySums == nullptr) {
    std::fill(out.begin(), out.end(), uniform);
    return;
  }
  requireStrategySize(out.size());
  const float* regrets = regretsAndStrategySums;
  const float* sums = regretsAndStrategySums + getStrategySize();
  const bool anyPositive =
      useSimd ? VectorKernels::averageStrategy(out.data(), regrets, sums, handCount, actionCount)
              : ScalarKernels::averageStrategy(out.data(), regrets, sums, handCount, actionCount);
  // When the kernel returns false, whatever it wrote is overwritten with the uniform strategy.
  if (!anyPositive) {
    std::fill(out.begin(), out.end(), uniform);
  }
}

void PostFlopPlayerActionNode::updateRegrets(std::span<const float> instantRegrets,
                                             const DiscountParams& discount, bool useSimd) {
  SpinLockGuard guard(lock);
  if (instantRegrets.size() != getStrategySize()) {
    throw std::runtime_error("Wrong number of regrets.");
  }
  // An empty span without a buffer is only possible when the strategy size is zero.
  assert(regretsAndStrategySums != nullptr || instantRegrets.empty());
  if (useSimd) {
    VectorKernels::regretUpdate(regretsAndStrategySums, instantRegrets.data(),
                                instantRegrets.size(), discount.alpha, discount.beta);
  } else {
    ScalarKernels::regretUpdate(regretsAndStrategySums, instantRegrets.data(),
                                instantRegrets.size(), discount.alpha, discount.beta);
  }
}

void PostFlopPlayerActionNode::updateStrategySums(std::span<const float> strategy,
                                                  const DiscountParams& discount, bool useSimd) {
  SpinLockGuard guard(lock);
  if (strategy.size() != getStrategySize()) {
    throw std::runtime_error("Wrong number of strategies.");
  }
  assert(regretsAndStrategySums != nullptr || strategy.empty());
  // The sums sit right after the regrets in the same buffer.
  float* sums = regretsAndStrategySums + getStrategySize();
  if (useSimd) {
    VectorKernels::strategySumUpdate(sums, strategy.data(), strategy.size(), discount.gamma);
  } else {
    ScalarKernels::strategySumUpdate(sums, strategy.data(), strategy.size(), discount.gamma);
  }
}

AlignedDynamicFixedArray<float> PostFlopPlayerActionNode::getEvs() {
  SpinLockGuard guard(lock);
  AlignedDynamicFixedArray<float> values(handCount);
  // When no EVs are stored, the loop is skipped and the array is returned as constructed.
  if (evs != nullptr) {
    for (std::uint64_t h = 0; h < handCount; ++h) {
      values[h] = fromBrainFloat(evs[h]);
    }
  }
  return values;
}

// Nothing reads the stored values with vector loads, so they take a plain
// heap block: a 128-byte aligned one costs about 190 bytes of padding per
// node, a third of a flop decision's values.
void PostFlopPlayerActionNode::setEvs(std::span<const float> values) {
  SpinLockGuard guard(lock);
  if (values.size() != handCount) {
    throw std::invalid_argument("evs must be equal to the number of hands.");
  }
  // The buffer is allocated once per hand count and reused by later calls, so a repeated setEvs
  // adds no bytes; zero hands allocate nothing.
  if (evs == nullptr && handCount > 0) {
    evs = new std::uint16_t[handCount];
    MemoryReport::adjustEvBytes(0, EV_BYTES_PER_HAND * handCount);
  }
  for (std::uint64_t h = 0; h < handCount; ++h) {
    // Each float is rounded to its upper 16 bits, so getEvs returns only that precision.
    evs[h] = toBrainFloat(values[h]);
  }
}

}  // namespace Keldor
