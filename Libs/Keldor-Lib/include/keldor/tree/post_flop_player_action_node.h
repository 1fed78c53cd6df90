#pragma once
// A decision of one player: one child per action, and the per-hand training
// state of the decision.
//
// Regrets and strategy sums of A actions and H hands sit in one block of
// 2 x A x H floats taken from the locked arena, action-major: the regret of
// action a and hand h at a * H + h, its strategy sum at A * H + a * H + h, so
// each action's row of H values is contiguous for the vector kernels. The
// current strategy comes from regret matching; the average strategy (the one
// that converges to an equilibrium) from the normalised strategy sums. The
// expected values kept for display take 16 bits per hand (brain floats).
//
// Every operation that reads or writes the children, the buffers or the
// expected values holds the node's spin lock for its whole duration, so a node
// query may read a node while the trainer updates it. allocateRegretBuffer and
// the accessors take no lock: the tree's shape is complete before training and
// each node is visited by one task per traversal.
//
// A tree holds hundreds of thousands of decisions, so a node is kept to 40
// bytes and its child list to one pool block of 13 bytes per child: the
// owning pointers, then the amounts, then the action codes (pointers first, so
// every part stays aligned without padding).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "keldor/memory/aligned_dynamic_fixed_array.h"
#include "keldor/memory/spin_lock.h"
#include "keldor/tree/discount_params.h"
#include "keldor/tree/game_node.h"

namespace Keldor {

class ChanceNode;
class TerminalNode;

class PostFlopPlayerActionNode final : public GameNode {
 public:
  using Child = OwnedGameNode;

  explicit PostFlopPlayerActionNode(std::uint8_t player) : player(player) {}
  PostFlopPlayerActionNode(const PostFlopPlayerActionNode&) = delete;
  PostFlopPlayerActionNode& operator=(const PostFlopPlayerActionNode&) = delete;
  ~PostFlopPlayerActionNode() override;

  // Each appends a child reached by action `code`, the acting player's street
  // total after the action being `amount` (kept to its low 32 bits), and
  // returns it.
  PostFlopPlayerActionNode* addActionChild(std::uint8_t code, std::uint64_t amount,
                                           std::uint8_t childPlayer);
  ChanceNode* addChanceChild(std::uint8_t code, std::uint64_t amount, bool dealsRiver);
  TerminalNode* addTerminalChild(std::uint8_t code, std::uint64_t amount);

  // Gives the child lists room for exactly `count` children, so that a
  // builder which knows the number of actions allocates each list once
  // instead of once per child; the lists still end without spare capacity
  // when `count` children are added.
  void reserveChildren(std::uint64_t count);

  std::uint64_t getActionCount() const { return actionCount; }
  std::uint16_t getHandCount() const { return handCount; }
  // Stored expected values of another hand count are dropped.
  void setHandCount(std::uint16_t count);
  std::uint8_t getPlayer() const { return player; }
  std::uint64_t getStrategySize() const { return getActionCount() * handCount; }
  std::span<const std::uint8_t> getActions() const { return {codeSlots(), actionCount}; }
  std::span<const Child> getChildren() const { return {childSlots(), actionCount}; }
  std::span<const std::uint32_t> getAmounts() const { return {amountSlots(), actionCount}; }

  // Takes the zero-filled regret and strategy-sum block from the locked arena
  // unless the node already has one; std::bad_alloc when the arena has no
  // room, and for a node without actions or hands.
  void allocateRegretBuffer();

  // Ask the memory system for the regrets, which every visit starts by
  // reading, or for the strategy sums ahead of their update: hints, nothing
  // when the node has no buffer yet. They take no lock.
  void prefetchRegrets() const;
  void prefetchStrategySums() const;

  // Regret matching into `out` (A x H floats): each hand plays its actions in
  // proportion to their positive regrets, uniformly when it has none or the
  // node has no regrets yet. std::runtime_error when `out` has another size.
  void currentStrategy(std::span<float> out, bool useSimd);

  // The normalised strategy sums into `out` (A x H floats, zero-filled by the
  // caller). A hand whose regrets are all 0 has never been trained and keeps
  // its entries; if no entry ends up positive, or the node has no regrets
  // yet, every entry becomes 1 / A. Both forms agree to the bit.
  void averageStrategy(std::span<float> out, bool useSimd);

  // r <- r * alpha when r > 0, r * beta when r < 0; then r <- r + instant.
  void updateRegrets(std::span<const float> instantRegrets, const DiscountParams& discount,
                     bool useSimd);

  // s <- s * gamma + strategy.
  void updateStrategySums(std::span<const float> strategy, const DiscountParams& discount,
                          bool useSimd);

  // The stored expected values widened to floats, zeros when none are stored.
  // std::invalid_argument for a node without hands.
  AlignedDynamicFixedArray<float> getEvs();

  // Stores H expected values, each rounded to the nearest brain float (ties to
  // even). std::invalid_argument for any other count.
  void setEvs(std::span<const float> values);

 private:
  template <typename Node, typename... Args>
  Node* appendChild(std::uint8_t code, std::uint64_t amount, Args... args);
  // Moves the child list into a block of `capacity` children (at least the
  // current count).
  void resizeChildList(std::uint64_t capacity);
  void dropEvs();
  void requireStrategySize(std::uint64_t size) const;

  Child* childSlots() const { return reinterpret_cast<Child*>(childList); }
  std::uint32_t* amountSlots() const {
    return reinterpret_cast<std::uint32_t*>(childList + childCapacity * sizeof(Child));
  }
  std::uint8_t* codeSlots() const {
    return reinterpret_cast<std::uint8_t*>(childList +
                                           childCapacity * (sizeof(Child) + sizeof(std::uint32_t)));
  }

  float* regretsAndStrategySums = nullptr;
  // handCount brain floats, or null.
  std::uint16_t* evs = nullptr;
  std::byte* childList = nullptr;
  std::uint16_t handCount = 0;
  std::uint16_t actionCount = 0;
  std::uint16_t childCapacity = 0;
  std::uint8_t player;
  SpinLock lock;
};

static_assert(sizeof(PostFlopPlayerActionNode) == 40, "a decision node is meant to take 40 bytes");

}  // namespace Keldor
