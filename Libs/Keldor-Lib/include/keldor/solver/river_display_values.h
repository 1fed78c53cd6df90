#pragma once
// Display expected values of a river decision, computed when a node is
// queried rather than kept in the tree.
//
// The training keeps display values for flop and turn decisions only. Those of
// the river decisions, the great majority of a flop tree, would take most of
// the memory beyond the regrets, while each has a subtree of a handful of
// nodes: walking it takes a fraction of a millisecond. The values are those of
// the trained (average) strategies below the node, against the opponent's
// reach carried down the path, turned into display values as the training
// turns its own (see node_display_values.h).

#include "keldor/memory/aligned_dynamic_fixed_array.h"
#include "keldor/training/range_hands.h"
#include "keldor/training/traversal_steps.h"
#include "keldor/tree/post_flop_player_action_node.h"

namespace Keldor {

// The display value of every hand of the player who acts at river decision
// `node` (the context's traverser), by range index. `path` holds the node's
// board and betting; `opponentReach` one entry per opponent hand. A failure of
// the walk is a std::runtime_error.
AlignedDynamicFixedArray<float> riverDisplayValues(
    const TraversalContext& context, const RangeHands& hands, PostFlopPlayerActionNode& node,
    const TraversalPath& path, const AlignedDynamicFixedArray<float>& opponentReach);

}  // namespace Keldor
