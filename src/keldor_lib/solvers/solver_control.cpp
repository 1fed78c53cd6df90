#include "solver_control.h"

#include <iostream>
#include <tuple>

#include "solver_callbacks.h"
#include "solver_registry.h"

namespace keldor {

void stop_post_flop_solver() {
  PostFlopGTOSolver* solver = registered_solver();
  if (solver == nullptr) {
    return;
  }
  std::cout << "Stopping PostFlop solver." << std::endl;
  if (engine_stop_post_flop(solver)) {
    solver_progress_callback(engine_get_exploitability(solver), 0.0, true);
  }
}

std::optional<Refusal> solve_post_flop_solver() {
  const EngineClaim claim = claim_engine_for_solve();
  if (!claim.granted()) {
    return claim.refusal();
  }
  if (engine_training_runs()) {
    return Refusal{"training is already running"};
  }
  const auto [solver, built, stored_target] =
      with_solver_state([](const PostFlopSolverState& state) {
        return std::tuple{state.solver, state.game_tree_built,
                          state.starting_params.targetExploitability};
      });
  if (solver == nullptr) {
    return std::nullopt;
  }
  // Training without a tree could only fail; a build that failed or was
  // cancelled leaves none to train.
  if (!built) {
    return Refusal{"no tree is built"};
  }
  const double exploitability = engine_get_exploitability(solver);
  // A NaN exploitability fails the test and keeps the stored target.
  const double target = exploitability + -0.02 < stored_target ? 0.0 : stored_target;
  engine_solve_post_flop(solver, target, solver_progress_callback, solve_error_callback);
  return std::nullopt;
}

bool engine_training_runs() {
  PostFlopGTOSolver* solver = registered_solver();
  return solver != nullptr && !engine_get_solver_exited(solver);
}

}  // namespace keldor
