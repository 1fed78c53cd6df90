#pragma once
// Counts a node created by a child-adding operation in the memory report
// under its kind. A root made by a constructor alone is not counted.

#include <type_traits>

#include "keldor/memory/memory_report.h"

namespace Keldor {

class PostFlopPlayerActionNode;
class ChanceNode;
class TerminalNode;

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
