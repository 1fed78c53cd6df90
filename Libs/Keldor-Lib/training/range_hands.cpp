/*
 * Turns each player's HandIndexMap into a dense vector with one hand per numbered combination, in
 * position order, holding its hole cards and the other map's entry for the same combination.
 */
#include "keldor/training/range_hands.h"

namespace Keldor {
namespace {

std::vector<RangeHand> rangeHandsOf(const HandIndexMap& map, const HandIndexMap& opponentMap) {
  std::vector<RangeHand> hands(handCount(map));
  for (std::uint16_t handIndex = 0; handIndex < NUM_OF_COMBINATIONS; ++handIndex) {
    if (map[handIndex] != NOT_IN_RANGE) {
      // at() throws if a map position is not below handCount.
      hands.at(static_cast<std::size_t>(map[handIndex])) = {HOLE_CARD_COMBINATIONS[handIndex],
                                                            opponentMap[handIndex]};
    }
  }
  return hands;
}

}  // namespace

RangeHands buildRangeHands(const HandIndexMap& oopIndexMap, const HandIndexMap& ipIndexMap) {
  return {rangeHandsOf(oopIndexMap, ipIndexMap), rangeHandsOf(ipIndexMap, oopIndexMap)};
}

}  // namespace Keldor
