#pragma once
// The made-hand and draw categories of every combination of a range on the
// board of a node, as the flag rows the result views aggregate.

#include "keldor/cards/cards.h"
#include "keldor/evaluator/two_plus_two_adapter.h"
#include "keldor/memory/aligned_dynamic_fixed_array.h"
#include "keldor/solver/node_query_result.h"
#include "keldor/training/hand_strength_tables.h"

namespace Keldor {

// 1326 flag rows in combination order. A combination outside the map or
// holding a board card keeps all zeros. Draws only count for the street they
// look ahead from: flop draws are cleared once the turn is out, turn draws
// once the river is.
AlignedDynamicFixedArray<HandCategoryFlags> classifyRangeHands(const TwoPlusTwoAdapter& evaluator,
                                                               const HandIndexMap& map,
                                                               const Board& board);

}  // namespace Keldor
