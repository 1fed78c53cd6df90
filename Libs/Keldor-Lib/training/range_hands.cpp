#include "keldor/training/range_hands.h"

namespace Keldor {
namespace {

std::vector<RangeHand> rangeHandsOf(const HandIndexMap& map, const HandIndexMap& opponentMap) {
  std::vector<RangeHand> hands;
  hands.reserve(handCount(map));
  for (std::uint16_t handIndex = 0; handIndex < NUM_OF_COMBINATIONS; ++handIndex) {
    if (map[handIndex] != NOT_IN_RANGE) {
      hands.push_back({map[handIndex], opponentMap[handIndex], HOLE_CARD_COMBINATIONS[handIndex]});
    }
  }
  return hands;
}

}  // namespace

RangeHands buildRangeHands(const HandIndexMap& oopIndexMap, const HandIndexMap& ipIndexMap) {
  return {rangeHandsOf(oopIndexMap, ipIndexMap), rangeHandsOf(ipIndexMap, oopIndexMap)};
}

}  // namespace Keldor
