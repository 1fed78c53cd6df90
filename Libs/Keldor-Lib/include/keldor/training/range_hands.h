#pragma once
// Each player's range hands with their cards at hand, in combination order.
//
// The per-hand vectors are indexed by range index, but hand index maps go the
// other way (combination to range index), so a loop over a range through a
// map visits all 1,326 combinations and branches on each. These lists hold
// only the hands a range has, in the order of the maps' combinations, so a
// loop over them adds up per-hand figures in the same order as a walk over the
// map would, and touches nothing else.

#include <cstdint>
#include <vector>

#include "keldor/cards/cards.h"
#include "keldor/training/hand_strength_tables.h"

namespace Keldor {

struct RangeHand {
  std::int16_t rangeIndex;
  // The other player's range index of the same combination, or NOT_IN_RANGE.
  std::int16_t opponentIndex;
  HoleCards cards;
};

struct RangeHands {
  std::vector<RangeHand> oop;
  std::vector<RangeHand> ip;

  const std::vector<RangeHand>& of(std::uint64_t player) const { return player == 0 ? oop : ip; }
};

RangeHands buildRangeHands(const HandIndexMap& oopIndexMap, const HandIndexMap& ipIndexMap);

}  // namespace Keldor
