#pragma once
// Equity of every hand of the acting player against the opponent's
// reach-weighted range, averaged over the runouts still to come.
//
// Each runout is two linear sweeps over the (turn, river) strength lists,
// which are sorted by strength: ascending, the opponent reach already passed
// is what the hand beats; descending, what beats it. Per-card sums of that
// reach remove the opponent hands that share a card with the hand
// (inclusion-exclusion), so no pair of hands is ever compared directly. The
// result is the probability of winning plus half the probability of a tie.

#include <cstdint>
#include <span>
#include <vector>

#include "keldor/cards/cards.h"
#include "keldor/memory/aligned_dynamic_fixed_array.h"
#include "keldor/solver/node_query_result.h"
#include "keldor/training/hand_strength_tables.h"

namespace Keldor {

// Own reach times the opponent reach live against each hand, per range index.
struct ReachProducts {
  std::vector<double> oop;
  std::vector<double> ip;
};

class NodeEquities {
 public:
  NodeEquities(const HandIndexMaps& maps, const HandStrengthTables& tables)
      : maps_(maps), tables_(tables) {}

  // H equities of `player`'s hands on the representative board, given that
  // player's reach products (computeReachProducts()); 0 for a hand without
  // reach or without a live opponent.
  AlignedDynamicFixedArray<float> computeEquities(std::uint8_t player,
                                                  const Board& representativeBoard,
                                                  std::uint64_t handCount,
                                                  const CombinationReach& oopReach,
                                                  const CombinationReach& ipReach,
                                                  const std::vector<double>& norm) const;

  // Adds one runout's opponent reach that each of `player`'s hands beats, plus
  // the reach it beats or ties, times `weight`, to that hand.
  void accumulateShowdownEquity(std::span<float> accumulator, const CombinationReach& opponentReach,
                                std::uint8_t player, CardValue turn, CardValue river,
                                double weight) const;

  // Hands holding the representative turn or river get 0.
  ReachProducts computeReachProducts(const Board& representativeBoard,
                                     const CombinationReach& oopReach,
                                     const CombinationReach& ipReach) const;

 private:
  const HandIndexMaps& maps_;
  const HandStrengthTables& tables_;
};

}  // namespace Keldor
