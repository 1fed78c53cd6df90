#pragma once
// Process-wide cells that set-up fills once on the main thread before the
// page's first command, and that every command only reads afterwards.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "host_services.h"
#include "keldor_engine.h"
#include "post_flop_solver_state.h"

namespace keldor {

// A value set at most once; readers see either nothing or the final value.
// The value is built in place by the one setter that wins, then published
// with a release store; a reader's acquire load sees it whole or not at all.
// It is never destroyed: the cells live as long as the process.
template <typename T>
class SetOnceCell {
 public:
  SetOnceCell() = default;
  SetOnceCell(const SetOnceCell&) = delete;
  SetOnceCell& operator=(const SetOnceCell&) = delete;

  // Answers false, and leaves the cell as it was, when it already holds a value.
  bool set(T value) { return emplace(std::move(value)); }

  // As set, with the value built from `args` (for values that cannot move).
  template <typename... Args>
  bool emplace(Args&&... args) {
    State expected = State::EMPTY;
    if (!state_.compare_exchange_strong(expected, State::SETTING)) {
      return false;
    }
    std::construct_at(&storage_.value, std::forward<Args>(args)...);
    state_.store(State::SET, std::memory_order_release);
    return true;
  }

  // nullptr until set.
  const T* get() const { return is_set() ? value() : nullptr; }
  T* get() { return is_set() ? value() : nullptr; }

 private:
  enum class State : std::uint8_t { EMPTY, SETTING, SET };

  bool is_set() const { return state_.load(std::memory_order_acquire) == State::SET; }
  T* value() const { return &storage_.value; }

  // Holds the value without constructing or destroying it by itself.
  union Storage {
    Storage() {}   // NOLINT(modernize-use-equals-default): must not construct `value`
    ~Storage() {}  // NOLINT(modernize-use-equals-default): must not destroy `value`
    T value;
  };

  std::atomic<State> state_{State::EMPTY};
  mutable Storage storage_;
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

// The pool the heavy commands' bodies run on; a missing pool is fatal.
BlockingPool& blocking_pool();

}  // namespace keldor
