#pragma once
// What the shell uses of the solver bridge beyond its command functions:
// the default solver of set-up, the crash-report form of the registry and the
// engine's range text.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "post_flop_solver_state.h"

namespace keldor {

void create_default_solver();
nlohmann::json solver_state_to_json(const PostFlopSolverState& state);
std::vector<PostFlopSolverState> clone_solver_states(
    const std::vector<PostFlopSolverState>& states);

// Takes over a text the engine allocated (null reads as ""), frees it, and
// panics with "Invalid UTF-8" on text that is not UTF-8.
std::string take_engine_string(char* text);

}  // namespace keldor
