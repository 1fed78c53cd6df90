#include "keldor/tree/game_node.h"

#include "keldor/tree/node_pool.h"
#include "keldor/tree/terminal_node.h"

namespace Keldor {

void* GameNode::operator new(std::size_t size) {
  return NodePool::allocate(size);
}

void GameNode::operator delete(void* block) noexcept {
  NodePool::release(block);
}

void GameNodeDeleter::operator()(GameNode* node) const noexcept {
  if (node != &TerminalNode::shared()) {
    delete node;
  }
}

// Trees may be destroyed during static destruction, after this node: their
// deleters only compare its address.
TerminalNode& TerminalNode::shared() {
  static TerminalNode node;
  return node;
}

}  // namespace Keldor
