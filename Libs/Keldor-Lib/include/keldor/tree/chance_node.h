#pragma once
// A node where the turn or the river is dealt. It has one child slot per card,
// indexed by card value - 1; a slot stays empty when no subtree is built for
// that card (a card on the board, or one whose subtree is represented by an
// isomorphic card).

#include <array>
#include <cstdint>

#include "keldor/cards/cards.h"
#include "keldor/memory/spin_lock.h"
#include "keldor/tree/game_node.h"

namespace Keldor {

class PostFlopPlayerActionNode;
class TerminalNode;

class ChanceNode final : public GameNode {
 public:
  static constexpr std::size_t CARD_COUNT = 52;
  using Children = std::array<OwnedGameNode, CARD_COUNT>;

  explicit ChanceNode(bool dealsRiver) : dealsRiver(dealsRiver) {}

  // Each puts a new node at the slot of `card`, destroying any subtree already
  // there, and returns it. A card outside 1..52 throws std::out_of_range and
  // leaves the node unchanged.
  PostFlopPlayerActionNode* addActionChild(CardValue card, std::uint8_t player);
  ChanceNode* addChanceChild(CardValue card, bool dealsRiver);
  TerminalNode* addTerminalChild(CardValue card);

  bool getDealsRiver() const { return dealsRiver; }
  const Children& getChildren() const { return children; }

 private:
  template <typename Node, typename... Args>
  Node* emplaceChild(CardValue card, Args... args);

  bool dealsRiver;
  Children children;
  SpinLock lock;
};

}  // namespace Keldor
