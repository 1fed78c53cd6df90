/*
 * Attaches a child of one of three kinds to a chance node, at the slot of the dealt card: card
 * values 1 through CARD_COUNT map to slots 0 onward. The card is checked before any child is made,
 * and the child is counted in the memory report only after it is stored. A rejected card therefore
 * leaves both the children and the report unchanged.
 */
#include "keldor/tree/chance_node.h"

#include <stdexcept>
#include <utility>

#include "keldor/tree/post_flop_player_action_node.h"
#include "keldor/tree/terminal_node.h"
#include "node_memory.h"

namespace Keldor {

template <typename Node, typename... Args>
Node* ChanceNode::emplaceChild(CardValue card, Args... args) {
  // Example: card 1 goes to slot 0 and card 52 to slot 51. A card of 0, or one above CARD_COUNT,
  // throws before anything is allocated.
  if (card < 1 || card > CARD_COUNT) {
    throw std::out_of_range("Index is out of range.");
  }
  OwnedGameNode child = makeChild<Node>(args...);
  auto* result = static_cast<Node*>(child.get());
  // The replaced subtree is destroyed after the lock is released.
  OwnedGameNode replaced;
  {
    SpinLockGuard guard(lock);
    // Adding the same card again swaps the earlier child out into replaced.
    replaced = std::exchange(children[card - 1], std::move(child));
  }
  // Counted only after the swap, so a throwing card check or allocation never reaches the report.
  countCreatedNode<Node>();
  return result;
}

PostFlopPlayerActionNode* ChanceNode::addActionChild(CardValue card, std::uint8_t player) {
  return emplaceChild<PostFlopPlayerActionNode>(card, player);
}

ChanceNode* ChanceNode::addChanceChild(CardValue card, bool dealsRiver) {
  return emplaceChild<ChanceNode>(card, dealsRiver);
}

TerminalNode* ChanceNode::addTerminalChild(CardValue card) {
  return emplaceChild<TerminalNode>(card);
}

}  // namespace Keldor
