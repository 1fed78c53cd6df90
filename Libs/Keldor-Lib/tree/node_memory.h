#pragma once
// Makes the child of a child-adding operation, and counts it in the memory
// report under its kind (a root made by a constructor alone is not counted).

#include <type_traits>

#include "keldor/memory/memory_report.h"
#include "keldor/tree/game_node.h"
#include "keldor/tree/terminal_node.h"

namespace Keldor {

class PostFlopPlayerActionNode;
class ChanceNode;

// A new node, or the shared one for a terminal child.
template <typename Node, typename... Args>
OwnedGameNode makeChild(Args... args) {
  if constexpr (std::is_same_v<Node, TerminalNode>) {
    return OwnedGameNode(&TerminalNode::shared());
  } else {
    return OwnedGameNode(new Node(args...));
  }
}

template <typename Node>
void countCreatedNode() {
  if constexpr (std::is_same_v<Node, PostFlopPlayerActionNode>) {
    MemoryReport::countActionNode();
  } else if constexpr (std::is_same_v<Node, ChanceNode>) {
    MemoryReport::countChanceNode();
  } else {
    static_assert(std::is_same_v<Node, TerminalNode>, "not a game-tree node kind");
    MemoryReport::countTerminalNode();
  }
}

}  // namespace Keldor
