#include "solver_control.h"

#include <iostream>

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
  const auto [solver, stored_target] = with_solver_state([](const PostFlopSolverState& state) {
    return std::pair{state.solver, state.starting_params.targetExploitability};
  });
  if (solver == nullptr) {
    return std::nullopt;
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
