#pragma once
// One entry of the solver registry: the engine's solver object, the spot its
// current tree was built from, and whether a tree is ready to be browsed.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "keldor_engine.h"
#include "starting_params.h"

namespace keldor {

struct PostFlopSolverState {
  // True only while the engine holds a tree built from `starting_params` by a
  // build that succeeded; false from the start of every build until it does.
  bool game_tree_built = false;
  // Never changed; kept for the crash report, which writes it as [].
  std::vector<std::uint64_t> actions;
  // The defaults until a build succeeds, then that build's parameters as sent.
  IPostFlopStartingParameters starting_params;
  // Owned for the life of the process; never deleted.
  PostFlopGTOSolver* solver = nullptr;
};

// The crash-report form: {"game_tree_built", "actions", "starting_params"},
// keys in byte order as a JSON object value keeps them; the solver is left out.
nlohmann::json solver_state_to_json(const PostFlopSolverState& state);

// A deep copy of every entry; the solver pointers are shared, not copied.
std::vector<PostFlopSolverState> clone_solver_states(
    const std::vector<PostFlopSolverState>& states);

}  // namespace keldor
