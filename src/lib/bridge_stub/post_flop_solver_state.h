#pragma once
// The registry entry as the shell reads it, until the solver bridge lands.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "keldor_engine.h"

namespace keldor {

struct PostFlopSolverState {
  bool game_tree_built = false;
  std::vector<std::uint64_t> actions;
  nlohmann::json starting_params = nlohmann::json::object();
  PostFlopGTOSolver* solver = nullptr;
};

}  // namespace keldor
