/*
 * Holds the fixed inputs of a post-flop spot and builds ranges from per-combination weights. The
 * constructor moves the board, the ranges and the size lists into members, grouping each player's
 * bets, raises and all-in flag per street into a StreetSizes. streetSizes then selects one of
 * these groups by player and street index. rangeFromWeights turns a full weight table into a list
 * of hole-card entries.
 */
#include "keldor/tree/post_flop_starting_game_state.h"

#include <utility>

namespace Keldor {

// Parameters come in the order OOP flop, turn, river, then IP flop, turn, river. Each vector is
// taken by value and moved into its member.
PostFlopStartingGameState::PostFlopStartingGameState(
    std::vector<CardValue> board, std::uint64_t startingPot, std::uint64_t effectiveStack,
    double rake, double rakeCap, double allInThreshold, double mergingThreshold,
    std::uint64_t maxNumberOfActions, std::vector<RangeEntry> oopRange,
    std::vector<RangeEntry> ipRange, std::vector<double> oopFlopBets,
    std::vector<double> oopFlopRaises, bool oopFlopAllIn, std::vector<double> oopTurnBets,
    std::vector<double> oopTurnRaises, bool oopTurnAllIn, std::vector<double> oopRiverBets,
    std::vector<double> oopRiverRaises, bool oopRiverAllIn, std::vector<double> ipFlopBets,
    std::vector<double> ipFlopRaises, bool ipFlopAllIn, std::vector<double> ipTurnBets,
    std::vector<double> ipTurnRaises, bool ipTurnAllIn, std::vector<double> ipRiverBets,
    std::vector<double> ipRiverRaises, bool ipRiverAllIn)
    : board_(std::move(board)),
      startingPot_(startingPot),
      effectiveStack_(effectiveStack),
      rake_(rake),
      rakeCap_(rakeCap),
      allInThreshold_(allInThreshold),
      mergingThreshold_(mergingThreshold),
      maxNumberOfActions_(maxNumberOfActions),
      oopRange_(std::move(oopRange)),
      ipRange_(std::move(ipRange)),
      oopFlop_{std::move(oopFlopBets), std::move(oopFlopRaises), oopFlopAllIn},
      oopTurn_{std::move(oopTurnBets), std::move(oopTurnRaises), oopTurnAllIn},
      oopRiver_{std::move(oopRiverBets), std::move(oopRiverRaises), oopRiverAllIn},
      ipFlop_{std::move(ipFlopBets), std::move(ipFlopRaises), ipFlopAllIn},
      ipTurn_{std::move(ipTurnBets), std::move(ipTurnRaises), ipTurnAllIn},
      ipRiver_{std::move(ipRiverBets), std::move(ipRiverRaises), ipRiverAllIn} {}

// Player 0 is OOP and 1 is IP; streets 0 to 2 are flop, turn and river. The table is indexed
// without a bounds check, so callers must stay within those ranges. The returned reference points
// into the state itself.
const StreetSizes& PostFlopStartingGameState::streetSizes(int player, int street) const {
  const StreetSizes* groups[2][3] = {{&oopFlop_, &oopTurn_, &oopRiver_},
                                     {&ipFlop_, &ipTurn_, &ipRiver_}};
  return *groups[player][street];
}

std::vector<RangeEntry> rangeFromWeights(std::span<const double, NUM_OF_COMBINATIONS> weights) {
  std::vector<RangeEntry> range;
  for (std::size_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
    const double weight = weights[i];
    // The comparison is negated so that NaN weights, which compare false, are dropped along with
    // weights below the minimum.
    if (!(weight >= MIN_RANGE_WEIGHT)) {
      continue;
    }
    const auto& cards = HOLE_CARD_COMBINATIONS[i];
    // Entries keep combination order and hold the weight narrowed to float; weights above 1 are
    // kept as given.
    range.push_back({cards[0], cards[1], static_cast<float>(weight)});
  }
  return range;
}

}  // namespace Keldor
