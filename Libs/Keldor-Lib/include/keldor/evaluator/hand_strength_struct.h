#pragma once
// One entry of a per-board strength list: the seven-card strength of a
// combination and where it sits in the combination order and in its player's
// range. Terminal evaluation and the node query sweep lists of these sorted by
// ascending strength.

#include <cstdint>

namespace Keldor {

struct HandStrengthStruct {
  std::int32_t strength;    // seven-card rank value - 4096, never negative
  std::uint16_t handIndex;  // combination index 0..1325
  std::int16_t rangeIndex;  // position of the combination in its player's range
};

static_assert(sizeof(HandStrengthStruct) == 8, "strength lists are packed 8-byte entries");

}  // namespace Keldor
