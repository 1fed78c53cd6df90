#pragma once
// One entry of a per-board strength list: the seven-card strength of a
// combination and where it sits in the combination order and in its player's
// range. Terminal evaluation and the node query sweep lists of these sorted by
// ascending strength.
//
// Each entry also has its showdown links into the other player's list for the
// same board: how many of the opponent's entries are weaker and how many not
// stronger, and, per hole card, which opponent entry last holds that card
// before the weaker boundary and first holds it at or after the not-stronger
// boundary. With these a showdown reads the opponent's running reach sums at
// fixed places instead of merging the two lists on every call, which costs a
// branch misprediction at nearly every switch between the lists.

#include <array>
#include <cstdint>

namespace Keldor {

struct HandStrengthStruct {
  std::int32_t strength;    // seven-card rank value - 4096, never negative
  std::uint16_t handIndex;  // combination index 0..1325
  std::int16_t rangeIndex;  // position of the combination in its player's range
};

static_assert(sizeof(HandStrengthStruct) == 8, "strength lists are packed 8-byte entries");

// A card slot names one hole card of one opponent entry: 1 + 2 x entry + card
// (0 or 1), or NO_CARD_SLOT when no such entry exists.
inline constexpr std::uint16_t NO_CARD_SLOT = 0;

struct ShowdownLinks {
  std::uint16_t weaker;       // opponent entries [0, weaker) are strictly weaker
  std::uint16_t notStronger;  // opponent entries [notStronger, end) are strictly stronger
  // Per hole card: the last weaker opponent entry and the first stronger one
  // holding it.
  std::array<std::uint16_t, 2> weakerSlots;
  std::array<std::uint16_t, 2> strongerSlots;
};

static_assert(sizeof(ShowdownLinks) == 12, "showdown links are packed 12-byte entries");

}  // namespace Keldor
