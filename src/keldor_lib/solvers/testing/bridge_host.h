#pragma once
// The process cells the bridge reads, filled as the shell's set-up fills them,
// and the hand tables the engine needs, generated once per test executable.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "process_cells.h"
#include "solver_registry.h"

namespace keldor {

// True once the hand tables are ready; false when their generation failed.
inline bool set_up_bridge_host(AppHandle& app, CrashMessages& crash_messages, BlockingPool& pool) {
  APP_HANDLE.set(&app);
  CRASH_MESSAGES.set(&crash_messages);
  BLOCKING_POOL.set(&pool);
  PRNG.set(engine_xoroshiro128_plus_new());
  HAND_EVALUATOR.set(engine_two_plus_two_adapter_new());
  SOLVER_STATES.emplace();
  create_default_solver();
  static std::atomic<int> tables_failed{-1};
  engine_generate_hand_look_up_table(*HAND_EVALUATOR.get(),
                                     [](std::int32_t failed) { tables_failed = failed; });
  while (tables_failed == -1) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return tables_failed == 0;
}

}  // namespace keldor
