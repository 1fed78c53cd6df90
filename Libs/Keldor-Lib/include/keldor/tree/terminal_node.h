#pragma once
// The end of a hand. It does not record whether the hand ended by a fold or at
// showdown: a traversal knows that from the fold it descended through. Since
// it holds nothing, every terminal child of every tree is the one shared
// node, which saves a block per leaf (a quarter of a million on a flop spot).

#include "keldor/tree/game_node.h"

namespace Keldor {

class TerminalNode final : public GameNode {
 public:
  // The node every terminal child points to; it lives as long as the process.
  static TerminalNode& shared();
};

}  // namespace Keldor
