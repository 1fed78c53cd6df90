#include "setup.h"

#include <chrono>
#include <thread>

#include "process_cells.h"
#include "solver_registry.h"

namespace keldor {

std::string setup(const SetupServices& services) {
  if (auto error = services.register_url_scheme(); !error.empty()) {
    return error;
  }
  if (!APP_HANDLE.set(services.app)) {
    panic("APP_HANDLE is already set");
  }
  CRASH_MESSAGES.set(services.crash_messages);
  BLOCKING_POOL.set(services.blocking_pool);
  auto* prng = engine_xoroshiro128_plus_new();
  if (!PRNG.set(prng)) {
    engine_xoroshiro128_plus_delete(prng);
  }
  auto* evaluator = engine_two_plus_two_adapter_new();
  if (!HAND_EVALUATOR.set(evaluator)) {
    engine_two_plus_two_adapter_delete(evaluator);
  }
  SOLVER_STATES.emplace();
  create_default_solver();
  return {};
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
  if (solver == nullptr || engine_stop_post_flop(solver)) {
    return;
  }
  // Training ends at its next iteration check.
  while (!engine_get_solver_exited(solver)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace keldor
