#pragma once
// The per-spot hand tables that every later step of a solve indexes by.
//
// Hand index maps compress each player's range to the hands the board leaves
// alive: entry i of a player's map is the position (range index) of
// combination i among that player's unblocked range entries, or NOT_IN_RANGE.
// Every per-hand vector of the trainer, the terminal evaluation, the best
// response and the node query has one entry per range index.
//
// Hand-strength tables hold, for every possible (turn, river) pair and each
// player, the board-free range combinations sorted by ascending seven-card
// strength (ties in ascending combination index), so that every showdown
// during training is a linear sweep with no sorting and no hand evaluation.
// The lists of one tree live in one block sized to hold exactly their
// entries, and their showdown links and card chains in blocks of the same
// layout. A turn and river dealt either way round make one board and share
// one list.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "keldor/cards/cards.h"
#include "keldor/evaluator/hand_strength_struct.h"
#include "keldor/memory/aligned_unique_ptr.h"
#include "keldor/tree/post_flop_starting_game_state.h"

namespace Keldor {

inline constexpr std::int16_t NOT_IN_RANGE = -1;

// Combination index (0..1325) to range index, or NOT_IN_RANGE.
using HandIndexMap = std::array<std::int16_t, NUM_OF_COMBINATIONS>;

constexpr HandIndexMap filledHandIndexMap(std::int16_t entry) {
  HandIndexMap map{};
  map.fill(entry);
  return map;
}

// Both players' maps in one aligned block, out of position first.
struct alignas(ALIGNMENT) HandIndexMaps {
  HandIndexMap oop = filledHandIndexMap(NOT_IN_RANGE);
  HandIndexMap ip = filledHandIndexMap(NOT_IN_RANGE);
};

// One player's strength list for one (turn, river) pair.
using HandStrengthList = std::span<const HandStrengthStruct>;

// The showdown links of a strength list, entry by entry, into the other
// player's list for the same pair.
using ShowdownLinksList = std::span<const ShowdownLinks>;

// The card chains of a strength list, entry by entry, and its last slot per card.
struct CardChainsList {
  std::span<const CardChains> entries;
  const LastCardSlots& last;
};

class HandStrengthTables {
 public:
  // Every list of both players and every (turn, river) pair, empty.
  HandStrengthTables();

  // The list of `player` (0 out of position, 1 in position) for the dealt turn
  // and river cards; pairs that repeat a card or use a flop card are empty. A
  // player or card outside its range is an out-of-range error.
  HandStrengthList list(std::uint64_t player, CardValue turn, CardValue river) const;

  // The showdown links of that list, as many as it has entries.
  ShowdownLinksList links(std::uint64_t player, CardValue turn, CardValue river) const;

  // The card chains of that list.
  CardChainsList chains(std::uint64_t player, CardValue turn, CardValue river) const;

 private:
  friend void buildHandStrengthTables(HandStrengthTables& tables, const Board& board,
                                      const HandIndexMaps& maps,
                                      std::span<const std::int32_t> handRanks);

  static std::uint64_t listIndex(std::uint64_t player, CardValue turn, CardValue river);

  struct FreeAlignedStorage {
    template <typename T>
    void operator()(T* entries) const noexcept {
      detail::freeAlignedStorage(entries);
    }
  };

  std::unique_ptr<HandStrengthStruct[], FreeAlignedStorage> entries_;
  std::unique_ptr<ShowdownLinks[], FreeAlignedStorage> links_;  // parallel to entries_
  std::unique_ptr<CardChains[], FreeAlignedStorage> chains_;    // parallel to entries_
  AlignedUniquePtr<std::uint64_t[]> offsets_;  // per list, its first entry in the block
  AlignedUniquePtr<std::uint64_t[]> counts_;
  AlignedUniquePtr<LastCardSlots[]> lastSlots_;  // per list
};

// The number of range indices a map hands out: its entries other than NOT_IN_RANGE.
std::uint64_t handCount(const HandIndexMap& map);

// Both maps of a spot. A range entry with a card outside 1..52 is an invalid
// argument ("Input cards are not valid."); a board of more than five cards is
// out of range.
HandIndexMaps buildHandIndexMaps(const PostFlopStartingGameState& state);

// Rebuilds the lists of every (turn, river) pair that avoids the flop (the
// first three cards of `board`), also pairs other than a dealt turn and river,
// by walking the evaluator's rank table over hole cards, flop, turn and river.
// A flop card outside 1..52 is an invalid argument ("Input cards are not valid.").
void buildHandStrengthTables(HandStrengthTables& tables, const Board& board,
                             const HandIndexMaps& maps, std::span<const std::int32_t> handRanks);

// Sum over every OOP and IP range entry pair that shares no card of the
// product of their weights: the total reach that normalises best-response
// values. It depends on the ranges only, not on the board (a board of more
// than five cards is still out of range).
double computeReachNormaliser(const PostFlopStartingGameState& state);

}  // namespace Keldor
