#pragma once
// Turns the engine's flat record of one player-action node into the view the
// page draws. The levels aggregate differently: a hand class is the plain
// mean of its active combinations, the node the plain mean of the
// combinations that have a strategy, and a made-hand category a
// weight-weighted sum divided by its weight, floored at 1.

#include <cstdint>
#include <span>
#include <vector>

#include "keldor_engine.h"
#include "node_views.h"

namespace keldor {

// One combination's category flags (byte k non-zero: it is in category k);
// empty when the engine gave none.
using CategoryFlags = std::span<const std::uint8_t>;

// Reads the record only. A record without exactly 1326 combinations (the
// engine's zeroed answer after a failure or while busy) gives an empty node.
PlayerActionsNode parse_player_actions_node(const NodeHands& record);

MadeHandEntry build_made_hand_category(const std::vector<HandEntry>& canonical,
                                       const std::vector<CategoryFlags>& categories, std::size_t k);

// The strategy list of a category: per action, the selected combinations'
// frequencies times their weights, summed and divided by `divisor`.
void weighted_action_averages(MadeHandEntry& entry, const std::vector<HandEntry>& canonical,
                              const std::vector<std::size_t>& selected, double divisor);

}  // namespace keldor
