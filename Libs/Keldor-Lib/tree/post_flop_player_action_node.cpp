#include "keldor/tree/post_flop_player_action_node.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <stdexcept>

#include "keldor/kernels/vector_kernels.h"
#include "keldor/memory/locked_arena.h"
#include "keldor/memory/memory_report.h"
#include "keldor/tree/chance_node.h"
#include "keldor/tree/terminal_node.h"
#include "node_memory.h"

namespace Keldor {
namespace {

constexpr std::uint64_t EV_BYTES_PER_HAND = sizeof(std::uint16_t);

// The upper half of the float's bit pattern, rounded to nearest with ties to
// even in 32-bit unsigned arithmetic (the largest finite floats round up to
// infinity).
std::uint16_t toBrainFloat(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  return static_cast<std::uint16_t>((bits + 0x7FFFu + ((bits >> 16) & 1u)) >> 16);
}

float fromBrainFloat(std::uint16_t stored) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(stored) << 16);
}

}  // namespace

PostFlopPlayerActionNode::~PostFlopPlayerActionNode() {
  if (evs) {
    MemoryReport::adjustEvBytes(EV_BYTES_PER_HAND * evs.count(), 0);
  }
}

std::uint64_t PostFlopPlayerActionNode::childListBytes() const {
  return actionCodes.capacity() * sizeof(std::uint8_t) +
         children.capacity() * sizeof(std::unique_ptr<GameNode>) +
         amounts.capacity() * sizeof(std::uint32_t);
}

// The three lists grow by exactly one element unless reserveChildren made
// room, so they carry no spare capacity.
template <typename Node, typename... Args>
Node* PostFlopPlayerActionNode::appendChild(std::uint8_t code, std::uint64_t amount, Args... args) {
  auto child = std::make_unique<Node>(args...);
  Node* result = child.get();
  SpinLockGuard guard(lock);
  const std::uint64_t oldBytes = childListBytes();
  actionCodes.reserve(actionCodes.size() + 1);
  children.reserve(children.size() + 1);
  amounts.reserve(amounts.size() + 1);
  actionCodes.push_back(code);
  children.push_back(std::move(child));
  amounts.push_back(static_cast<std::uint32_t>(amount));
  const std::uint64_t newBytes = childListBytes();
  if (newBytes != oldBytes) {
    MemoryReport::adjustMiscBytes(oldBytes, newBytes);
  }
  countCreatedNode<Node>();
  return result;
}

void PostFlopPlayerActionNode::reserveChildren(std::uint64_t count) {
  SpinLockGuard guard(lock);
  const std::uint64_t oldBytes = childListBytes();
  actionCodes.reserve(count);
  children.reserve(count);
  amounts.reserve(count);
  MemoryReport::adjustMiscBytes(oldBytes, childListBytes());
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
  if (regretsAndStrategySums != nullptr) {
    return;
  }
  const std::uint64_t floats = 2 * getStrategySize();
  float* buffer = LockedArena::allocate(floats);
  const std::uint64_t oldBytes = bufferBytes;
  regretsAndStrategySums = buffer;
  bufferFloats = floats;
  bufferBytes = floats * sizeof(float);
  MemoryReport::adjustRangeBytes(oldBytes, bufferBytes);
}

void PostFlopPlayerActionNode::prefetchRegrets() const {
  if (regretsAndStrategySums != nullptr) {
    prefetch(regretsAndStrategySums, bufferBytes / 2);
  }
}

void PostFlopPlayerActionNode::prefetchStrategySums() const {
  if (regretsAndStrategySums != nullptr) {
    prefetch(regretsAndStrategySums + getStrategySize(), bufferBytes / 2);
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
  if (evs.count() == handCount) {
    for (std::uint64_t h = 0; h < handCount; ++h) {
      values[h] = fromBrainFloat(evs[h]);
    }
  }
  return values;
}

void PostFlopPlayerActionNode::setEvs(std::span<const float> values) {
  SpinLockGuard guard(lock);
  if (values.size() != handCount) {
    throw std::invalid_argument("evs must be equal to the number of hands.");
  }
  if (evs.count() != handCount) {
    AlignedUniquePtr<std::uint16_t[]> storage(handCount);
    const std::uint64_t oldBytes = EV_BYTES_PER_HAND * evs.count();
    evs = std::move(storage);
    MemoryReport::adjustEvBytes(oldBytes, EV_BYTES_PER_HAND * evs.count());
  }
  for (std::uint64_t h = 0; h < handCount; ++h) {
    evs[h] = toBrainFloat(values[h]);
  }
}

}  // namespace Keldor
