#pragma once
// Process-wide cells that set-up fills once on the main thread before the
// page's first command, and that every command only reads afterwards.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "host_services.h"
#include "keldor_engine.h"
#include "post_flop_solver_state.h"

namespace keldor {

// A value set at most once; readers see either nothing or the final value.
template <typename T>
class SetOnceCell {
 public:
  // Answers false, and leaves the cell as it was, when it already holds a value.
  bool set(T value);
  // nullptr until set.
  const T* get() const;
  T* get();
};

struct SolverStates {
  std::mutex mutex;
  std::vector<PostFlopSolverState> states;
};

extern SetOnceCell<AppHandle*> APP_HANDLE;
extern SetOnceCell<CrashMessages*> CRASH_MESSAGES;
extern SetOnceCell<BlockingPool*> BLOCKING_POOL;
extern SetOnceCell<Xoroshiro128Plus*> PRNG;
extern SetOnceCell<TwoPlusTwoAdapter*> HAND_EVALUATOR;
extern SetOnceCell<SolverStates> SOLVER_STATES;

}  // namespace keldor
