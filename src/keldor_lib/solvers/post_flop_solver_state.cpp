/*
 * Turns a registry entry into its crash-report JSON and copies the whole registry, passing the
 * starting parameters through the starting-params writer's helpers in both cases.
 */
#include "post_flop_solver_state.h"

#include "starting_params_writer.h"

namespace keldor {

nlohmann::json solver_state_to_json(const PostFlopSolverState& state) {
  nlohmann::json object = nlohmann::json::object();
  object["game_tree_built"] = state.game_tree_built;
  object["actions"] = state.actions;
  object["starting_params"] = starting_params_to_json(state.starting_params);
  return object;
}

std::vector<PostFlopSolverState> clone_solver_states(
    const std::vector<PostFlopSolverState>& states) {
  std::vector<PostFlopSolverState> copies;
  copies.reserve(states.size());
  for (const PostFlopSolverState& state : states) {
    // The solver pointer is copied as it stands, so each copy and its source drive the same engine
    // solver; only the parameters go through clone_starting_params.
    copies.push_back({state.game_tree_built, state.actions,
                      clone_starting_params(state.starting_params), state.solver});
  }
  return copies;
}

}  // namespace keldor
