#pragma once
// One spot as the engine sees it: board, amounts, rake, tree-shaping
// thresholds, both ranges and every player's sizes per street. A plain value:
// built once per tree build, copied deep, never mutated except by assignment.

#include <cstdint>
#include <span>
#include <vector>

#include "keldor/cards/cards.h"

namespace Keldor {

struct RangeEntry {
  CardValue card1;
  CardValue card2;
  float weight;

  bool operator==(const RangeEntry&) const = default;
};

// Sizes (fractions of the pot) and the all-in option of one player on one street.
struct StreetSizes {
  std::vector<double> bets;
  std::vector<double> raises;
  bool allIn = false;

  bool operator==(const StreetSizes&) const = default;
};

class PostFlopStartingGameState {
 public:
  PostFlopStartingGameState() = default;
  PostFlopStartingGameState(
      std::vector<CardValue> board, std::uint64_t startingPot, std::uint64_t effectiveStack,
      double rake, double rakeCap, double allInThreshold, double mergingThreshold,
      std::uint64_t maxNumberOfActions, std::vector<RangeEntry> oopRange,
      std::vector<RangeEntry> ipRange, std::vector<double> oopFlopBets,
      std::vector<double> oopFlopRaises, bool oopFlopAllIn, std::vector<double> oopTurnBets,
      std::vector<double> oopTurnRaises, bool oopTurnAllIn, std::vector<double> oopRiverBets,
      std::vector<double> oopRiverRaises, bool oopRiverAllIn, std::vector<double> ipFlopBets,
      std::vector<double> ipFlopRaises, bool ipFlopAllIn, std::vector<double> ipTurnBets,
      std::vector<double> ipTurnRaises, bool ipTurnAllIn, std::vector<double> ipRiverBets,
      std::vector<double> ipRiverRaises, bool ipRiverAllIn);

  const std::vector<CardValue>& board() const { return board_; }
  std::uint64_t startingPot() const { return startingPot_; }
  std::uint64_t effectiveStack() const { return effectiveStack_; }
  double rake() const { return rake_; }
  double rakeCap() const { return rakeCap_; }
  double allInThreshold() const { return allInThreshold_; }
  double mergingThreshold() const { return mergingThreshold_; }
  std::uint64_t maxNumberOfActions() const { return maxNumberOfActions_; }
  const std::vector<RangeEntry>& oopRange() const { return oopRange_; }
  const std::vector<RangeEntry>& ipRange() const { return ipRange_; }

  const std::vector<double>& oopFlopBets() const { return oopFlop_.bets; }
  const std::vector<double>& oopFlopRaises() const { return oopFlop_.raises; }
  bool oopFlopAllIn() const { return oopFlop_.allIn; }
  const std::vector<double>& oopTurnBets() const { return oopTurn_.bets; }
  const std::vector<double>& oopTurnRaises() const { return oopTurn_.raises; }
  bool oopTurnAllIn() const { return oopTurn_.allIn; }
  const std::vector<double>& oopRiverBets() const { return oopRiver_.bets; }
  const std::vector<double>& oopRiverRaises() const { return oopRiver_.raises; }
  bool oopRiverAllIn() const { return oopRiver_.allIn; }
  const std::vector<double>& ipFlopBets() const { return ipFlop_.bets; }
  const std::vector<double>& ipFlopRaises() const { return ipFlop_.raises; }
  bool ipFlopAllIn() const { return ipFlop_.allIn; }
  const std::vector<double>& ipTurnBets() const { return ipTurn_.bets; }
  const std::vector<double>& ipTurnRaises() const { return ipTurn_.raises; }
  bool ipTurnAllIn() const { return ipTurn_.allIn; }
  const std::vector<double>& ipRiverBets() const { return ipRiver_.bets; }
  const std::vector<double>& ipRiverRaises() const { return ipRiver_.raises; }
  bool ipRiverAllIn() const { return ipRiver_.allIn; }

  // The size group of a player (0 out of position, 1 in position) on a street
  // (0 flop, 1 turn, 2 river).
  const StreetSizes& streetSizes(int player, int street) const;

  bool operator==(const PostFlopStartingGameState&) const = default;

 private:
  std::vector<CardValue> board_;
  std::uint64_t startingPot_ = 0;
  std::uint64_t effectiveStack_ = 0;
  double rake_ = 0.0;
  double rakeCap_ = 0.0;
  double allInThreshold_ = 0.0;
  double mergingThreshold_ = 0.0;
  std::uint64_t maxNumberOfActions_ = 0;
  std::vector<RangeEntry> oopRange_;
  std::vector<RangeEntry> ipRange_;
  StreetSizes oopFlop_;
  StreetSizes oopTurn_;
  StreetSizes oopRiver_;
  StreetSizes ipFlop_;
  StreetSizes ipTurn_;
  StreetSizes ipRiver_;
};

// The smallest weight a combination keeps a place in a range with.
inline constexpr double MIN_RANGE_WEIGHT = 0.01;

// The entries of the 1326 combination weights that are at least
// MIN_RANGE_WEIGHT, in combination order; NaN and smaller weights are left
// out, larger ones kept as given.
std::vector<RangeEntry> rangeFromWeights(std::span<const double, NUM_OF_COMBINATIONS> weights);

}  // namespace Keldor
