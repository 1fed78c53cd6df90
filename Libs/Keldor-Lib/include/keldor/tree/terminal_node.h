#pragma once
// The end of a hand. It does not record whether the hand ended by a fold or at
// showdown: a traversal knows that from the fold it descended through.

#include "keldor/tree/game_node.h"

namespace Keldor {

class TerminalNode final : public GameNode {};

}  // namespace Keldor
