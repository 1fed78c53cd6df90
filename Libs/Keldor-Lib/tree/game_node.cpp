#include "keldor/tree/game_node.h"

#include "node_pool.h"

namespace Keldor {

void* GameNode::operator new(std::size_t size) {
  return NodePool::allocate(size);
}

void GameNode::operator delete(void* block) noexcept {
  NodePool::release(block);
}

}  // namespace Keldor
