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

#include "keldor/cards/cards.h"

namespace Keldor {

// The cards ride along so that the sweeps read them with the entry instead of
// looking each one up in the combination table.
struct HandStrengthStruct {
  // Seven-card rank value - 4096: 1 for the weakest real hand, at most 32,778
  // (category 9 x 4096 + 10 - 4096); compared as unsigned.
  std::uint16_t strength;
  std::uint16_t handIndex;  // combination index 0..1325
  std::int16_t rangeIndex;  // position of the combination in its player's range
  HoleCards cards;          // HOLE_CARD_COMBINATIONS[handIndex]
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

// Where each hole card of an entry was last and will next be held in the
// same list: the slots of the nearest earlier and nearest later entries
// holding it, or NO_CARD_SLOT. A sweep adds an entry's reach to the running
// sum its card had at the chained slot, so it keeps no per-card sums of its
// own to load and store back.
struct CardChains {
  std::array<std::uint16_t, 2> previous;
  std::array<std::uint16_t, 2> next;
};

static_assert(sizeof(CardChains) == 8, "card chains are packed 8-byte entries");

// Per card value, the slot of the last entry of a list holding it, or
// NO_CARD_SLOT.
using LastCardSlots = std::array<std::uint16_t, NUM_OF_CARDS>;

}  // namespace Keldor
