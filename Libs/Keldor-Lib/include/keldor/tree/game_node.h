#pragma once
// The common base of the three node kinds of a betting tree: a decision of the
// player to act (PostFlopPlayerActionNode), a dealt turn or river card
// (ChanceNode) and the end of a hand (TerminalNode). Traversals tell the kinds
// apart by run-time type. Every node owns its children, so destroying a node
// destroys its whole subtree.

#include <cstddef>
#include <memory>

namespace Keldor {

class GameNode {
 public:
  GameNode() = default;
  GameNode(const GameNode&) = delete;
  GameNode& operator=(const GameNode&) = delete;
  virtual ~GameNode() = default;

  // A tree build allocates a million small nodes from every thread at once:
  // they come from the node pool, which scales across threads and wastes no
  // header or rounding on them.
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;
};

// Deletes a child node, except the terminal node that every tree shares
// (TerminalNode::shared), which is never destroyed.
struct GameNodeDeleter {
  void operator()(GameNode* node) const noexcept;
};

using OwnedGameNode = std::unique_ptr<GameNode, GameNodeDeleter>;

}  // namespace Keldor
