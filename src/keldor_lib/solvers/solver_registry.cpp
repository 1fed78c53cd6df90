/*
 * Creates the engine's one solver and appends its registry entry, and reads that entry's solver
 * through with_solver_state, so each read takes and releases the registry mutex.
 */
#include "solver_registry.h"

namespace keldor {

void create_default_solver() {
  Xoroshiro128Plus* const* prng = PRNG.get();
  TwoPlusTwoAdapter* const* evaluator = HAND_EVALUATOR.get();
  if (prng == nullptr || evaluator == nullptr) {
    panic("PRNG or HAND_EVALUATOR is not set");
  }
  // The engine takes the handles as their abstract interfaces, which sit at
  // the same address.
  PostFlopGTOSolver* solver =
      engine_solver_new(reinterpret_cast<HandEvaluatorAbstractAdapter*>(*evaluator),
                        reinterpret_cast<PRNGAbstractAdapter*>(*prng));
  if (solver == nullptr) {
    panic("New solver is null ptr");
  }
  PostFlopSolverState state{false, {}, default_starting_params(), solver};
  SolverStates* registry = SOLVER_STATES.get();
  if (registry == nullptr) {
    panic("SOLVER_STATES is not set");
  }
  // The lock is taken only for the append, after the engine call has returned, so it is never held
  // across that call.
  const std::lock_guard lock(registry->mutex);
  registry->states.push_back(std::move(state));
}

PostFlopGTOSolver* registered_solver() {
  return with_solver_state([](const PostFlopSolverState& state) { return state.solver; });
}

}  // namespace keldor
