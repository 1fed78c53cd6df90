#pragma once
// Turns the host's flat spot record into the engine's starting state, copying
// every buffer: the host owns the record only for the duration of the call.

#include "keldor/tree/post_flop_starting_game_state.h"
#include "keldor_engine.h"

namespace Keldor {

// The board is taken as given (its length is not checked here: the build
// rejects more than five cards); targetExploitability is not read.
PostFlopStartingGameState startingGameStateFromParameters(const EngineStartingParameters& params);

}  // namespace Keldor
