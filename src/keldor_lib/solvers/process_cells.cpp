/*
 * Defines the process-wide cells and the checked accessor for the blocking pool.
 */
#include "process_cells.h"

namespace keldor {

SetOnceCell<AppHandle*> APP_HANDLE;
SetOnceCell<CrashMessages*> CRASH_MESSAGES;
SetOnceCell<BlockingPool*> BLOCKING_POOL;
SetOnceCell<Xoroshiro128Plus*> PRNG;
SetOnceCell<TwoPlusTwoAdapter*> HAND_EVALUATOR;
SetOnceCell<SolverStates> SOLVER_STATES;

BlockingPool& blocking_pool() {
  BlockingPool* const* pool = BLOCKING_POOL.get();
  // An unset cell and a cell holding nullptr both panic, so the returned reference is only formed
  // from a non-null pool.
  if (pool == nullptr || *pool == nullptr) {
    panic("BLOCKING_POOL is not set");
  }
  return **pool;
}

}  // namespace keldor
