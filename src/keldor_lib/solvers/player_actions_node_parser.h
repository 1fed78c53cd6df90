#pragma once
// Turns the engine's flat record of one player-action node into the view the
// page draws: every combination as the engine gives it, and the hand classes,
// the made-hand categories and the node as a whole as range-wide figures of
// their combinations (range_figures.h). Only combinations with some action
// frequency above 0 make up a class or a category; the node takes every
// combination that has a strategy.

#include <cstdint>
#include <span>
#include <vector>

#include "keldor_engine.h"
#include "node_views.h"

namespace keldor {

// What the view does not show of a combination but its aggregates need.
struct CombinationFacts {
  // Byte k non-zero: the combination is in category k; empty when the engine
  // gave none.
  std::span<const std::uint8_t> categories;
  // Proportional to the chance of holding the combination at the node.
  double reach_product = 0.0;
};

// Reads the record only. A record without exactly 1326 combinations (the
// engine's zeroed answer after a failure or while busy) gives an empty node,
// which the node query never answers: it takes such a record as a failure.
PlayerActionsNode parse_player_actions_node(const NodeHands& record);

// Category k of the active combinations; one no weight reaches is written
// with -0.0 everywhere and no strategies.
MadeHandEntry build_made_hand_category(const std::vector<HandEntry>& canonical,
                                       const std::vector<CombinationFacts>& facts, std::size_t k);

}  // namespace keldor
