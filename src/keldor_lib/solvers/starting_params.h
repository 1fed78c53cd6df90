#pragma once
// A spot as the page and the host exchange it, in host units: rake, the two
// thresholds and every size are fractions, the target exploitability is
// percent of the pot, chip amounts and counts are whole numbers. Both types
// are plain values: copies are deep.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "read_result.h"

namespace keldor {

enum BetType : std::uint8_t { PERCENT = 0, MULTIPLIER = 1 };

struct Bet {
  double value = 0.0;
  // PERCENT or MULTIPLIER; any other code is kept as read and sized like PERCENT.
  std::uint8_t betType = PERCENT;

  bool operator==(const Bet&) const = default;
};

struct IPostFlopStartingParameters {
  std::uint64_t startingPot = 0;
  std::uint64_t effectiveStack = 0;
  double rake = 0.0;
  std::uint64_t rakeCap = 0;
  double allInThreshold = 0.0;
  double mergingThreshold = 0.0;
  std::uint64_t maxNumberOfActions = 0;
  double targetExploitability = 0.0;
  std::vector<std::uint8_t> board;
  std::vector<double> oopRange;
  std::vector<Bet> oopFlopBets;
  std::vector<Bet> oopFlopRaises;
  bool oopFlopAllIn = false;
  std::vector<Bet> oopTurnBets;
  std::vector<Bet> oopTurnRaises;
  bool oopTurnAllIn = false;
  std::vector<Bet> oopRiverBets;
  std::vector<Bet> oopRiverRaises;
  bool oopRiverAllIn = false;
  std::vector<double> ipRange;
  std::vector<Bet> ipFlopBets;
  std::vector<Bet> ipFlopRaises;
  bool ipFlopAllIn = false;
  std::vector<Bet> ipTurnBets;
  std::vector<Bet> ipTurnRaises;
  bool ipTurnAllIn = false;
  std::vector<Bet> ipRiverBets;
  std::vector<Bet> ipRiverRaises;
  bool ipRiverAllIn = false;

  bool operator==(const IPostFlopStartingParameters&) const = default;
};

// The 169 hand classes from strongest to weakest.
extern const std::array<std::uint8_t, 169> PREFLOP_HAND_ORDER;

// 1326 weights: 1.0 on every combination of the strongest x × 169 classes
// (truncated), 0.0 elsewhere; "Percent must be between 0 and 1" unless 0 < x ≤ 1.
ReadResult<std::vector<double>> range_from_percent(double x);

// The host's default spot.
IPostFlopStartingParameters default_starting_params();

IPostFlopStartingParameters clone_starting_params(const IPostFlopStartingParameters& params);

}  // namespace keldor
