#pragma once
// The fixed spots the benchmarks run on: JSON files with the page's 29
// starting-parameter keys (fractions for rake, thresholds and sizes; chips for
// pot, stack and rake cap; each range as 1326 weights in combination order;
// the board as card values; sizes as lists of {value, betType}).

#include <string>

#include "keldor/tree/post_flop_starting_game_state.h"

namespace KeldorBench {

struct Spot {
  std::string name;  // the file name without directory and extension
  Keldor::PostFlopStartingGameState state;
  double targetExploitability;  // percent of the pot
};

// Reads a spot file, given by its path or as the name of a standard spot
// (spot_paths.h); std::runtime_error when it cannot be read, and the JSON
// reader's exceptions when a key is missing or has the wrong kind. Sizes must
// be pot fractions (betType 0), which is all the bench spots use.
Spot loadSpot(const std::string& spot);

// Combinations of a range that the spot's board does not block: the hand
// count of that player's decisions.
std::uint16_t unblockedHands(const Keldor::PostFlopStartingGameState& state, int player);

}  // namespace KeldorBench
