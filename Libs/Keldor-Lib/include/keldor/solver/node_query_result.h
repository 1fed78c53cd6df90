#pragma once
// What a node query gathers for one player while it walks a path: the values
// of the last node on the path where that player acts, indexed by the player's
// range index, and the player's reach per combination.

#include <array>
#include <cstdint>

#include "keldor/cards/cards.h"
#include "keldor/evaluator/made_hand_code.h"
#include "keldor/memory/aligned_dynamic_fixed_array.h"

namespace Keldor {

// One flag byte per made-hand and draw category (MadeHandCode).
using HandCategoryFlags = std::array<std::uint8_t, NUM_OF_MADE_HAND_CODES>;

// A player's reach per combination index.
using CombinationReach = std::array<double, NUM_OF_COMBINATIONS>;

struct NodeQueryResult {
  std::uint64_t handCount = 0;                             // H
  std::uint64_t actionCount = 0;                           // A
  AlignedDynamicFixedArray<float> strategy;                // average strategy, a * H + h
  AlignedDynamicFixedArray<float> evs;                     // chips, per hand
  AlignedDynamicFixedArray<float> equities;                // per hand
  AlignedDynamicFixedArray<float> eqr;                     // equity realisation, per hand
  AlignedDynamicFixedArray<HandCategoryFlags> categories;  // per combination
  CombinationReach reach{};
  // Own reach times the opponent reach live against the hand, per hand: what
  // weights the hand in range-wide figures.
  AlignedDynamicFixedArray<float> reachProducts;
};

// Node kinds as the flat interface numbers them.
enum NodeKind : std::int32_t { PLAYER_ACTION_NODE = 0, CHANCE_NODE = 1, TERMINAL_NODE = 2 };

// Where a walk ended: the acting player (0 out of position, 1 in position)
// at an action node, -1 at a chance or terminal node.
struct NodeWalkResult {
  std::int64_t player;
  NodeKind kind;
};

}  // namespace Keldor
