#pragma once
// The host's yes-or-no test of a spot before it may reach the engine, and the
// conversion of size lists into the pot fractions the engine takes. The
// answer names no reason: a refused spot is reported like an engine failure.

#include <vector>

#include "starting_params.h"

namespace keldor {

// True exactly when the spot keeps every rule of a valid spot, the engine's
// and the bridge's own (starting_params_bounds.h), and names a size above 0
// in every list of a street still to come.
bool validate_starting_params(const IPostFlopStartingParameters& params);

// One pot fraction per Bet, in order: a MULTIPLIER by its own rule, every
// other betType unchanged.
std::vector<double> bets_to_engine_sizes(const std::vector<Bet>& bets);

}  // namespace keldor
