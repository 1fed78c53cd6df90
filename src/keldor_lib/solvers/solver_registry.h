#pragma once
// The solver registry: SOLVER_STATES holds one entry, the engine's solver and
// the spot of its current tree. Every access locks the registry mutex, reads
// or writes the last entry's fields and unlocks before anything else runs: the
// lock is never held across an engine call, a callback, an event, a write to
// a standard stream or the crash-report client.

#include <utility>

#include "post_flop_solver_state.h"
#include "process_cells.h"

namespace keldor {

// Creates the engine's solver from PRNG and HAND_EVALUATOR and appends the
// registry's one entry with the default spot. Called once by set-up, after it
// created SOLVER_STATES; a missing cell or solver is fatal.
void create_default_solver();

// Runs `access` on the last registry entry under the registry mutex and
// answers what it answers. A missing registry or an empty one is fatal.
template <typename Access>
auto with_solver_state(Access&& access) {
  SolverStates* registry = SOLVER_STATES.get();
  if (registry == nullptr) {
    panic("SOLVER_STATES is not set");
  }
  std::unique_lock lock(registry->mutex);
  if (registry->states.empty()) {
    // The crash report's hook takes this mutex too: let go of it first.
    lock.unlock();
    panic("the solver registry is empty");
  }
  return std::forward<Access>(access)(registry->states.back());
}

// The last entry's solver, read under the lock.
PostFlopGTOSolver* registered_solver();

}  // namespace keldor
