#pragma once
// Spots no set-up menu can produce, refused as the command's argument error
// before anything reaches the engine: a board card that is no card or is
// repeated, a size that is negative, not finite or beyond any stack, an
// unknown bet type, a rake outside 0 to 1, thresholds or a target that are
// negative or not finite, and chip amounts a game tree cannot hold (a final
// pot or rake cap above KELDOR_MAX_CHIPS). What the menu itself may send and still be wrong
// (a missing size list, an empty range) is left to the validation that
// reports like an engine failure.

#include <optional>
#include <string>

#include "starting_params.h"

namespace keldor {

// A bet of more than a thousand pots is all-in for any stack a spot has, and
// far larger ones overflow the engine's chip amounts.
inline constexpr double MAX_BET_SIZE = 1000.0;

// The first field out of bounds, said in words; nothing when all are within.
std::optional<std::string> starting_params_out_of_bounds(const IPostFlopStartingParameters& params);

}  // namespace keldor
