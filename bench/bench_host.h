#pragma once
// What a bench that drives the bridge's commands needs of the window's host:
// its process cells set as the host's set-up leaves them, with the hand
// tables generated.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "host_services.h"
#include "keldor_engine.h"
#include "process_cells.h"
#include "quiet_stdout.h"
#include "solver_registry.h"

namespace KeldorBench {

// Events go nowhere, but an error the bridge reports is said, so a bench whose
// figures rest on a failed command does not pass for a measurement.
class QuietApp : public keldor::AppHandle {
 public:
  bool emit(std::string_view event, std::string payload) override {
    if (event == "error_callback") {
      std::cerr << "error_callback " << payload << '\n';
    }
    return true;
  }
};

// The heavy commands' bodies run on `pool`; false when the hand tables could
// not be generated.
inline bool setUpHost(keldor::BlockingPool& pool) {
  static QuietApp app;
  keldor::APP_HANDLE.set(&app);
  keldor::BLOCKING_POOL.set(&pool);
  keldor::PRNG.set(engine_xoroshiro128_plus_new());
  keldor::HAND_EVALUATOR.set(engine_two_plus_two_adapter_new());
  keldor::SOLVER_STATES.emplace();
  keldor::create_default_solver();
  static std::atomic<int> failed{-1};
  const QuietStdout quiet;
  engine_generate_hand_look_up_table(*keldor::HAND_EVALUATOR.get(),
                                     [](std::int32_t tablesFailed) { failed = tablesFailed; });
  while (failed == -1) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return failed == 0;
}

}  // namespace KeldorBench
