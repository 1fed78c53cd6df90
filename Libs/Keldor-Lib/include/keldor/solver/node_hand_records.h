#pragma once
// The per-combination records that a node query hands across the flat
// interface, and their release. Everything is allocated here and freed by
// releaseNodeHands, so the two always agree on the allocator.

#include <cstdint>

#include "keldor/solver/node_query_result.h"
#include "keldor/training/hand_strength_tables.h"
#include "keldor_engine.h"

namespace Keldor {

inline constexpr std::uint64_t NODE_HAND_VALUE_COUNT = 3;  // ev, equity, equity realisation

// 1326 records in combination order from the record of the player who acts at
// the end of the path and that player's map. A combination outside the map
// gets null arrays and weight 0. An index beyond an array of the record is
// std::out_of_range ("Index is out of range.").
NodeHand* packNodeHands(const NodeQueryResult& record, const HandIndexMap& map);

// Frees `count` records and their arrays; null does nothing.
void releaseNodeHands(NodeHand* hands, std::uint64_t count) noexcept;

}  // namespace Keldor
