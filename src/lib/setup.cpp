/*
 * Fills the process-wide cells in order and creates the first solver. Also stops training for the
 * orderly end. The PRNG and the evaluator are created before create_default_solver, which reads
 * both.
 */
#include "setup.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "process_cells.h"
#include "solver_registry.h"

namespace keldor {

void setup(const SetupServices& services) {
  // Links that open Keldor are a convenience: without them it still runs.
  if (const auto error = services.register_url_scheme(); !error.empty()) {
    std::fprintf(stderr, "Keldor links (keldor://) will not open Keldor: %s\n", error.c_str());
  }
  // A second set-up panics here, before any engine object is created again.
  if (!APP_HANDLE.set(services.app)) {
    panic("APP_HANDLE is already set");
  }
  CRASH_MESSAGES.set(services.crash_messages);
  BLOCKING_POOL.set(services.blocking_pool);
  auto* prng = engine_xoroshiro128_plus_new();
  // If the cell was already set, the new object is deleted, so only the stored one remains.
  if (!PRNG.set(prng)) {
    engine_xoroshiro128_plus_delete(prng);
  }
  auto* evaluator = engine_two_plus_two_adapter_new();
  if (!HAND_EVALUATOR.set(evaluator)) {
    engine_two_plus_two_adapter_delete(evaluator);
  }
  SOLVER_STATES.emplace();
  create_default_solver();
}

void stop_training_and_wait() {
  auto* cell = SOLVER_STATES.get();
  if (cell == nullptr) {
    return;
  }
  PostFlopGTOSolver* solver = nullptr;
  {
    const std::lock_guard lock(cell->mutex);
    if (!cell->states.empty()) {
      solver = cell->states.back().solver;
    }
  }
  // A true result from engine_stop_post_flop returns at once. Only a false result waits for
  // training to exit, polling every 10 ms.
  if (solver == nullptr || engine_stop_post_flop(solver)) {
    return;
  }
  // Training ends at its next iteration check.
  while (!engine_get_solver_exited(solver)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace keldor
