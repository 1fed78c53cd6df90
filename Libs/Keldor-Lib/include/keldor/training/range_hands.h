#pragma once
// Each player's range hands by range index, with their cards at hand.
//
// The per-hand vectors are indexed by range index, but hand index maps go the
// other way (combination to range index), so a loop over a range through a
// map visits all 1,326 combinations and branches on each. These tables turn
// such a loop into a plain one over the range indices.

#include <cstdint>
#include <vector>

#include "keldor/cards/cards.h"
#include "keldor/training/hand_strength_tables.h"

namespace Keldor {

struct RangeHand {
  HoleCards cards;
  // The other player's range index of the same combination, or NOT_IN_RANGE.
  std::int16_t opponentIndex;
};

struct RangeHands {
  std::vector<RangeHand> oop;  // by out-of-position range index
  std::vector<RangeHand> ip;   // by in-position range index

  const std::vector<RangeHand>& of(std::uint64_t player) const { return player == 0 ? oop : ip; }
};

RangeHands buildRangeHands(const HandIndexMap& oopIndexMap, const HandIndexMap& ipIndexMap);

}  // namespace Keldor
