/*
 * Holds the process-wide cells that the bridge and the shell commands share. Each cell is filled
 * once during set-up and only read after that. The solver registry guards its entries with its own
 * mutex.
 */
#pragma once
// The bridge's process-wide cells, complete, until the solver bridge lands.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "host_services.h"
#include "keldor_engine.h"
#include "post_flop_solver_state.h"

namespace keldor {

// A cell keeps only its first value. Any later set or emplace returns false and leaves the cell
// unchanged. The cell has no lock, so it must be filled before any reader starts.
template <typename T>
class SetOnceCell {
 public:
  bool set(T value) { return emplace(std::move(value)); }
  template <typename... Args>
  bool emplace(Args&&... args) {
    if (value_) {
      return false;
    }
    value_.emplace(std::forward<Args>(args)...);
    return true;
  }
  const T* get() const { return value_ ? &*value_ : nullptr; }
  T* get() { return value_ ? &*value_ : nullptr; }

 private:
  std::optional<T> value_;
};

// Every access to states holds mutex. The solver commands read the newest entry, at the back.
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
